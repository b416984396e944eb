// Daily challenge rounds on a live board: targets and progress of each mode, the end of the
// round, what is recorded and paid, and the shipped levels played to a win with the solver's
// moves.
#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "levels/GameChallenge.h"
#include "levels/LevelConfigOperator.h"
#include "levels/LevelSolver.h"
#include "platform/engine/Resources.h"
#include "progress/DataConfig.h"
#include "progress/RewardType.h"
#include "rules/PropType.h"
#include "rules/RoundDialogs.h"
#include "platform/engine/ui/Text.h"
#include "tests/classic/ClassicFixture.h"

namespace {
struct ResultLog : RoundDialogs {
    struct Shown {
        int mode, progress, target;
        bool win;
        DataReward reward;
    };
    std::vector<Shown> shown;
    void ShowUITipWin(int modeId, int collectedCount, int targetCount, bool isWin, const DataReward& reward,
                      std::function<void()>) override {
        shown.push_back({modeId, collectedCount, targetCount, isWin, reward});
    }
};
struct DailyAnalytics : AnalyticsLog {
    std::vector<std::pair<int, int>> started;  // mode, level index
    int finishedDaily = 0, failedDaily = 0;
    void StartDailyLevel(int mode, int levelIndex) override { started.emplace_back(mode, levelIndex); }
    void FinishDailyLevel() override { ++finishedDaily; }
    void FailDailyLevel() override { ++failedDaily; }
};
const char* SetFolder(int mode) {
    switch (mode) {
        case DataConfig::Id_CollectMode:
            return "Config/CollectChallengeLevels/CollectLevel";
        case DataConfig::Id_ClearMode:
            return "Config/ClearChallengeLevels/ClearLevel";
        default:
            return "Config/ObstacleChallengeLevels/ObstacleLevel";
    }
}
}  // namespace

class ChallengeRound : public ClassicFixture {
protected:
    std::unique_ptr<GameChallenge> round;
    ResultLog results;
    DailyAnalytics daily;
    Analytics* oldDaily = nullptr;
    std::filesystem::path levels;
    std::vector<std::filesystem::path> savedRoots;
    int endings = 0;
    RoundEffects* roundEffects = nullptr;  // none: nothing flies

    void SetUp() override {
        ClassicFixture::SetUp();
        oldDaily = Services().analytics.Install(&daily);
        levels = dir / "levels";
        savedRoots = engine::Resources::Roots();
        std::vector<std::filesystem::path> roots{levels};
        roots.insert(roots.end(), savedRoots.begin(), savedRoots.end());
        engine::Resources::SetRoots(roots);
    }
    void TearDown() override {
        if (round) round->QuitGame();
        round.reset();
        engine::Resources::SetRoots(savedRoots);
        Services().analytics.Install(oldDaily);
        ClassicFixture::TearDown();
    }
    // A level of the mode's set under number 900 (nothing ships there).
    int Level(int mode, const std::string& text) {
        const auto path = levels / (std::string(SetFolder(mode)) + "900.txt");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return 900;
    }
    // A round as the game screen starts one, with its end check bound.
    GameChallenge& Start(int mode, int levelIndex, DateTime day = DateTime(2026, 3, 10)) {
        // Only the score challenge's board has a hold slot.
        map->extraArea = mode == DataConfig::Id_ScoreMode ? slot : nullptr;
        RoundConnections links;
        links.board = map;
        links.dialogs = &results;
        links.analytics = &daily;
        links.effects = roundEffects;
        round = std::make_unique<GameChallenge>(links, static_cast<GameMode>(mode));
        round->LoadGame(day, levelIndex);
        round->endCheck = [this] {
            if (!round->CheckGameOver()) return;
            ++endings;
            round->StartRoundRoutine(round->DoInGameOver());
            round->endCheck = nullptr;
        };
        return *round;
    }
    void Run(float s) {
        for (int i = 0, n = int(s * 60 + 0.5f); i < n; ++i) {
            app.Tick(1.0f / 60.0f);
            if (round && (round->gameState == GameState::playing || round->gameState == GameState::complete))
                round->Update();
        }
    }
    BlockContainer* InSlot(int slot) {
        for (BlockContainer* p : round->containerManager->GetExistContainers())
            if (p->gameObject()->parent() == map->spawnLocations[size_t(slot)].Get()) return p;
        return nullptr;
    }
    // Press, hold over the cell under the anchor square, release: the game's own drop.
    void Place(int slot, int r, int c) {
        BlockContainer* piece = InSlot(slot);
        ASSERT_TRUE(piece) << "slot " << slot << " is empty";
        engine::PointerEventData e;
        e.position = {100, 100};
        e.pointerCurrentRaycast.gameObject = piece->gameObject();
        round->OnPointerDown(e);
        ASSERT_EQ(round->movingContainer.Get(), piece);
        piece->MatchingAtCell(*map, Cell(r, c));
        round->MatchLogic();
        ASSERT_TRUE(piece->isMatch) << "slot " << slot << " does not fit at " << r << "," << c;
        round->OnPointerUp(e);
    }
    int Finished(int mode, DateTime day = DateTime(2026, 3, 10)) {
        return Records().GetDailyModeFinishTimes(day.Year(), day.Month(), day.Day(), mode);
    }
};

