// The life of a round: the strike window, refills, when the round is over, quitting.
#include <set>

#include "board/BlockSounds.h"
#include "RoundFixture.h"

using RoundFlowTest = RoundFixture;
using HoldSlotRoundTest = HoldSlotFixture;

// Three drops that each clear a row, 3 s apart. The first clear of a controller finds the
// window already run out, so only the third scores the strike bonus.
TEST_F(RoundFlowTest, StrikeStartsWithTheSecondClearingDrop) {
    FillRow(0, {0});
    FillRow(3, {0});
    FillRow(6, {0});
    Deal({1, 1, 1});
    ASSERT_EQ(mode->timer, 0.0f);

    int before = mode->GetCurrentScore();
    Drop(TrayPiece(1), 0, 0);
    int a = mode->GetCurrentScore() - before;
    EXPECT_GE(a, 20);
    EXPECT_LE(a, 25);
    RunSeconds(0.3f);
    EXPECT_EQ(mode->strikeTimes, 0);
    EXPECT_FALSE(mode->inStriking);
    EXPECT_FLOAT_EQ(mode->timer, 5.0f);
    RunSeconds(2.7f);

    before = mode->GetCurrentScore();
    Drop(TrayPiece(1), 3, 0);
    int b = mode->GetCurrentScore() - before;
    EXPECT_GE(b, 20);
    EXPECT_LE(b, 25);
    RunSeconds(0.3f);
    EXPECT_EQ(mode->strikeTimes, 1);
    EXPECT_TRUE(mode->inStriking);
    RunSeconds(2.7f);

    before = mode->GetCurrentScore();
    Drop(TrayPiece(1), 6, 0);
    int c = mode->GetCurrentScore() - before;
    EXPECT_GE(c, 30);
    EXPECT_LE(c, 37);
    RunSeconds(0.3f);
    ASSERT_EQ(effects.shown.size(), 3u);
    EXPECT_EQ(effects.shown[0].kind, "score");
    EXPECT_EQ(effects.shown[1].kind, "score");
    EXPECT_EQ(effects.shown[2].kind, "strike");
    EXPECT_EQ(mode->strikeTimes, 2);
}

TEST_F(RoundFlowTest, StrikeEndsWhenTheWindowRunsOut) {
    FillRow(0, {0});
    FillRow(3, {0});
    Deal({1, 1, 1});
    Drop(TrayPiece(1), 0, 0);
    RunSeconds(1.0f);
    Drop(TrayPiece(1), 3, 0);
    RunSeconds(1.0f);
    ASSERT_EQ(mode->strikeTimes, 1);
    // A drop that clears nothing neither extends nor ends the window.
    Drop(TrayPiece(1), 8, 8);
    RunSeconds(3.0f);
    EXPECT_EQ(mode->strikeTimes, 1);
    RunSeconds(2.5f);
    EXPECT_EQ(mode->strikeTimes, 0);
    EXPECT_FALSE(mode->inStriking);
}

TEST_F(RoundFlowTest, NoFrameStepBeforeTheFirstMove) {
    mode->inStriking = true;
    mode->isStrike = true;
    app.Tick(1.0f / 60.0f);
    mode->Update();  // state start: nothing runs
    EXPECT_EQ(mode->strikeTimes, 0);
    EXPECT_EQ(mode->timer, 0.0f);
}

TEST_F(RoundFlowTest, EmptiedTrayIsRefilledBeforeTheFitTest) {
    // Seeded refills on a crowded board: the round is over exactly when none of the new
    // pieces fits anywhere, and each piece's look was decided against the board after the drop.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        mode->QuitGame();
        mode = std::make_unique<TestMode>(Links());
        for (auto& row : map->mapBlockList)
            for (BlockMap* c : row) c->SetClearCount(0);
        // A checkerboard leaves only single cells free, most pieces do not fit.
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                if ((r + c) % 2 == 0 && !(r == 4 && c == 4)) Fill(r, c);
        mode->NewGame();
        Deal({1});
        engine::Random::SetSeed(seed);
        Drop(TrayPiece(1), 4, 4);
        ASSERT_EQ(Tray().size(), 3u) << "seed " << seed;
        bool anyFits = false;
        for (BlockContainer* p : Tray()) {
            const bool fits = map->CheckContainerCanPlaceByMatrix(*p->transferMatrix);
            EXPECT_EQ(p->canPlace, fits) << "seed " << seed << " shape " << p->id;
            anyFits |= fits;
        }
        EXPECT_EQ(mode->GetOverState(), !anyFits) << "seed " << seed;
    }
}

