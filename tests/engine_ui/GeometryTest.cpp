// Canvas scaling and the anchored <-> world <-> screen conversions.
#include <cmath>

#include "UITestSupport.h"
#include "platform/engine/ui/RectTransformUtility.h"

using namespace engine;

namespace {

using GeometryTest = uitest::UITest;

// A match of 0 follows the width ratio and 1 the height ratio.
struct ScalerCase {
    int w, h;
    float refW, refH, match;
    float expected;
};

// WithParamInterface adds the parameter to a fixture that already derives from the gtest base;
// TestWithParam would bring in that base a second time.
class ScalerTest : public uitest::UITest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerTest, LogAverageOfWidthAndHeightRatios) {
    const ScalerCase& c = GetParam();
    CanvasScaler s;
    s.referenceResolution = {c.refW, c.refH};
    s.matchWidthOrHeight = c.match;
    // The expected factor is (w / refW)^(1 - match) * (h / refH)^match. For 540 x 960 at 0.5 this
    // is sqrt(0.5) * sqrt(0.5) = 0.5.
    EXPECT_NEAR(s.ComputeScaleFactor(float(c.w), float(c.h)), c.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, ScalerTest,
                         ::testing::Values(
                             // 9:16 at the reference size: 1 whatever the match.
                             ScalerCase{1080, 1920, 1080, 1920, 0.5f, 1.0f},
                             // A tall phone matched half and half: sqrt(1 * 2340/1920).
                             ScalerCase{1080, 2340, 1080, 1920, 0.5f, 1.1039701f},
                             // Matched on height alone.
                             ScalerCase{1080, 2340, 1080, 1920, 1.0f, 1.21875f},
                             // Matched on width alone.
                             ScalerCase{1080, 2340, 1080, 1920, 0.0f, 1.0f},
                             // Half the pixels on both axes.
                             ScalerCase{540, 960, 1080, 1920, 0.5f, 0.5f},
                             // A tablet: width ratio 1.4222, height ratio 1; geometric mean.
                             ScalerCase{1536, 1920, 1080, 1920, 0.5f, 1.1925696f}));

TEST_F(GeometryTest, ConstantPixelSizeIgnoresTheScreen) {
    CanvasScaler s;
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    // In this mode the result is this number itself, so the 100 x 100 screen passed below has no
    // effect.
    s.scaleFactor = 2;
    EXPECT_FLOAT_EQ(s.ComputeScaleFactor(100, 100), 2.0f);
}

TEST_F(GeometryTest, CameraCanvasSpansTheCameraViewTenUnitsHigh) {
    Screen::Set(1080, 2340);
    Canvas* c = MakeCanvas("Canvas", RenderMode::ScreenSpaceCamera);
    auto* scaler = c->gameObject()->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    // Called by hand because no frame runs here and the scaler was added and set after the canvas
    // was made.
    c->Refresh();
    // Size in canvas units: screen / scale.
    float s = 1.1039701f;
    // About 978 x 2120 canvas units, which still cover the whole screen once multiplied by the
    // scale.
    EXPECT_NEAR(c->transform().size().x, 1080 / s, 0.01f);
    EXPECT_NEAR(c->transform().size().y, 2340 / s, 0.01f);
    Vec3 corners[4];
    c->transform().GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].y, -5, 1e-3f);
    EXPECT_NEAR(corners[2].y, 5, 1e-3f);
    // The view is 10 world units high, so half the height is 5 and half the width is 5 * 1080 /
    // 2340 = 2.31. Corner 0 is the bottom left and corner 2 the top right.
    EXPECT_NEAR(corners[2].x, 5 * 1080.0f / 2340.0f, 1e-3f);
    EXPECT_FLOAT_EQ(corners[0].z, 100);  // plane distance
}

// expectedScreen has its origin at the bottom left of the screen with y going up, and holds the
// lower left corner followed by the size.
struct PlaceCase {
    const char* what;
    int screenW, screenH;
    Vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
    Rect expectedScreen;  // the rect in screen pixels
};

