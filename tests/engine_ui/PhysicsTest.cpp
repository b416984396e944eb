// Point hit tests against box colliders with layer masks.
#include "UITestSupport.h"
#include "platform/engine/ui/BoxCollider2D.h"
#include "platform/engine/ui/Physics2D.h"

using namespace engine;

namespace {

// Checks which box collider a world point hits, by way of Physics2D queries. The fixture builds
// one camera-space canvas, Cell puts 144-unit squares on it, and World turns canvas positions into
// the world points the queries take. The tests then vary layer, active state, shape or tree order
// and ask again, so an expectation rests on the state left by the steps before it.
class PhysicsTest : public uitest::UITest {
protected:
    PhysicsTest() { canvas = MakeCanvas("Canvas", RenderMode::ScreenSpaceCamera); }
    // A null parent means the canvas itself. No collider size is set here, so the box comes from
    // the 144 rect and reaches 72 units each way from pos.
    BoxCollider2D* Cell(const char* name, Vec2 pos, int layer, GameObject* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent ? parent : canvas->gameObject());
        g->layer = layer;
        g->transform().anchoredPosition = pos;
        g->transform().sizeDelta = {144, 144};
        return g->AddComponent<BoxCollider2D>();
    }
    // World point of a canvas position (canvas units from its centre).
    Vec2 World(Vec2 canvasPos) { return canvas->transform().TransformPoint(canvasPos); }
    Canvas* canvas;
};

TEST_F(PhysicsTest, LayerMaskSelectsByObjectLayer) {
    BoxCollider2D* cell = Cell("Cell", {0, 0}, 9);
    BoxCollider2D* slot = Cell("Slot", {400, 0}, 5);
    struct Case {
        Vec2 at;
        int mask;
        BoxCollider2D* expected;
    } cases[] = {
        {{0, 0}, 512, cell},                      // layer 9 <-> bit 9
        {{70, -70}, 512, cell},                   // inside near the corner
        {{80, 0}, 512, nullptr},                  // just outside the 144 box
        {{400, 0}, 512, nullptr},                 // other layer is missed
        {{400, 0}, 1 << 5, slot},
        {{400, 0}, Physics2D::kAllLayers, slot},  // all layers
        {{0, 0}, Physics2D::kAllLayers, cell},
        {{0, 0}, 0, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Physics2D::OverlapPoint(World(c.at), c.mask), c.expected) << c.at.x << "," << c.at.y << " mask " << c.mask;
}

TEST_F(PhysicsTest, InactiveAndDisabledCollidersAreNotHit) {
    BoxCollider2D* cell = Cell("Cell", {0, 0}, 9);
    cell->gameObject()->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint(World({0, 0}), 512), nullptr);
    cell->gameObject()->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint(World({0, 0}), 512), cell);
    cell->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint(World({0, 0}), 512), nullptr);
    // Enabled again before Destroy, so that the miss below comes from the destruction and not from
    // the disabled state. One frame runs before the query.
    cell->SetEnabled(true);
    GameObject::Destroy(cell->gameObject());
    app.Run(1);
    EXPECT_EQ(Physics2D::OverlapPoint(World({0, 0})), nullptr);
}

TEST_F(PhysicsTest, ColliderFollowsScaleRotationAndExplicitSize) {
    BoxCollider2D* c = Cell("Piece", {0, 0}, 0);
    c->size = {100, 20};
    // The box now spans x 0 to 100 and y -10 to 10 from the object's origin, so 95 hits and -5
    // misses.
    c->offset = {50, 0};
    EXPECT_EQ(Physics2D::OverlapPoint(World({95, 0})), c);
    EXPECT_EQ(Physics2D::OverlapPoint(World({-5, 0})), nullptr);
    c->transform().rotationZ = 90;  // the box now points up
    EXPECT_EQ(Physics2D::OverlapPoint(World({0, 95})), c);
    EXPECT_EQ(Physics2D::OverlapPoint(World({95, 0})), nullptr);
    // Halves the upright box to y 0 to 50: 45 still hits, 60 no longer does.
    c->transform().localScale = {0.5f, 0.5f, 1};
    EXPECT_EQ(Physics2D::OverlapPoint(World({0, 45})), c);
    EXPECT_EQ(Physics2D::OverlapPoint(World({0, 60})), nullptr);
}

TEST_F(PhysicsTest, OverlappingCollidersLatestInTreeOrderFirst) {
    GameObject* board = GameObject::Create("Board", canvas->gameObject());
    BoxCollider2D* a = Cell("A", {0, 0}, 9, board);
    BoxCollider2D* b = Cell("B", {20, 0}, 9, board);
    BoxCollider2D* top = Cell("Top", {0, 0}, 9);  // after the board in the tree
    // x = 10 lies in all three boxes: A and Top span -72 to 72, B spans -52 to 92.
    EXPECT_EQ(Physics2D::OverlapPoint(World({10, 0}), 512), top);
    auto all = Physics2D::OverlapPointAll(World({10, 0}), 512);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], b);
    EXPECT_EQ(all[2], a);
    // Top now comes before the board in the tree, which leaves B as the latest of the three.
    top->gameObject()->SetAsFirstSibling();
    EXPECT_EQ(Physics2D::OverlapPoint(World({10, 0}), 512), b);
}

TEST_F(PhysicsTest, WorldPointFromTheCameraHitsTheCellUnderTheFinger) {
    // A piece square found by the main camera's world point of a screen touch.
    BoxCollider2D* cell = Cell("Cell", {151.8f, -151.8f}, 9);
    Vec2 screen{540 + 151.8f, 960 - 151.8f};  // scale 1 at 1080x1920
    Vec3 world = Camera::main().ScreenToWorldPoint({screen.x, screen.y, 90});
    EXPECT_EQ(Physics2D::OverlapPoint(world.xy(), 512), cell);
}

}  // namespace
