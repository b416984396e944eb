/*
 * Checks the board's cells one by one: where they are placed, how they are grouped into squares,
 * and how their state, face, highlight, hint and obstacle layers change. Each test gets a fresh 9
 * by 9 board from the fixture and calls cell methods directly, without dropping a piece. The clear
 * count drives much of this: zero means an empty cell, and anything above one adds visible
 * obstacle layers. Lowering the count and playing the clear animation are separate calls, made in
 * that order.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticleEffect.h"

namespace {

using BoardGrid = BoardFixture;

TEST_F(BoardGrid, CellsAreNamedAndPlacedOnTheGrid) {
    ASSERT_EQ(map->mapBlockList.size(), 9u);
    BlockMap* first = Cell(0, 0);
    BlockMap* last = Cell(8, 8);
    EXPECT_EQ(first->gameObject()->name, "BlockMap-0-0");
    EXPECT_EQ(last->gameObject()->name, "BlockMap-8-8");
    EXPECT_EQ(Cell(3, 7)->gameObject()->name, "BlockMap-3-7");
    EXPECT_EQ(first->transform().anchoredPosition, engine::Vec2(0, 0));
    // Eight steps of 151.8: the cell's 144 plus a gap of 7.8. Rows grow downward, so y is the
    // negative of the same distance.
    EXPECT_NEAR(last->transform().anchoredPosition.x, 1214.4f, 1e-3);
    EXPECT_NEAR(last->transform().anchoredPosition.y, -1214.4f, 1e-3);
    EXPECT_EQ(last->transform().size(), engine::Vec2(144, 144));
    EXPECT_EQ(last->gameObject()->layer, 9);
    EXPECT_EQ(last->location, Location(8, 8));
    ASSERT_TRUE(last->mFaceImg) << "the template binds the face image";
    EXPECT_FLOAT_EQ(last->mFaceImg->parent()->transform().localScale.x, 0.97f);
    EXPECT_EQ(CountState(BlockState::unfilled), 81);
}

TEST_F(BoardGrid, SquaresAreListedRowMajor) {
    ASSERT_EQ(map->sudokuList.size(), 9u);
    // Squares are numbered left to right, then down. Index 4 is square row 1, square column 1, so
    // its corner is (3, 3); index 8 starts at (6, 6).
    const auto& sq = map->sudokuList[4];
    ASSERT_EQ(sq.size(), 9u);
    EXPECT_EQ(sq.front()->location, Location(3, 3));
    EXPECT_EQ(sq.back()->location, Location(5, 5));
    for (BlockMap* c : sq) {
        EXPECT_GE(c->location.rowIndex, 3);
        EXPECT_LE(c->location.rowIndex, 5);
        EXPECT_GE(c->location.cloumnIndex, 3);
        EXPECT_LE(c->location.cloumnIndex, 5);
    }
    EXPECT_EQ(map->sudokuList[8].front()->location, Location(6, 6));
}

TEST_F(BoardGrid, JigsawBoardHasNoGapAndNoSquares) {
    // A second board outside the fixture's root, so the 9 by 9 map is left as it was.
    engine::GameObject* g = engine::GameObject::Create("Center2");
    MainMap* jig = g->AddComponent<MainMap>();
    jig->mapTransform = engine::GameObject::Create("Map", g);
    jig->CreateJigsawMap(10);
    ASSERT_EQ(jig->mapBlockList.size(), 10u);
    BlockMap* c = jig->mapBlockList[9][9];
    EXPECT_EQ(c->gameObject()->name, "JigsawMap-9-9");
    // Nine steps of exactly 144, the cell size, so neighbouring cells touch.
    EXPECT_NEAR(c->transform().anchoredPosition.x, 1296.0f, 1e-3);
    EXPECT_NEAR(c->transform().anchoredPosition.y, -1296.0f, 1e-3);
    EXPECT_TRUE(jig->sudokuList.empty());
    EXPECT_FALSE(jig->hasSudoku);
    EXPECT_EQ(jig->GetEntireCloumnList(9).size(), 10u) << "a column of a 10 by 10 board has ten cells";
    EXPECT_TRUE(c->FaceShown());
    ASSERT_NE(c->faceSprite(), nullptr);
    EXPECT_EQ(c->faceSprite()->name, "block_bg_x144");
    EXPECT_FLOAT_EQ(c->mFaceImg->parent()->transform().localScale.x, 1.0f) << "jigsaw faces fill their cells";
}

TEST_F(BoardGrid, CompareToOrdersByRowThenColumn) {
    // The row decides first: column 8 of row 2 still comes before column 0 of row 3. Only the sign
    // of the result matters.
    EXPECT_LT(Cell(2, 8)->CompareTo(Cell(3, 0)), 0);
    EXPECT_GT(Cell(3, 1)->CompareTo(Cell(3, 0)), 0);
    EXPECT_EQ(Cell(4, 4)->CompareTo(Cell(4, 4)), 0);
}

// Walks one cell through its states in sequence. A null sprite is enough to show the face, so
// state and visibility can be checked without artwork.
TEST_F(BoardGrid, CellStateTransitions) {
    BlockMap* c = Cell(1, 1);
    c->ShowMatchShadowImage(nullptr);
    EXPECT_EQ(c->blockState, BlockState::halfFilled);
    EXPECT_TRUE(c->FaceShown());
    EXPECT_FLOAT_EQ(c->faceColor().a, 0.3f);
    c->HideMatchingImage();
    EXPECT_EQ(c->blockState, BlockState::unfilled);
    EXPECT_FALSE(c->FaceShown());
    c->ShowMatchImage(nullptr);
    EXPECT_EQ(c->blockState, BlockState::filled);
    // The shadow left the face at alpha 0.3, so showing the placed block has to bring it back to
    // full opacity.
    EXPECT_FLOAT_EQ(c->faceColor().a, 1.0f);
    c->SetBlockState(BlockState::pieceFilled);
    EXPECT_EQ(c->blockState, BlockState::pieceFilled);
    c->SetClearCount(0);
    EXPECT_EQ(c->blockState, BlockState::unfilled);
}

TEST_F(BoardGrid, LoweringPastZeroEmptiesTheCell) {
    BlockMap* c = Cell(0, 5);
    c->SetClearCount(1);
    // 1 - 2 would be -1, but the count stops at 0 and the cell becomes unfilled.
    c->MiniusClearCount(2);
    EXPECT_EQ(c->clearCount, 0);
    EXPECT_EQ(c->blockState, BlockState::unfilled);
}

TEST_F(BoardGrid, CollectItemCellIgnoresHighlight) {
    BlockMap* c = Cell(2, 2);
    c->SetClearCount(1);
    c->gameObject()->tag = "CollectItem";
    c->ShowHighLight();
    EXPECT_FALSE(c->HighLightShown());
    // The tag is lifted just long enough to turn the highlight on, then put back. That gives
    // StopHighLight something to leave alone.
    c->gameObject()->tag = "Untagged";
    c->ShowHighLight();
    c->gameObject()->tag = "CollectItem";
    c->StopHighLight();
    EXPECT_TRUE(c->HighLightShown()) << "a collect cell's highlight is left alone";
}

// Visible layers are the count minus one, never below zero. Starting at 3, the clears leave counts
// 2, 1, 0 and layers 1, 0, 0, so the cell stays filled through the second clear and empties on the
// third.
TEST_F(BoardGrid, ObstacleLosesOneLayerPerClear) {
    BlockMap* c = Cell(4, 4);
    c->SetClearCount(3);
    EXPECT_EQ(c->blockState, BlockState::filled);
    EXPECT_EQ(c->VisibleObstacleLayers(), 2);
    const int layersAfter[] = {1, 0, 0};
    auto* fx = c->effectObstacle->GetComponent<engine::ParticleEffect>();
    ASSERT_NE(fx, nullptr);
    for (int k = 0; k < 3; ++k) {
        // The count is lowered first because the animation has to show the result of the new
        // count.
        c->MiniusClearCount(1);
        c->PlayClearedAnim();
        if (k == 0) EXPECT_TRUE(fx->IsAlive()) << "losing a layer plays the obstacle effect";
        EXPECT_EQ(c->VisibleObstacleLayers(), layersAfter[k]) << "after clear " << k + 1;
        EXPECT_EQ(c->blockState, k < 2 ? BlockState::filled : BlockState::unfilled);
    }
    EXPECT_FALSE(c->FaceShown());
}

// Visible layers must follow the count on every path, not only the one-at-a-time clear.
TEST_F(BoardGrid, ObstacleLayersAlwaysMatchTheCount) {
    // The actions are plain function pointers, so their lambdas cannot capture and receive the
    // cell as an argument.
    struct Case {
        const char* what;
        void (*act)(BlockMap*);
        int layers;
    };
    const Case cases[] = {
        {"revive lowers a 3 by two", [](BlockMap* c) { c->SetClearCount(3); c->MiniusClearCount(2); c->PlayClearedAnim(); }, 0},
        {"count lowered by SetClearCount", [](BlockMap* c) { c->SetClearCount(3); c->SetClearCount(2); }, 1},
        {"refilled after clearing out", [](BlockMap* c) {
             c->SetClearCount(3); c->MiniusClearCount(3); c->PlayClearedAnim(); c->SetClearCount(1); }, 0},
        {"Init on an obstacle", [](BlockMap* c) { c->SetClearCount(3); c->Init(); }, 0},
        {"Reset on an obstacle", [](BlockMap* c) { c->SetClearCount(3); c->Reset(); }, 0},
        {"raised from 2 to 3", [](BlockMap* c) { c->SetClearCount(2); c->SetClearCount(3); }, 2},
    };
    for (const Case& k : cases) {
        BlockMap* c = Cell(6, 6);
        // The cases share one cell, so Init has to wipe the count and layers left by the previous
        // case.
        c->Init();
        k.act(c);
        EXPECT_EQ(c->VisibleObstacleLayers(), k.layers) << k.what;
        // The written number pins the expected result, and this formula ties it to the count the
        // cell really holds: 2 gives 1 layer, 1 and 0 give none.
        EXPECT_EQ(c->VisibleObstacleLayers(), std::max(0, c->clearCount - 1)) << k.what;
    }
}

TEST_F(BoardGrid, HintPulseIsNotStacked) {
    BlockMap* c = Cell(0, 0);
    c->ShowHintImg();
    EXPECT_TRUE(c->HintShown());
    EXPECT_TRUE(c->HintPulsing());
    // Taken with one pulse running, this is the number to return to after the show, hide and show
    // below.
    const size_t tweens = app.tweens().Count();
    c->ShowHintImg();
    c->HideHintImg();
    EXPECT_FALSE(c->HintPulsing());
    c->ShowHintImg();
    // The count is compared after two frames have run, not straight after the calls.
    app.Run(2);
    EXPECT_EQ(app.tweens().Count(), tweens) << "a hint shown again runs one pulse, not two";
    auto* img = c->mHintImg->GetComponent<engine::Image>();
    app.Run(30);
    // Half a second on at 60 frames a second, the pulse must have moved alpha below 1 without
    // passing its floor of 0.4. The small margin allows for float rounding.
    EXPECT_LT(img->alpha(), 1.0f);
    EXPECT_GE(img->alpha(), 0.4f - 1e-4f);
}

}  // namespace
