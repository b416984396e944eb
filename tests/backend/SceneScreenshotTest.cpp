// A fixture scene drawn through the UI renderer and the software backend, as a headless
// screenshot is made, checked at a handful of pixels. The demo board driven by input.
#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/UIRenderer.h"
#include "platform/headless/OffscreenTarget.h"
#include "platform/headless/SceneDump.h"
#include "board/Block.h"
#include "board/BlockContainer.h"
#include "shell/DemoScene.h"

using namespace engine;

namespace {

constexpr int kW = 200, kH = 300;

GameObject* Box(const char* name, GameObject* parent, Vec2 pos, Vec2 size, Color c) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().anchoredPosition = pos;
    g->transform().sizeDelta = size;
    g->AddComponent<Image>()->SetColor(c);
    return g;
}

void ExpectColor(Color got, Color want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 0.03f) << where;
    EXPECT_NEAR(got.g, want.g, 0.03f) << where;
    EXPECT_NEAR(got.b, want.b, 0.03f) << where;
}

TEST(SceneScreenshot, QuadsMasksAndRotationLandWhereTheSceneSays) {
    App app;
    Screen::Set(kW, kH);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
    const Color grey{0.1f, 0.1f, 0.1f}, red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};
    GameObject* bg = Box("Bg", canvas, {0, 0}, {0, 0}, grey);
    bg->transform().Stretch();
    Box("Red", canvas, {-60, 100}, {40, 40}, red);  // centre (40, 250) y up
    // A mask (40x40 at centre (100, 150)) whose child sticks out of it on the right.
    GameObject* mask = Box("Mask", canvas, {0, 0}, {40, 40}, blue);
    mask->AddComponent<Mask>()->showMaskGraphic = false;
    Box("Clipped", mask, {30, 0}, {60, 20}, green);  // x 70..130 before the clip
    GameObject* turned = Box("Turned", canvas, {0, -100}, {40, 40}, red);  // centre (100, 50)
    turned->transform().rotationZ = 45;

    app.Tick(1.0f / 60);
    DrawList list;
    UIRenderer::Build(app.scene(), list);
    OffscreenTarget target(kW, kH);
    target.Draw(list);
    auto at = [&](int x, int yUp) { return target.PixelAt(x, kH - 1 - yUp); };
    ExpectColor(at(40, 250), red, "quad centre");
    ExpectColor(at(62, 250), grey, "right of the quad");
    ExpectColor(at(100, 150), green, "masked child inside the mask");
    ExpectColor(at(125, 150), grey, "masked child beyond the mask (x 120)");
    ExpectColor(at(100, 165), grey, "hidden mask graphic");
    ExpectColor(at(100, 75), red, "rotated: top vertex is 28 px above the centre");
    ExpectColor(at(118, 68), grey, "rotated: the unrotated corner is empty");
}

TEST(DemoScene, DraggingAPieceOntoTheBoardFillsCells) {
    App app;
    Screen::Set(540, 960);
    Random::SetSeed(2);
    BuildDemoScene(app);
    app.Tick(1.0f / 60);
    app.Run(30);  // the pieces slide up into the tray
    GameObject* tray = app.scene().Find("Tray");
    ASSERT_TRUE(tray);
    ASSERT_EQ(tray->childCount(), 3u);
    // Each tray slot holds one piece; the board starts with a few blocks on it.
    GameObject* piece = tray->GetChild(1)->GetComponentInChildren<BlockContainer>()->gameObject();
    GameObject* cell = app.scene().Find("BlockMap-3-6");
    ASSERT_TRUE(cell);
    Vec2 from = SceneDump::ScreenRect(*piece).Center();
    Vec2 to = SceneDump::ScreenRect(*cell).Center();
    Input::QueuePointer({PointerPhase::Down, 0, from});
    app.Tick(1.0f / 60);
    // The held piece floats above the finger once it moves: aim again after each step so that
    // its first block ends over the cell.
    BlockContainer* held = piece->GetComponent<BlockContainer>();
    Vec2 finger = from;
    for (int i = 0; i < 6; ++i) {
        Vec2 first = SceneDump::ScreenRect(*held->firstBlock->gameObject()).Center();
        Vec2 aim = to - (first - finger);
        finger = i < 3 ? Vec2::Lerp(finger, aim, 0.5f) : aim;
        Input::QueuePointer({PointerPhase::Move, 0, finger});
        app.Tick(1.0f / 60);
        if (i == 0) {
            Vec2 centre = SceneDump::ScreenRect(*piece).Center();
            EXPECT_GT(centre.y, finger.y + 50) << "the held piece rises above the finger";
        }
    }
    Input::QueuePointer({PointerPhase::Up, 0, finger});
    app.Tick(1.0f / 60);
    EXPECT_FALSE(piece->activeSelf()) << "a placed piece leaves the tray";
    GameObject* face = cell->Find("FaceParent/Face");
    ASSERT_TRUE(face);
    EXPECT_TRUE(face->activeSelf()) << "the cell under the piece's first block is filled";
    EXPECT_FALSE(app.scene().Find("BlockMap-8-8")->Find("FaceParent/Face")->activeSelf());

    // A drop off the board sends the piece home.
    GameObject* other = tray->GetChild(0)->GetComponentInChildren<BlockContainer>()->gameObject();
    Vec2 home = SceneDump::ScreenRect(*other).Center();
    Input::QueuePointer({PointerPhase::Down, 0, home});
    app.Tick(1.0f / 60);
    Input::QueuePointer({PointerPhase::Move, 0, {home.x + 40, 20}});
    app.Tick(1.0f / 60);
    Input::QueuePointer({PointerPhase::Up, 0, {home.x + 40, 20}});
    app.Tick(1.0f / 60);
    EXPECT_TRUE(other->activeSelf());
    Vec2 back = SceneDump::ScreenRect(*other).Center();
    EXPECT_NEAR(back.x, home.x, 0.5f);
    EXPECT_NEAR(back.y, home.y, 0.5f);
}

}  // namespace