TEST_F(HoldSlotRoundTest, LastPieceWithEmptySlotKeepsTheRoundAndBlinks) {
    FillAllBut({{0, 0}, {8, 8}});  // only single cells free: the 1 by 5 piece fits nowhere
    Deal({5});
    ASSERT_FALSE(Tray()[0]->canPlace);
    EXPECT_FALSE(mode->CheckIsNoSpace(Tray()));
    EXPECT_FALSE(mode->GetOverState());
    EXPECT_TRUE(slot->hinting);

    // Parking it leaves the held piece alone in the tray: that counts as empty and refills.
    BlockContainer* piece = Tray()[0];
    piece->extraArea = slot;
    piece->MoveToTransferStation(slot->extraLocation.Get(), BlockSounds::Silent());
    EXPECT_FALSE(slot->hinting);
    mode->JustMoved();
    EXPECT_EQ(Tray().size(), 4u);
    EXPECT_NE(mode->gameState, GameState::start);
}

TEST_F(HoldSlotRoundTest, CanSpawnNewContainersTable) {
    struct Case {
        const char* name;
        std::vector<int32_t> tray;
        int32_t held;
        bool expected;
    } cases[] = {
        {"empty tray", {}, -1, true},
        {"only the held piece", {}, 2, true},
        {"one piece in the tray, slot empty", {3}, -1, false},
        {"one in the tray and one held", {3}, 2, false},
        {"full tray", {1, 2, 3}, -1, false},
    };
    for (auto& c : cases) {
        mode->containerManager->ResetContainerList();
        slot->Init();
        std::vector<int32_t> ids = c.tray;
        if (!c.tray.empty() || c.held > 0) Deal(ids, c.held);
        EXPECT_EQ(mode->CanSpawnNewContainers(Tray()), c.expected) << c.name;
    }
}

TEST_F(RoundFlowTest, NothingFitsEndsTheRound) {
    FillAllBut({{0, 0}});
    Deal({2, 3, 5});
    EXPECT_TRUE(mode->CheckIsNoSpace(Tray()));
    EXPECT_EQ(mode->gameState, GameState::complete);
    EXPECT_TRUE(mode->CheckGameOver());
}

// The L of shape 20 (100/100/111) fits only as its half turn (111/001/001, a pocket in the
// top-left corner); neither one nor three quarter turns fit.
TEST_F(RoundFlowTest, RotationModeRescuesAPieceThatFitsAfterTwoTurns) {
    struct {
        bool rotation;
        bool over;
    } cases[] = {{false, true}, {true, false}};
    for (auto c : cases) {
        mode->QuitGame();
        mode = std::make_unique<TestMode>(Links());
        mode->NewGame();
        FillAllBut({{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}});
        Deal({20});
        ASSERT_FALSE(Tray()[0]->canPlace);
        mode->enableRotation = c.rotation;
        EXPECT_EQ(mode->CheckIsNoSpace(Tray()), c.over) << "rotation " << c.rotation;
        EXPECT_FALSE(Tray()[0]->CheckShapeChanged()) << "the test turns copies, not the piece";
    }
}

TEST_F(RoundFlowTest, SwitchingRotationOffEndsARoundOnlyTurnedPiecesKeptAlive) {
    FillAllBut({{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}});
    Deal({20});
    mode->gameState = GameState::playing;
    mode->SetRotationOn(true);
    BlockContainer* piece = Tray()[0];
    // Two taps turn it into the shape that fits the pocket.
    for (int i = 0; i < 2; ++i) {
        auto e = Pointer(piece);
        mode->OnPointerDown(e);
        mode->OnPointerUp(e);
        RunSeconds(0.25f);
    }
    ASSERT_TRUE(piece->canPlace);
    mode->SetRotationOn(false);
    EXPECT_FALSE(piece->CheckShapeChanged());
    EXPECT_FALSE(piece->canPlace);
    EXPECT_EQ(mode->gameState, GameState::complete);
}

TEST_F(RoundFlowTest, QuitStopsEverythingTheRoundStarted) {
    FillRow(0, {0});
    Deal({1, 1, 1});
    Drop(TrayPiece(1), 0, 0);  // the score effect is still 0.2 s away
    bool routineRan = false;
    mode->StartRoundRoutine([](bool* flag) -> engine::Routine {
        co_await engine::WaitSeconds(0.5f);
        *flag = true;
    }(&routineRan));
    ASSERT_TRUE(mode->ReloadContainerList(2));
    EXPECT_GT(mode->RunningSequenceCount(), 0u);
    mode->QuitGame();
    mode.reset();
    RunSeconds(1.0f);
    EXPECT_FALSE(routineRan);
    EXPECT_TRUE(effects.shown.empty());
    // The refresh never reached its refill step: the tray slots stay empty.
    for (auto& loc : map->spawnLocations) EXPECT_EQ(loc->childCount(), 0u) << loc->name;
}