class PlacementTest : public uitest::UITest, public ::testing::WithParamInterface<std::tuple<PlaceCase, RenderMode>> {};

TEST_P(PlacementTest, RectLandsOnScreenAndConvertsBack) {
    const auto& [c, mode] = GetParam();
    Screen::Set(c.screenW, c.screenH);
    Canvas* canvas = MakeCanvas("Canvas", mode);
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    // Matching on height alone makes the scale screenH / 1920, which is 1 for the 1920-high
    // screens and 0.5 for the 960-high one.
    scaler->matchWidthOrHeight = 1;
    canvas->Refresh();
    GameObject* g = GameObject::Create("Item", canvas->gameObject());
    RectTransform& t = g->transform();
    t.anchorMin = c.anchorMin;
    t.anchorMax = c.anchorMax;
    t.pivot = c.pivot;
    t.anchoredPosition = c.pos;
    t.sizeDelta = c.sizeDelta;

    // An overlay canvas has no camera and yields null, which the utility functions below accept as
    // meaning that mode. The same checks can therefore run for both modes.
    const Camera* cam = Canvas::CameraFor(g);
    EXPECT_EQ(cam == nullptr, mode == RenderMode::ScreenSpaceOverlay);
    Vec3 corners[4];
    t.GetWorldCorners(corners);
    Vec2 bl = RectTransformUtility::WorldToScreenPoint(cam, corners[0]);
    Vec2 tr = RectTransformUtility::WorldToScreenPoint(cam, corners[2]);
    EXPECT_NEAR(bl.x, c.expectedScreen.x, 0.01f) << c.what;
    EXPECT_NEAR(bl.y, c.expectedScreen.y, 0.01f) << c.what;
    EXPECT_NEAR(tr.x, c.expectedScreen.x + c.expectedScreen.width, 0.01f) << c.what;
    EXPECT_NEAR(tr.y, c.expectedScreen.y + c.expectedScreen.height, 0.01f) << c.what;

    // Back: the screen centre of the rect is its local centre.
    Vec2 centreScreen = c.expectedScreen.Center();
    Vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(t, centreScreen, cam, local));
    // Compared with the rect's own centre and not with (0, 0), since local coordinates start at
    // the pivot and many rows put that on an edge or corner.
    EXPECT_NEAR(local.x, t.rect().Center().x, 0.01f) << c.what;
    EXPECT_NEAR(local.y, t.rect().Center().y, 0.01f) << c.what;
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(t, centreScreen, cam));
    // One pixel left of the left edge, at mid height, must already count as outside.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(t, {c.expectedScreen.x - 1, centreScreen.y}, cam));
    // The same point through the world: camera world point -> local.
    Vec3 world;
    // Going through a world point and then the inverse transform has to agree with the direct
    // conversion above.
    RectTransformUtility::ScreenPointToWorldPointInRectangle(t, centreScreen, cam, world);
    Vec2 viaWorld = t.InverseTransformPoint(world.xy());
    EXPECT_NEAR(viaWorld.x, local.x, 0.01f);
    EXPECT_NEAR(viaWorld.y, local.y, 0.01f);
}

// Top-right inset: the pivot lands at (1080 - 10, 1920 - 20) = (1070, 1900), and taking off 200 x
// 100 gives (870, 1800). With stretched anchors sizeDelta is added to the span between them, so
// 1080 - 100 = 980. Half-size screen: the centre (270, 480) plus half of (100, 100) is (320, 530),
// the top left of a rect 50 pixels high, hence a bottom of 480.
const PlaceCase kPlaceCases[] = {
    {"bottom-left corner", 1080, 1920, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0, 100, 100}},
    {"top-right inset", 1080, 1920, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}, {870, 1800, 200, 100}},
    {"centred, offset", 1080, 1920, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {40, 60}, {620, 880, 40, 60}},
    {"stretched with margins", 1080, 1920, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {50, 100, 980, 1720}},
    // Half-size screen: scale 0.5 matched on height, everything halves.
    {"half-size screen", 540, 960, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 100}, {200, 100}, {320, 480, 100, 50}},
    // Wider than the reference: canvas is 1440 units wide at scale 1.
    {"wide screen, right edge", 1440, 1920, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {100, 100}, {1340, 910, 100, 100}},
};

