/*
 * Plays whole moves on the demo scene by queuing pointer events and ticking the app, then reads
 * the result off the cells, the pieces and the line counter. The fixture builds the scene anew for
 * each test and turns world positions into the screen points that the events need. A test presses
 * and drags through these helpers, releases the pointer itself, and then runs further frames where
 * the outcome is animated.
 */
#include <gtest/gtest.h>

#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/MainMap.h"
#include "platform/engine/App.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"
#include "shell/DemoScene.h"

using namespace engine;

namespace {

// The demo board played through real pointer events: shadow, preview highlight, drop,
// staggered clear, obstacle layer, and the greyed piece that fits nowhere.
class DemoBoard : public ::testing::Test {
protected:
    App app;
    MainMap* map = nullptr;

    void SetUp() override {
        // The tests name exact pieces and cells, so the screen size and the random seed are fixed
        // before the scene is built.
        Screen::Set(540, 960);
        Random::SetSeed(3);
        Input::Reset();
        BuildDemoScene(app);
        app.Tick(1.0f / 60);
        map = app.scene().FindObjectOfType<MainMap>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use map without
        // checking it again.
        ASSERT_NE(map, nullptr);
        app.Run(30);  // the tray's spawn slide
    }
    // Input is static and would outlive the test, so it is reset on both sides.
    void TearDown() override { Input::Reset(); }
    Vec2 ScreenOf(Vec2 world, const GameObject* g) { return Canvas::Of(g)->WorldToScreen().Apply(world); }
    Vec2 CellScreen(int r, int c) {
        auto& t = map->mapBlockList[r][c]->transform();
        return ScreenOf(t.TransformPoint(t.rect().Center()), t.gameObject());
    }
    // Gives null when the slot is not found, so callers assert the result before using it.
    BlockContainer* TrayPiece(int slot) {
        GameObject* s = app.scene().Find("Slot" + std::to_string(slot));
        return s ? s->GetComponentInChildren<BlockContainer>() : nullptr;
    }
    // One event per frame: the tick lets the scene react before the caller reads the positions for
    // the next event.
    void Pointer(PointerPhase phase, Vec2 at) {
        Input::QueuePointer({phase, 0, at});
        app.Tick(1.0f / 60);
    }
    // Presses the piece and drags it so that its anchor square ends over cell (r, c).
    void DragTo(BlockContainer* p, int r, int c) {
        Vec2 from = ScreenOf(p->transform().position().xy(), p->gameObject());
        Pointer(PointerPhase::Down, from);
        Vec2 finger = from;
        // A lifted piece floats above the finger and grows, so aim again after each step
        // until the anchor square sits over the cell, as a player's eye would.
        for (int i = 0; i < 6; ++i) {
            Vec2 anchor = ScreenOf(p->firstBlock->transform().position().xy(), p->gameObject());
            // With the finger at (200, 300), the anchor at (200, 400) and the cell at (250, 600),
            // the finger must go to (250, 500): the lift of 100 carries the anchor the rest of the
            // way.
            Vec2 target = CellScreen(r, c) - (anchor - finger);
            // Three half steps approach the cell, then three full ones take out what offset is
            // left. The pointer stays down afterwards, so the caller can look at the preview
            // before releasing.
            finger = i < 3 ? Vec2::Lerp(finger, target, 0.5f) : target;
            Pointer(PointerPhase::Move, finger);
        }
    }
};

TEST_F(DemoBoard, DropClearsARowAndAColumnThroughAnObstacle) {
    BlockContainer* dot = TrayPiece(0);
    BlockContainer* longOne = TrayPiece(2);
    ASSERT_TRUE(dot && longOne);
    ASSERT_EQ(dot->id, 1);
    ASSERT_EQ(longOne->id, 5);
    EXPECT_FALSE(longOne->canPlace) << "no row has room for five";
    EXPECT_EQ(longOne->blocks[0]->color(), BlockContainer::kDisabledColor);

    DragTo(dot, 6, 4);
    BlockMap* target = map->mapBlockList[6][4];
    EXPECT_EQ(target->blockState, BlockState::halfFilled) << "the shadow";
    EXPECT_TRUE(map->mapBlockList[6][0]->HighLightShown()) << "the row that would clear";
    EXPECT_TRUE(map->mapBlockList[0][4]->HighLightShown()) << "the column that would clear";
    EXPECT_FALSE(map->mapBlockList[0][0]->HighLightShown());

    // Released where the last move ended, so the drop lands on the shadow just checked.
    Pointer(PointerPhase::Up, Input::pointerPosition());
    EXPECT_FALSE(dot->gameObject()->activeInHierarchy()) << "back in the pool";
    app.Run(1);
    GameObject* counter = app.scene().Find("Counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_NE(counter->GetComponent<engine::Text>()->text.find("Lines 2"), std::string::npos) << "a row and a column";
    app.Run(1);
    EXPECT_TRUE(map->mapBlockList[6][0]->FaceShown()) << "the clear runs outward from the drop";
    app.Run(90);
    EXPECT_FALSE(map->mapBlockList[6][0]->FaceShown());
    EXPECT_FALSE(map->mapBlockList[0][4]->FaceShown());
    // The obstacle counts towards the full row 6 but outlasts its clearing, still holding a count
    // of 2.
    BlockMap* obstacle = map->mapBlockList[6][8];
    EXPECT_EQ(obstacle->clearCount, 2);
    EXPECT_EQ(obstacle->VisibleObstacleLayers(), 1);
    EXPECT_TRUE(longOne->canPlace) << "the fit test after the move finds room now";
}

TEST_F(DemoBoard, DropOffTheBoardSendsThePieceHome) {
    BlockContainer* p = TrayPiece(1);
    ASSERT_NE(p, nullptr);
    Vec3 home = p->transform().localPosition();
    Vec2 from = ScreenOf(p->transform().position().xy(), p->gameObject());
    Pointer(PointerPhase::Down, from);
    Pointer(PointerPhase::Move, {from.x + 40, 10});
    Pointer(PointerPhase::Up, {from.x + 40, 10});
    EXPECT_TRUE(p->gameObject()->activeInHierarchy());
    // Checked without running more frames: position and scale are back within the tick that
    // handles the release.
    EXPECT_EQ(p->transform().localPosition(), home);
    EXPECT_FLOAT_EQ(p->transform().localScale.x, 1.0f);
    // The demo board starts with 24 of its 81 cells taken, so 57 must still be empty.
    EXPECT_EQ(map->GetEmptyMapBlocks().size(), 81u - 24) << "nothing was placed";
}

}  // namespace