TEST_F(RoundFlowTest, QuitRecyclesTheTray) {
    Deal({1, 2, 3});
    mode->QuitGame();
    for (auto& loc : map->spawnLocations) EXPECT_EQ(loc->childCount(), 0u);
    EXPECT_EQ(mode->containerManager, nullptr);
    EXPECT_FALSE(mode->mainMap);
}

namespace {

// Plays a round to its end: each move drops the first tray piece that fits at its first
// spot (row by row). Returns the shapes dealt, in order, and the final score.
struct Played {
    std::vector<int32_t> shapes;
    int score = 0;
    int moves = 0;
};

}  // namespace

class ReplayTest : public RoundFixture {
protected:
    Played Play(uint64_t seed) {
        mode->QuitGame();
        for (auto& row : map->mapBlockList)
            for (BlockMap* c : row) c->SetClearCount(0);
        engine::Random::SetSeed(seed);
        mode = std::make_unique<TestMode>(Links());
        mode->NewGame();
        mode->SpawnContainers(1);
        map->CheckAllContainersCanMatch(Tray());
        Played p;
        for (BlockContainer* piece : Tray()) p.shapes.push_back(piece->id);
        while (!mode->GetOverState() && p.moves < 400) {
            BlockContainer* piece = nullptr;
            for (BlockContainer* t : Tray())
                if (t->canPlace) {
                    piece = t;
                    break;
                }
            if (!piece) break;
            const BlockMatrix& m = *piece->transferMatrix;
            const Location anchor = piece->firstBlock->location;
            bool placed = false;
            for (int r = 0; r < 9 && !placed; ++r)
                for (int c = 0; c < 9 && !placed; ++c)
                    if (map->CheckCanMatchByMatrix(Cell(r, c), m)) {
                        const size_t before = Tray().size();
                        Drop(piece, r + anchor.rowIndex, c + anchor.cloumnIndex);
                        if (Tray().size() > before - 1)
                            for (size_t i = before - 1; i < Tray().size(); ++i) p.shapes.push_back(Tray()[i]->id);
                        placed = true;
                    }
            ++p.moves;
            RunSeconds(0.5f);
        }
        p.score = mode->GetCurrentScore();
        return p;
    }
};

TEST_F(ReplayTest, SameSeedReplaysTheSameGame) {
    const Played a = Play(42), b = Play(42), c = Play(43);
    EXPECT_TRUE(mode->GetOverState()) << "the round ends when nothing fits";
    EXPECT_GT(a.moves, 10);
    EXPECT_EQ(a.shapes, b.shapes);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_NE(a.shapes, c.shapes);
}

// A revive's band is as tall as the tallest tray piece (5 rows here) and starts at row 1,
// 2 or 3; filled cells in it lose two layers, so a three-layer obstacle keeps one.
TEST_F(RoundFlowTest, ReviveClearsABandAsTallAsTheTallestPiece) {
    Deal({9, 1, 2});  // 5 by 1, 1 by 1, 1 by 2
    std::set<int> starts;
    for (int round = 0; round < 60; ++round) {
        FillAllBut({});
        Fill(2, 4, 3);
        mode->ClearBlocksRandomlyReward();
        RunSeconds(0.1f);
        int first = -1, last = -1;
        for (int r = 0; r < 9; ++r) {
            int empty = 0;
            for (int c = 0; c < 9; ++c) empty += Cell(r, c)->blockState == BlockState::unfilled;
            if (empty == 0) continue;
            if (first < 0) first = r;
            last = r;
            if (r == 2) {
                EXPECT_EQ(empty, 8);
                EXPECT_EQ(Cell(2, 4)->clearCount, 1);
            } else {
                EXPECT_EQ(empty, 9) << "row " << r;
            }
        }
        ASSERT_GE(first, 1);
        EXPECT_EQ(last - first + 1, 5);
        starts.insert(first);
        // The fit test ran after the clear.
        EXPECT_TRUE(TrayPiece(9)->canPlace);
    }
    EXPECT_EQ(starts, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(mode->GetCurrentScore(), 0);
}