static std::string Board(std::vector<std::string> rows) {
    std::string s = "[MapData]\n";
    for (size_t r = 0; r < 9; ++r) s += (r < rows.size() ? rows[r] : "000000000") + "\n";
    return s;
}

TEST_F(ChallengeRound, CollectCountsEachItemOnceAndWinsWhenAllAreTaken) {
    // Items on row 4 and on the crossing of row 4 and column 5; a single block at (4,5)
    // clears both lines at once; the item at the crossing counts once.
    const int level = Level(DataConfig::Id_CollectMode,
                            Board({"000010000", "000010000", "000010000", "111101111", "000010000", "000010000",
                                   "000010000", "000010000", "000010000"}) +
                                "[ContainersData]\nContainer:1\nContainer:1\n[CollectItemLocation]\n(4,1)\n(1,5)\n(9,5)\n(5,5)\n");
    GameChallenge& g = Start(DataConfig::Id_CollectMode, level);
    EXPECT_EQ(g.targetCount(), 4);
    EXPECT_EQ(Cell(3, 0)->gameObject()->tag, BlockMap::kTagCollectItem);
    EXPECT_EQ(daily.started, (std::vector<std::pair<int, int>>{{DataConfig::Id_CollectMode, level}}));
    Place(0, 3, 4);
    EXPECT_EQ(g.progressCount(), 4);
    EXPECT_EQ(Cell(3, 0)->gameObject()->tag, BlockMap::kTagUntagged) << "untagged in the model at once";
    Run(0.1f);
    EXPECT_TRUE(g.IsWin());
    EXPECT_EQ(endings, 1);
}

// Items fly to the counter; the effects say when the last one has landed.
struct Flights : ClassicEffects {
    std::vector<std::function<void()>> arrivals;
    void FlyCollectedItem(engine::Vec3, engine::Vec3, std::function<void()> arrived) override {
        arrivals.push_back(std::move(arrived));
    }
};

