// The tutorial round: what a step deals, what a solved step does, and what it never does.
#include "tutorial/TutorialFixture.h"

#include "platform/engine/Log.h"
#include "support/BoardCounts.h"

namespace {
// Drives a tutorial round as a player would: loads a step by its zero-based index, drops the one
// tray piece with a simulated drag, then reads the board, the tray and the calls the guide logged.
// Each test that drops a piece first sets beforeMatchGameCB, so that the round judges the drop
// with CheckDropClearsBoard. The shared text below fills row 4 except its middle three columns, so
// a step made from it starts with six filled cells and cell (4, 4) open.
const char* kRowLevel =
    "[MapData]\n000000000\n000000000\n000000000\n000000000\n111000111\n"
    "000000000\n000000000\n000000000\n000000000\n";
}  // namespace

TEST_F(TutorialFixture, ARoundIsTheTutorialModeAndStartsUnplayed) {
    EXPECT_EQ(round->gameMode, GameMode::Tutorial);
    EXPECT_EQ(round->gameState, GameState::start);
    EXPECT_EQ(round->mainMap.Get(), map);
    EXPECT_TRUE(Tray().empty());
}

TEST_F(TutorialFixture, AStepWithSeveralPieceLinesDealsOnlyTheFirst) {
    // WriteLevel counts from 1 and LoadLevel from 0, so this file is the step loaded as index 1.
    // The scratch folder is searched first, so this text is used in place of the shipped level.
    WriteLevel(2, std::string(kRowLevel) + "[ContainersData]\nContainer:3\nContainer:10\nContainer:1\n");
    round->LoadLevel(1);
    ASSERT_EQ(Tray().size(), 1u);
    EXPECT_EQ(Tray()[0]->id, 3);
    EXPECT_EQ(Tray()[0]->gameObject()->parent(), map->spawnLocations[0].Get());
    EXPECT_EQ(Filled(), 6);
    EXPECT_TRUE(Cell(4, 0)->IsFilled());
    EXPECT_FALSE(Cell(4, 4)->IsFilled());
}

TEST_F(TutorialFixture, AStepWithoutPieceLinesDealsNothingAndNamesTheLevel) {
    WriteLevel(3, kRowLevel);
    engine::LogCapture log;
    round->LoadLevel(2);
    EXPECT_TRUE(Tray().empty()) << "no random tray in the tutorial";
    EXPECT_EQ(Filled(), 6);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Config/TutorialsLevels/TutorialsLevel3"));
}

TEST_F(TutorialFixture, TheNextStepReplacesBoardAndPiece) {
    round->LoadLevel(0);
    ASSERT_EQ(Tray().size(), 1u);
    round->LoadLevel(3);
    ASSERT_EQ(Tray().size(), 1u);
    EXPECT_EQ(Tray()[0]->id, 21);
    EXPECT_FALSE(Cell(4, 0)->IsFilled()) << "the board of step 0 is gone";
    EXPECT_TRUE(Cell(3, 4)->IsFilled());
}

TEST_F(TutorialFixture, ASolvedStepClearsTheBoardAndAsksForTheNextStepLater) {
    round->LoadLevel(0);
    BlockContainer* piece = Tray()[0];
    round->beforeMatchGameCB = [this] { round->CheckDropClearsBoard(); };
    ASSERT_TRUE(DropAt(piece, 4, 3));
    EXPECT_EQ(Filled(), 0);
    EXPECT_TRUE(Tray().empty()) << "nothing new is dealt";
    ASSERT_EQ(guide.nextSteps.size(), 1u);
    EXPECT_FLOAT_EQ(guide.nextSteps[0], GameTutorial::kNextStepDelay);
    // A placed piece takes the state from start to playing; a refused one leaves it at start.
    EXPECT_EQ(round->gameState, GameState::playing);
    EXPECT_GE(guide.loopClosed, 1) << "the hint stops once the piece is over the board";
}

TEST_F(TutorialFixture, ADropThatFitsButDoesNotClearTheBoardGoesBack) {
    round->LoadLevel(0);
    BlockContainer* piece = Tray()[0];
    round->beforeMatchGameCB = [this] { round->CheckDropClearsBoard(); };
    // DropAt returns the fit it read before the release, so true does not mean the piece was
    // placed.
    EXPECT_TRUE(DropAt(piece, 0, 0)) << "the piece fits there";
    EXPECT_EQ(Filled(), 6) << "nothing was placed";
    ASSERT_EQ(Tray().size(), 1u);
    // Compares pointers, so a new piece with the same id would fail here.
    EXPECT_EQ(Tray()[0], piece);
    EXPECT_EQ(nf_test::CountState(*map, BlockState::halfFilled), 0) << "no shadow is left behind";
    EXPECT_EQ(nf_test::CountHighLights(*map), 0);
    EXPECT_TRUE(guide.nextSteps.empty());
    EXPECT_EQ(round->gameState, GameState::start);
}

TEST_F(TutorialFixture, TheRoundNeverEndsByItselfAndSavesNothing) {
    struct Board {
        const char* name;
        std::function<void()> fill;
    };
    const Board boards[] = {
        {"empty", [] {}},
        {"full", [this] {
             for (int r = 0; r < 9; ++r)
                 for (int c = 0; c < 9; ++c) Cell(r, c)->SetClearCount(1);
         }},
        {"one hole", [this] {
             for (int r = 0; r < 9; ++r)
                 for (int c = 0; c < 9; ++c)
                     if (r != 8 || c != 8) Cell(r, c)->SetClearCount(1);
         }},
    };
    round->LoadLevel(1);
    for (const Board& b : boards) {
        // Every case starts from the empty matrix. Without it, cell (8, 8) would still be filled
        // from the full board when the one-hole case runs.
        LevelManager::DictionaryReader(*map, DataMapInfo::EmptyMatrix(), false);
        b.fill();
        // The cells were filled directly and not by a drop, so the tray is matched against the new
        // board before the round is asked whether it is over.
        if (!Tray().empty()) map->CheckAllContainersCanMatch(Tray());
        EXPECT_FALSE(round->CheckGameOver()) << b.name;
    }
    const auto before = StoreSnapshot();
    round->SaveData();
    EXPECT_EQ(StoreSnapshot(), before);
}

TEST_F(TutorialFixture, ASolvedStepScoresNothingForThePlayer) {
    round->LoadLevel(1);
    round->beforeMatchGameCB = [this] { round->CheckDropClearsBoard(); };
    // Taken before the drop, so a key added, removed or changed at any moment up to the end of the
    // effects makes the two maps differ.
    const auto before = StoreSnapshot();
    ASSERT_TRUE(DropAt(Tray()[0], 4, 4));
    EXPECT_EQ(Filled(), 0);
    RunSeconds(2.0f);  // the score effect and the clear have played
    EXPECT_EQ(StoreSnapshot(), before);
}

TEST_F(TutorialFixture, TheEndingRoutineEndsAfterOneFrame) {
    engine::RoutineScheduler* sched = engine::RoutineScheduler::Current();
    ASSERT_NE(sched, nullptr);
    engine::RoutineId id = round->StartRoundRoutine(round->DoInGameOver());
    EXPECT_TRUE(sched->IsRunning(id));
    // RunSeconds rounds to whole frames: int(2 + 0.5) gives 2, enough for a routine that waits one
    // frame.
    RunSeconds(2.0f / 60.0f);
    EXPECT_FALSE(sched->IsRunning(id));
}