// Combine pairs each of the six rows with both render modes, giving twelve tests that share one
// set of expected pixels.
INSTANTIATE_TEST_SUITE_P(Table, PlacementTest,
                         ::testing::Combine(::testing::ValuesIn(kPlaceCases),
                                            ::testing::Values(RenderMode::ScreenSpaceOverlay,
                                                              RenderMode::ScreenSpaceCamera)));

TEST_F(GeometryTest, CameraMovesTheWorldNotTheCanvas) {
    Canvas* canvas = MakeCanvas("Canvas", RenderMode::ScreenSpaceCamera);
    Camera::main().position = {2, 1};
    // The camera was moved after the canvas was made, so the canvas must be refreshed to take up
    // the new position.
    canvas->Refresh();
    GameObject* g = GameObject::Create("Item", canvas->gameObject());
    g->transform().anchoredPosition = {0, 0};
    // The canvas follows the camera, so its centre stays the screen centre...
    Vec2 s = RectTransformUtility::WorldToScreenPoint(Canvas::CameraFor(g), g->transform().position());
    EXPECT_NEAR(s.x, 540, 0.01f);
    EXPECT_NEAR(s.y, 960, 0.01f);
    // ...and sits at the camera's position in the world.
    EXPECT_NEAR(g->transform().position().x, 2, 1e-4f);
    EXPECT_NEAR(g->transform().position().y, 1, 1e-4f);
    // A world point one unit right of the camera is 192 pixels right of the centre (1920 / 10).
    Vec2 p = Camera::main().WorldToScreenPoint({3, 1, 0});
    EXPECT_NEAR(p.x, 540 + 192, 0.01f);
}

TEST_F(GeometryTest, RotatedAndScaledParentIsFollowed) {
    Canvas* canvas = MakeCanvas("Canvas", RenderMode::ScreenSpaceOverlay);
    GameObject* holder = GameObject::Create("Holder", canvas->gameObject());
    holder->transform().rotationZ = 90;
    holder->transform().localScale = {2, 2, 1};
    GameObject* g = GameObject::Create("Item", holder);
    // A quarter turn takes (50, 0) to (0, 50) and the scale makes it (0, 100), so with the centre
    // at (540, 960) the item lands at (540, 1060).
    g->transform().anchoredPosition = {50, 0};
    // (50, 0) rotated a quarter turn and doubled: 100 pixels above the centre.
    Vec2 s = RectTransformUtility::LocalToScreen(g->transform(), {0, 0});
    EXPECT_NEAR(s.x, 540, 0.01f);
    EXPECT_NEAR(s.y, 1060, 0.01f);
    Vec2 back = RectTransformUtility::ScreenToLocal(g->transform(), {540, 1060});
    EXPECT_NEAR(back.x, 0, 0.01f);
    EXPECT_NEAR(back.y, 0, 0.01f);
}

TEST_F(GeometryTest, CanvasRefitsWhenTheScreenChanges) {
    Canvas* canvas = MakeCanvas("Canvas", RenderMode::ScreenSpaceOverlay);
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 1;
    Screen::Set(720, 1280);
    app.Run(1);  // LateUpdate refits
    // The scale becomes 1280 / 1920 = 2/3, and 720 x 1280 divided by it is again 1080 x 1920
    // canvas units. Refresh() is not called here, so the frame itself has to do the work.
    EXPECT_NEAR(canvas->transform().size().y, 1920, 0.01f);
    EXPECT_NEAR(canvas->transform().size().x, 1080, 0.01f);
    EXPECT_NEAR(canvas->transform().lossyScale().x, 2.0f / 3.0f, 1e-4f);
}

}  // namespace