TEST_F(ChallengeRound, TheResultWaitsForTheLastItemToReachItsCounterButNotForEver) {
    const std::string text = Board({"111101111"}) + "[ContainersData]\nContainer:1\n[CollectItemLocation]\n(1,1)\n";
    for (bool lands : {true, false}) {
        SCOPED_TRACE(lands ? "lands after 0.8 s" : "never lands");
        Flights flights;
        roundEffects = &flights;
        results.shown.clear();
        endings = 0;
        GameChallenge& g = Start(DataConfig::Id_CollectMode, Level(DataConfig::Id_CollectMode, text));
        engine::GameObject* counter = engine::GameObject::Create("ImgCherry", root);
        g.collectTarget = counter;
        Place(0, 0, 4);
        ASSERT_EQ(flights.arrivals.size(), 1u) << "the item took off";
        EXPECT_EQ(g.progressCount(), 1) << "counted at once";
        Run(0.6f);
        ASSERT_EQ(endings, 1);
        EXPECT_TRUE(g.IsWin());
        EXPECT_TRUE(results.shown.empty()) << "the item is still on its way";
        if (lands) {
            Run(0.2f);
            flights.arrivals.back()();
            Run(2.0f / 60);
            EXPECT_EQ(results.shown.size(), 1u) << "shown once it has landed";
        } else {
            Run(1.0f);
            EXPECT_TRUE(results.shown.empty());
            Run(0.6f);
            EXPECT_EQ(results.shown.size(), 1u) << "shown after the longest wait";
        }
        round->QuitGame();
        round.reset();
        roundEffects = nullptr;
        ClearBoard();
    }
}

TEST_F(ChallengeRound, AnItemOnAnObstacleCountsOnceAcrossTwoClears) {
    // (1,1) is an obstacle of two clears carrying an item; row 1 is cleared twice. The round
    // also needs the item at (2,1), so it goes on after the first clear.
    const int level = Level(DataConfig::Id_CollectMode,
                            Board({"211111100", "100000000"}) +
                                "[ContainersData]\nContainer:2\nContainer:2\nContainer:1\n[CollectItemLocation]\n(1,1)\n(2,1)\n");
    GameChallenge& g = Start(DataConfig::Id_CollectMode, level);
    ASSERT_EQ(g.targetCount(), 2);
    Place(0, 0, 7);  // completes row 1: the obstacle loses a layer, the item is taken
    EXPECT_EQ(g.progressCount(), 1);
    EXPECT_EQ(Cell(0, 0)->clearCount, 1);
    Run(0.5f);
    EXPECT_FALSE(g.EndingStarted());
    // Refill row 1 around the obstacle except one cell, then clear it again.
    for (int c = 1; c < 8; ++c) Fill(0, c);
    Place(2, 0, 8);
    EXPECT_EQ(g.progressCount(), 1) << "the obstacle's item was already counted";
    Run(0.5f);
    EXPECT_FALSE(g.IsWin());
}

