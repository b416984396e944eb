// The draw list: canvas order, override sorting, 9-slicing, masks, alpha and transforms.
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIRenderer.h"

using namespace engine;

namespace {

// Checks the list of draw commands the UI renderer makes from a scene, without putting anything on
// a screen. The tests build small trees of canvases, images and labels with the makers of the base
// fixture, call Build, and compare the order, corners, colours and clips of the commands that come
// back; one test asks an image for its pieces directly. Where order matters, images are told apart
// by their red channel, which Tag sets and QuadIds reads back. Expected positions are pixels
// worked out from the base fixture's 1080 by 1920 screen, or from a smaller one set before the
// canvas is made.
class RenderTest : public uitest::UITest {
protected:
    // Starts from an empty list on each call, so a test can change the scene and build again
    // without old commands mixing in. No frame is run in between: what a test has just changed
    // must already show in the result.
    DrawList Build() {
        DrawList list;
        UIRenderer::Build(app.scene(), list);
        return list;
    }
    // Each quad's colour red channel identifies the image that made it.
    static Image* Tag(Image* img, float id) {
        // The id sits in red alone and alpha stays 1, so the fades of canvas groups, which act on
        // alpha, can't disturb it.
        img->SetColor({id, 1, 1, 1});
        return img;
    }
    // Clip and text commands are skipped, which leaves the drawing order of the images. Callers
    // compare the floats exactly, so the renderer has to pass the red value on unchanged.
    static std::vector<float> QuadIds(const DrawList& list) {
        std::vector<float> ids;
        for (auto& c : list.commands)
            if (c.kind == DrawCommand::Quad) ids.push_back(c.color.r);
        return ids;
    }
    static std::shared_ptr<Sprite> BorderedSprite() {
        auto tex = std::make_shared<Texture>("frame", 30, 30);
        auto sprite = Sprite::FromTexture(tex);
        // Borders of 10 on a 30 by 30 texture cut it into nine equal cells, so the cuts lie at 1/3
        // and 2/3 of the texture on both axes.
        for (float& b : sprite->border) b = 10;
        return sprite;
    }
};

TEST_F(RenderTest, CanvasesDrawBySortingOrderThenTreeOrder) {
    Canvas* top = MakeCanvas("Top", RenderMode::ScreenSpaceCamera, 10);
    Canvas* base = MakeCanvas("Base", RenderMode::ScreenSpaceCamera, 0);
    // With -5 this canvas would be drawn first if the order alone counted. Top is also made before
    // Base, so creation order can't give the expected list by accident, while Base and Base2 tie
    // at 0 and fall back to tree order.
    Canvas* overlay = MakeCanvas("Overlay", RenderMode::ScreenSpaceOverlay, -5);
    Canvas* base2 = MakeCanvas("Base2", RenderMode::ScreenSpaceCamera, 0);
    Tag(MakeImage(top->gameObject(), "T", {0, 0}, {10, 10}), 0.4f);
    Tag(MakeImage(base->gameObject(), "B1", {0, 0}, {10, 10}), 0.1f);
    Tag(MakeImage(base->gameObject(), "B2", {0, 0}, {10, 10}), 0.2f);
    Tag(MakeImage(base2->gameObject(), "C", {0, 0}, {10, 10}), 0.3f);
    Tag(MakeImage(overlay->gameObject(), "O", {0, 0}, {10, 10}), 0.5f);
    // Overlay canvases come last whatever their order.
    EXPECT_EQ(QuadIds(Build()), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
}

TEST_F(RenderTest, ParentBeforeChildrenAndOverrideSortingLiftsASubtree) {
    Canvas* board = MakeCanvas("Board", RenderMode::ScreenSpaceCamera, 0);
    Canvas* hud = MakeCanvas("Hud", RenderMode::ScreenSpaceCamera, 3);
    Image* slot = Tag(MakeImage(board->gameObject(), "Slot", {0, 0}, {100, 100}), 0.1f);
    Image* piece = Tag(MakeImage(slot->gameObject(), "Piece", {0, 0}, {50, 50}), 0.2f);
    Tag(MakeImage(piece->gameObject(), "Square", {0, 0}, {20, 20}), 0.3f);
    Tag(MakeImage(board->gameObject(), "After", {0, 0}, {100, 100}), 0.4f);
    Tag(MakeImage(hud->gameObject(), "Hud", {0, 0}, {100, 100}), 0.5f);
    // Plain depth-first order: Slot, then Piece and Square below it, then Slot's sibling After.
    // The hud follows because its order 3 is above the board's 0.
    EXPECT_EQ(QuadIds(Build()), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));

    auto* own = piece->gameObject()->AddComponent<Canvas>();
    own->overrideSorting = true;
    own->sortingOrder = 5;
    // Order 5 is above the hud's 3, so Piece leaves its place between Slot and After and is drawn
    // last. Square has no canvas of its own and moves along with it.
    EXPECT_EQ(QuadIds(Build()), (std::vector<float>{0.1f, 0.4f, 0.5f, 0.2f, 0.3f}));
    own->sortingOrder = 1;  // between the board and the hud
    EXPECT_EQ(QuadIds(Build()), (std::vector<float>{0.1f, 0.4f, 0.2f, 0.3f, 0.5f}));
    own->overrideSorting = false;  // a plain nested canvas draws in its parent's place
    EXPECT_EQ(QuadIds(Build()), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
    piece->gameObject()->SetActive(false);
    // Switching Piece off also removes Square, which is still active itself but has an inactive
    // parent.
    EXPECT_EQ(QuadIds(Build()), (std::vector<float>{0.1f, 0.4f, 0.5f}));
}

TEST_F(RenderTest, SlicedImageMakesNineQuadsWithUnscaledBorders) {
    Canvas* c = MakeCanvas("Canvas");
    Image* img = MakeImage(c->gameObject(), "Frame", {0, 0}, {100, 60});
    // With anchors and pivot all at the lower-left corner, the rect starts at pixel (0, 0), so the
    // corners below can be read as plain widths and heights. A later change of sizeDelta then
    // moves only the right and top edges.
    img->transform().anchorMin = img->transform().anchorMax = img->transform().pivot = {0, 0};
    img->sprite = BorderedSprite();
    img->type = Image::Type::Sliced;
    DrawList list = Build();
    ASSERT_EQ(list.commands.size(), 9u);
    // The borders keep their 10 units and the middle takes the rest: 100 - 20 = 80 across and 60 -
    // 20 = 40 up.
    const float xs[4] = {0, 10, 90, 100}, ys[4] = {0, 10, 50, 60};
    const float us[4] = {0, 1 / 3.0f, 2 / 3.0f, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Quads come row by row from the bottom, left to right within a row. Corner 0 is the
            // lower-left one and corner 2 the one diagonally opposite.
            const DrawCommand& q = list.commands[j * 3 + i];
            EXPECT_EQ(q.texture, img->sprite->texture);
            EXPECT_NEAR(q.corners[0].x, xs[i], 1e-3f);
            EXPECT_NEAR(q.corners[0].y, ys[j], 1e-3f);
            EXPECT_NEAR(q.corners[2].x, xs[i + 1], 1e-3f);
            EXPECT_NEAR(q.corners[2].y, ys[j + 1], 1e-3f);
            EXPECT_NEAR(q.uv[0].x, us[i], 1e-4f);
            EXPECT_NEAR(q.uv[2].y, us[j + 1], 1e-4f);
        }
    // Smaller than its borders: they shrink together, no quad turns inside out.
    img->transform().sizeDelta = {10, 60};
    list = Build();
    for (auto& q : list.commands) EXPECT_GE(q.corners[2].x, q.corners[0].x);
    // Both borders need 10 + 10 = 20 units but the width is 10, so they are halved and the left
    // column ends at 5.
    EXPECT_NEAR(list.commands[0].corners[2].x, 5, 1e-3f);
    // Simple draws one quad over the whole rect.
    img->type = Image::Type::Simple;
    // The sprite still has its borders here; the image type alone decides whether they are used.
    EXPECT_EQ(Build().commands.size(), 1u);
}

TEST_F(RenderTest, NativeSizeAspectAndFill) {
    Canvas* c = MakeCanvas("Canvas");
    Image* img = MakeImage(c->gameObject(), "Pic", {0, 0}, {10, 10});
    // Anchors that meet in one point make the size equal to sizeDelta, and a zero pivot puts the
    // origin of the local rects at the lower-left corner.
    img->transform().anchorMin = img->transform().anchorMax = img->transform().pivot = {0, 0};
    img->sprite = Sprite::FromTexture(std::make_shared<Texture>("pic", 200, 100));
    img->SetNativeSize();
    EXPECT_EQ(img->transform().size(), Vec2(200, 100));

    // The expected local rect is in the image's own units and uv in fractions of the sprite. The
    // picture is 2 to 1, so a 100 by 100 box holds it at 100 by 50 and a 400 by 100 box at 200 by
    // 100, placed at the pivot's corner. A fill of 0.25 on a width of 200 leaves 50 units; from
    // the right they start at 200 - 50 = 150 and at uv 0.75. Rect and uv are cut by the same
    // share, so the picture is cropped and not squeezed.
    struct Case {
        const char* what;
        Vec2 size;
        bool preserve;
        Image::Type type;
        float fill;
        int origin;
        Rect local, uv;
    } cases[] = {
        {"stretched", {100, 100}, false, Image::Type::Simple, 1, 0, {0, 0, 100, 100}, {0, 0, 1, 1}},
        {"aspect kept in a tall box", {100, 100}, true, Image::Type::Simple, 1, 0, {0, 0, 100, 50}, {0, 0, 1, 1}},
        {"aspect kept in a wide box", {400, 100}, true, Image::Type::Simple, 1, 0, {0, 0, 200, 100}, {0, 0, 1, 1}},
        {"filled from the left", {200, 100}, false, Image::Type::Filled, 0.25f, 0, {0, 0, 50, 100}, {0, 0, 0.25f, 1}},
        {"filled from the right", {200, 100}, false, Image::Type::Filled, 0.25f, 1, {150, 0, 50, 100},
         {0.75f, 0, 0.25f, 1}},
    };
    for (const Case& k : cases) {
        // One image serves all cases, so every property a case depends on is set again; otherwise
        // the previous case would leak into the next.
        img->transform().sizeDelta = k.size;
        img->preserveAspect = k.preserve;
        img->type = k.type;
        img->fillAmount = k.fill;
        img->fillOrigin = k.origin;
        auto pieces = img->Pieces();
        ASSERT_EQ(pieces.size(), 1u) << k.what;
        EXPECT_EQ(pieces[0].local, k.local) << k.what;
        EXPECT_EQ(pieces[0].uv, k.uv) << k.what;
    }
    // The type is still Filled from the last case. An empty fill must give no piece at all, not a
    // quad of zero width.
    img->fillAmount = 0;
    EXPECT_TRUE(img->Pieces().empty());
}

TEST_F(RenderTest, ImageWithoutSpriteIsAPlainQuadOfItsColour) {
    Canvas* c = MakeCanvas("Canvas");
    Image* img = MakeImage(c->gameObject(), "Plain", {0, 0}, {100, 100});
    img->SetColor({1, 0, 0, 0.5f});
    DrawList list = Build();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, nullptr);
    EXPECT_EQ(list.commands[0].color, Color(1, 0, 0, 0.5f));
    // The image is centred on (540, 960) and is 100 on a side, so it starts at 540 - 50 = 490 and
    // ends at 960 + 50 = 1010.
    EXPECT_NEAR(list.commands[0].corners[0].x, 490, 1e-3f);
    EXPECT_NEAR(list.commands[0].corners[2].y, 1010, 1e-3f);
}

TEST_F(RenderTest, MaskClipsItsChildrenOnly) {
    Canvas* c = MakeCanvas("Canvas");
    Image* view = Tag(MakeImage(c->gameObject(), "View", {0, 0}, {200, 100}), 0.1f);
    view->gameObject()->AddComponent<Mask>();
    Tag(MakeImage(view->gameObject(), "Inside", {0, 0}, {400, 50}), 0.2f);
    Tag(MakeImage(c->gameObject(), "Outside", {0, 0}, {10, 10}), 0.3f);
    DrawList list = Build();
    std::vector<std::string> kinds;
    for (auto& cmd : list.commands)
        kinds.push_back(cmd.kind == DrawCommand::Quad       ? "Q" + std::to_string(int(cmd.color.r * 10 + 0.5f))
                        : cmd.kind == DrawCommand::PushClip ? "Push"
                        : cmd.kind == DrawCommand::PopClip  ? "Pop"
                                                            : "T");
    // The clip opens after the mask's own quad and closes before its next sibling, so neither View
    // nor Outside is clipped.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Q1", "Push", "Q2", "Pop", "Q3"}));
    // The mask's rect in pixels, as lower-left corner and size: 540 - 100 = 440 and 960 - 50 =
    // 910.
    EXPECT_EQ(list.commands[1].clip, (Rect{440, 910, 200, 100}));

    // Without showMaskGraphic the mask's own picture is not drawn, the clip stays.
    view->gameObject()->GetComponent<Mask>()->showMaskGraphic = false;
    list = Build();
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_EQ(list.commands[0].kind, DrawCommand::PushClip);
}

TEST_F(RenderTest, ALiftedCanvasStaysInsideTheMasksAboveIt) {
    // A shelf (masked viewport) inside a masked panel; a piece lifted by its own canvas is drawn
    // in a later batch, which must open with both clips, outermost first, and close them.
    Canvas* c = MakeCanvas("Canvas");
    Image* panel = Tag(MakeImage(c->gameObject(), "Panel", {0, 0}, {600, 400}), 0.1f);
    panel->gameObject()->AddComponent<Mask>();
    Image* shelf = Tag(MakeImage(panel->gameObject(), "Shelf", {0, -100}, {300, 100}), 0.2f);
    shelf->gameObject()->AddComponent<Mask>();
    // The piece's centre is at (940, 760), while the shelf reaches only to x = 690 and down to y =
    // 810. It lies wholly outside the clip, yet its quad is still expected in the list: hiding it
    // is the clip's work, not the builder's.
    Image* piece = Tag(MakeImage(shelf->gameObject(), "Piece", {400, -100}, {80, 80}), 0.3f);
    auto* own = piece->gameObject()->AddComponent<Canvas>();
    own->overrideSorting = true;
    own->sortingOrder = 5;
    DrawList list = Build();
    std::vector<std::string> kinds;
    for (auto& cmd : list.commands)
        kinds.push_back(cmd.kind == DrawCommand::Quad       ? "Q" + std::to_string(int(cmd.color.r * 10 + 0.5f))
                        : cmd.kind == DrawCommand::PushClip ? "Push"
                        : cmd.kind == DrawCommand::PopClip  ? "Pop"
                                                            : "T");
    // The shelf's first Push and Pop enclose nothing, because its only child has moved to the
    // later batch.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Q1", "Push", "Q2", "Push", "Pop", "Pop", "Push", "Push", "Q3", "Pop", "Pop"}));
    ASSERT_EQ(list.commands.size(), kinds.size());
    EXPECT_EQ(list.commands[6].clip, list.commands[1].clip);  // the panel's
    EXPECT_EQ(list.commands[7].clip, list.commands[3].clip);  // the shelf's
    // The shelf's centre is 100 below the panel's, at (540, 860), so its 300 by 100 rect starts at
    // (390, 810). It lies inside the panel, so cutting it by the panel's clip would not change it.
    EXPECT_EQ(list.commands[7].clip, (Rect{390, 810, 300, 100}));

    // Without masks above it, a lifted canvas opens no clip.
    panel->gameObject()->GetComponent<Mask>()->SetEnabled(false);
    shelf->gameObject()->GetComponent<Mask>()->SetEnabled(false);
    list = Build();
    for (auto& cmd : list.commands) EXPECT_NE(cmd.kind, DrawCommand::PushClip);
}

TEST_F(RenderTest, CanvasGroupAlphaMultipliesDown) {
    Canvas* c = MakeCanvas("Canvas");
    auto* outer = c->gameObject()->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    Image* panel = MakeImage(c->gameObject(), "Panel", {0, 0}, {10, 10});
    panel->SetColor({1, 1, 1, 0.8f});
    auto* inner = panel->gameObject()->AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    Image* child = MakeImage(panel->gameObject(), "Child", {0, 0}, {10, 10});
    // A lifted subtree keeps the fade of the groups above it.
    child->gameObject()->AddComponent<Canvas>()->overrideSorting = true;
    DrawList list = Build();
    ASSERT_EQ(list.commands.size(), 2u);
    // Both groups apply to the panel: 0.5 * 0.5 = 0.25, times the 0.8 of its own colour.
    EXPECT_NEAR(list.commands[0].color.a, 0.8f * 0.25f, 1e-5f);
    // The child gets the 0.25 of the groups but not the 0.8, since an image's colour does not pass
    // down to its children.
    EXPECT_NEAR(list.commands[1].color.a, 0.25f, 1e-5f);
    inner->ignoreParentGroups = true;
    list = Build();
    // The inner group now cuts off the outer one, which leaves its own 0.5.
    EXPECT_NEAR(list.commands[1].color.a, 0.5f, 1e-5f);
    // Fully transparent subtrees emit nothing.
    inner->alpha = 0;
    // The lifted child is drawn in a batch of its own but must vanish too, as its alpha still
    // comes from the group on the panel.
    EXPECT_EQ(Build().commands.size(), 0u);
}

TEST_F(RenderTest, QuadFollowsRotationAndScaleIntoScreenPixels) {
    Screen::Set(540, 960);  // the camera canvas is then at half scale
    Canvas* c = MakeCanvas("Canvas", RenderMode::ScreenSpaceCamera);
    // The scaler is added after MakeCanvas has refreshed the canvas, and the test calls no Refresh
    // of its own, so the new scale must have reached the canvas by the time Build has run.
    auto* scaler = c->gameObject()->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 1;
    Image* img = MakeImage(c->gameObject(), "Bar", {100, 0}, {200, 20});
    img->transform().rotationZ = 90;
    img->transform().localScale = {2, 1, 1};
    DrawList list = Build();
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& q = list.commands[0];
    // Centre at (270 + 50, 480); the 200-long side, doubled then halved, stands upright.
    Vec2 centre = (q.corners[0] + q.corners[2]) / 2;
    EXPECT_NEAR(centre.x, 320, 1e-2f);
    EXPECT_NEAR(centre.y, 480, 1e-2f);
    // Corners run around the quad, with 0 to 1 along the short side and 0 to 3 along the long one.
    // After the quarter turn the short side lies flat, 20 / 2 = 10 wide, and the long one is 200 *
    // 2 / 2 = 200 high.
    EXPECT_NEAR(std::fabs(q.corners[1].y - q.corners[0].y), 0, 1e-2f);
    EXPECT_NEAR(std::fabs(q.corners[3].y - q.corners[0].y), 200, 1e-2f);
    EXPECT_NEAR(std::fabs(q.corners[1].x - q.corners[0].x), 10, 1e-2f);
}

TEST_F(RenderTest, QuadsMatchTheRectTransformsWorldCorners) {
    // The renderer computes geometry top-down; it must agree with RectTransform everywhere.
    Screen::Set(720, 1440);
    Canvas* c = MakeCanvas("Canvas", RenderMode::ScreenSpaceCamera);
    c->gameObject()->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    GameObject* parent = c->gameObject();
    std::vector<Image*> chain;
    for (int i = 0; i < 5; ++i) {
        // Each image becomes the parent of the next, so a mistake in one level's rotation, scale
        // or pivot carries on into the levels below it.
        Image* img = MakeImage(parent, "Level", {12.5f * i - 20, 7.0f - 3 * i}, {300.0f - 40 * i, 200.0f - 25 * i});
        RectTransform& t = img->transform();
        t.anchorMin = {0.1f * i, 0.2f};
        // Level 0 is anchored to a point, level 1 stretches both ways, levels 2 and 4 only
        // vertically and level 3 only horizontally. Together they cover the combinations of fixed
        // and stretched axes.
        t.anchorMax = {0.1f * i + (i % 2 ? 0.3f : 0), 0.2f + (i % 3 ? 0.5f : 0)};
        t.pivot = {0.25f * (i % 4), 1 - 0.2f * i};
        t.rotationZ = 15.0f * i;
        t.localScale = {1 + 0.1f * i, 1 - 0.05f * i, 1};
        chain.push_back(img);
        parent = img->gameObject();
    }
    DrawList list = Build();
    ASSERT_EQ(list.commands.size(), chain.size());
    // Parents are drawn before their children, so command i belongs to level i of the chain.
    for (size_t i = 0; i < chain.size(); ++i) {
        Vec3 w[4];
        chain[i]->transform().GetWorldCorners(w);
        for (int k = 0; k < 4; ++k) {
            Vec2 expected = Camera::main().WorldToScreenPoint(w[k]);
            EXPECT_NEAR(list.commands[i].corners[k].x, expected.x, 0.01f) << i << "/" << k;
            EXPECT_NEAR(list.commands[i].corners[k].y, expected.y, 0.01f) << i << "/" << k;
        }
    }
}

TEST_F(RenderTest, TextCommandCarriesLabelAndPixelSize) {
    Screen::Set(540, 960);
    Canvas* c = MakeCanvas("Canvas");
    auto* scaler = c->gameObject()->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 1;
    GameObject* g = GameObject::Create("Label", c->gameObject());
    g->transform().sizeDelta = {400, 100};
    auto* text = g->AddComponent<Text>();
    text->text = "Level 7";
    text->fontSize = 40;
    text->alignment = TextAnchor::UpperLeft;
    text->bold = true;
    text->SetColor({0, 0, 0, 1});
    DrawList list = Build();
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& t = list.commands[0];
    EXPECT_EQ(t.kind, DrawCommand::Text);
    EXPECT_EQ(t.text, "Level 7");
    // The screen is half the canvas height, so a font size of 40 becomes 20 pixels, and the 400
    // wide box below becomes 200.
    EXPECT_NEAR(t.fontSize, 20, 1e-4f);
    EXPECT_EQ(t.alignment, TextAnchor::UpperLeft);
    EXPECT_TRUE(t.bold);
    EXPECT_NEAR(t.corners[2].x - t.corners[0].x, 200, 1e-3f);
    // Measured sizes come from the backend's metrics, in canvas units.
    EXPECT_FLOAT_EQ(text->preferredWidth(), FontMetrics::Current()->Measure("Level 7", 40, true).x);
}

}  // namespace