TEST_F(ChallengeRound, ClearTargetGrowsByEachBlockAndALineCountsNine) {
    struct Case {
        std::string board;
        int slot, row, column;
        int target, progress;
        bool won;
    };
    const std::string cross = Board({"000010000", "000010000", "000010000", "000010000", "111101111", "000010000",
                                     "000010000", "000010000", "000010000"});
    const Case cases[] = {
        // A row and a column at once: 18 against 16 filled + 1 block.
        {cross, 0, 4, 4, 17, 18, true},
        // Nothing cleared: the target grows by the block only.
        {cross, 0, 0, 0, 17, 0, false},
        // A full 3 x 3 square does not clear in this mode.
        {Board({"110000000", "111000000", "111000000", "000000001"}), 0, 0, 2, 10, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        const int level = Level(DataConfig::Id_ClearMode, c.board + "[ContainersData]\nContainer:1\nContainer:1\n");
        GameChallenge& g = Start(DataConfig::Id_ClearMode, level);
        Place(c.slot, c.row, c.column);
        EXPECT_EQ(g.targetCount(), c.target);
        EXPECT_EQ(g.progressCount(), c.progress);
        Run(0.1f);
        EXPECT_EQ(g.IsWin(), c.won);
        if (!c.won) EXPECT_TRUE(Cell(0, 0)->IsFilled() || c.row == 0);
        round->QuitGame();
        round.reset();
        ClearBoard();
    }
}

TEST_F(ChallengeRound, ScoreWinIsJudgedOnTheTrueScoreOfTheLastDrop) {
    // Row 1 needs one block; the round starts at 490 points; the drop's clear takes it over
    // 500 and leaves nothing that fits.
    const int level = Level(DataConfig::Id_ScoreMode, Board({"111101111"}) + "[ContainersData]\nContainer:1\n");
    GameChallenge& g = Start(DataConfig::Id_ScoreMode, level);
    EXPECT_EQ(g.targetCount(), 500);
    g.gameScore->SetCurrentScore(490);
    Place(0, 0, 4);
    ASSERT_GT(g.GetCurrentScore(), 500);
    // Whatever the shown figure says (the count-up lags a frame), the end check sees the score.
    g.SetProgressCount(490);
    Run(0.05f);
    EXPECT_TRUE(g.IsWin());
    EXPECT_GE(g.progressCount(), 500);
}

TEST_F(ChallengeRound, TheRewardIsPaidWithTheWinAndTheDialogFollowsHalfASecondLater) {
    const int level = Level(DataConfig::Id_ClearMode, Board({"111101111"}) + "[ContainersData]\nContainer:1\n");
    const int refreshBefore = Records().GetProp(int(PropType::refresh));
    GameChallenge& g = Start(DataConfig::Id_ClearMode, level, DateTime(2026, 3, 2));
    Place(0, 0, 4);
    Run(1.0f / 60);
    ASSERT_EQ(endings, 1);
    // Stored and paid in the frame the round ended.
    EXPECT_EQ(Finished(DataConfig::Id_ClearMode, DateTime(2026, 3, 2)), 1);
    EXPECT_GT(Records().GetProp(int(PropType::refresh)), refreshBefore);
    EXPECT_TRUE(results.shown.empty());
    Run(0.3f);
    EXPECT_TRUE(results.shown.empty());
    Run(0.3f);
    ASSERT_EQ(results.shown.size(), 1u);
    EXPECT_TRUE(results.shown[0].win);
    EXPECT_EQ(results.shown[0].reward, g.reward());
    EXPECT_EQ(results.shown[0].reward.type, RewardType::Prop_Refresh);
    EXPECT_EQ(daily.finishedDaily, 1);
    // A past day's win is that day's, and today's task stays open.
    EXPECT_FALSE(Records().GetDailyTaskInfo().finishDailyTask);
    EXPECT_EQ(Finished(DataConfig::Id_ClearMode), 0);
}

TEST_F(ChallengeRound, TodaysWinMarksTheTaskAndASecondWinPaysFewCoins) {
    const int level = Level(DataConfig::Id_ClearMode, Board({"111101111"}) + "[ContainersData]\nContainer:1\n");
    for (int win = 1; win <= 2; ++win) {
        Start(DataConfig::Id_ClearMode, level);
        Place(0, 0, 4);
        Run(1.0f);
        ClearBoard();
    }
    EXPECT_TRUE(Records().GetDailyTaskInfo().finishDailyTask);
    EXPECT_EQ(Finished(DataConfig::Id_ClearMode), 2);
    ASSERT_EQ(results.shown.size(), 2u);
    EXPECT_EQ(results.shown[1].reward.type, RewardType::fewCoins);
}

TEST_F(ChallengeRound, LossesEndTheRoundAndStoreNothing) {
    struct Case {
        const char* name;
        int mode;
        std::string text;
        std::vector<std::array<int, 3>> moves;
    };
    const Case cases[] = {
        // Every dealt piece placed without reaching the target.
        {"pieces used up", DataConfig::Id_ClearMode, Board({"111100000"}) + "[ContainersData]\nContainer:1\n",
         {{0, 5, 5}}},
        // No item on a filled cell: target 0, and the round must still end when nothing fits.
        {"nothing to collect", DataConfig::Id_CollectMode,
         Board({"111100000"}) + "[ContainersData]\nContainer:1\n[CollectItemLocation]\n(9,9)\n", {{0, 5, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int level = Level(c.mode, c.text);
        Start(c.mode, level);
        for (auto [slot, r, col] : c.moves) Place(slot, r, col);
        endings = 0;
        Run(1.0f);
        EXPECT_EQ(endings, 1);
        EXPECT_FALSE(round->IsWin());
        ASSERT_FALSE(results.shown.empty());
        EXPECT_FALSE(results.shown.back().win);
        EXPECT_EQ(results.shown.back().reward, DataReward());
        EXPECT_EQ(Finished(c.mode), 0);
        round->QuitGame();
        round.reset();
        ClearBoard();
    }
    EXPECT_EQ(daily.failedDaily, 2);
}

// The obstacle mode is offered nowhere: with no target it goes on even when nothing fits.
TEST_F(ChallengeRound, TheObstacleModeHasNoTargetAndNeverEnds) {
    const int level = Level(DataConfig::Id_ObstacleMode, Board({"211100000"}) + "[ContainersData]\nContainer:1\n");
    GameChallenge& g = Start(DataConfig::Id_ObstacleMode, level);
    EXPECT_EQ(g.targetCount(), 0);
    Place(0, 5, 5);
    Run(2.0f);
    EXPECT_EQ(g.gameState, GameState::complete) << "nothing left to place";
    EXPECT_EQ(endings, 0);
    EXPECT_TRUE(results.shown.empty());
    EXPECT_EQ(daily.failedDaily, 0);
    EXPECT_EQ(g.progressCount(), 0);
}

TEST_F(ChallengeRound, OnlyTheScoreModeDealsNewTraysAlwaysByPlanTwo) {
    const std::string text = Board({"000000000"}) + "[ContainersData]\nContainer:1\n";
    for (int mode : {DataConfig::Id_ScoreMode, DataConfig::Id_CollectMode}) {
        SCOPED_TRACE(mode);
        Start(mode, Level(mode, text + (mode == DataConfig::Id_CollectMode ? "[CollectItemLocation]\n(1,1)\n" : "")));
        Place(0, 8, 8);
        const size_t left = round->containerManager->GetExistContainers().size();
        if (mode == DataConfig::Id_ScoreMode) EXPECT_EQ(left, 3u) << "a new tray of three";
        else EXPECT_EQ(left, 0u);
        round->QuitGame();
        EXPECT_EQ(round->modeId, -1);
        EXPECT_EQ(round->targetCount(), 0);
        round.reset();
        ClearBoard();
    }
}

TEST_F(ChallengeRound, ProgressTextIsProgressOverTarget) {
    const int level = Level(DataConfig::Id_ClearMode, Board({"111100000"}) + "[ContainersData]\nContainer:1\n");
    GameChallenge& g = Start(DataConfig::Id_ClearMode, level);
    engine::GameObject* label = engine::GameObject::Create("Label", root);
    auto* text = label->AddComponent<engine::Text>();
    g.UpdateProgressText(text);
    EXPECT_EQ(text->text, "0/4");
    g.UpdateProgressText(text, 12);
    EXPECT_EQ(text->text, "12/4");
}

// The shipped levels of a day, played by the solver's moves through the game's own drop.
TEST_F(ChallengeRound, ShippedLevelsAreWonByTheSolversMoves) {
    LevelSolver solver;
    for (int mode : {DataConfig::Id_CollectMode, DataConfig::Id_ClearMode}) {
        int wins = 0;
        for (int levelIndex : {1, 69, 200, 400}) {
            SCOPED_TRACE(std::to_string(mode) + " level " + std::to_string(levelIndex));
            LevelConfigOperator op;
            const DataLevelInfo level = op.LoadLevelText(SetFolder(mode), levelIndex);
            const SolveResult r =
                solver.Solve(level, mode == DataConfig::Id_CollectMode ? LevelSet::collect : LevelSet::clear);
            ASSERT_TRUE(r.winnable);
            GameChallenge& g = Start(mode, levelIndex);
            EXPECT_EQ(g.targetCount(), r.target);
            for (const SolverMove& m : r.sequence) {
                EXPECT_FALSE(g.EndingStarted());
                Place(m.piece, m.row, m.column);
                Run(1.0f / 60);
            }
            Run(1.0f);
            EXPECT_TRUE(g.IsWin());
            EXPECT_EQ(Finished(mode), ++wins);
            ClearBoard();
        }
    }
}
