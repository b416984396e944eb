// The classic game: saving and resuming, the ending, the revive, the new best and the phase gifts.
#include <set>

#include "ui/UISpritePool.h"
#include "ClassicFixture.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "progress/RewardType.h"

namespace {

// Helpers that bring a game to its end by the normal path: the board is prepared, then a real drop
// or a load makes the game itself decide that nothing fits.
class GameSudokuTest : public ClassicFixture {
protected:
    // Init must follow the save, so that the player's records are read again from the store and
    // agree with what a following Start(false) loads.
    static void StoreRecord(const DataLevelSudokuInfo& record) {
        DataSaveHelper::Save("SudokuLevel", record);
        Records().Init();
    }
    // One hole in every row, column and square, and a second one in row 0, column 0 and the
    // first square: a single square at (0, 0) completes nothing, and no 2 by 2 fits anywhere.
    void FillLeavingLonelyHoles() {
        std::vector<Location> holes{{0, 4}, {4, 0}, {1, 1}};
        // Rows 0 to 2 get columns 0, 3, 6, rows 3 to 5 get 1, 4, 7 and rows 6 to 8 get 2, 5, 8, so
        // each column and each square is hit once. After a drop on (0, 0), the extra hole (0, 4)
        // keeps row 0 open, (4, 0) keeps column 0 open and (1, 1) the first square. A completed
        // line would clear and make room again.
        for (int r = 0; r < 9; ++r) holes.emplace_back(r, (r % 3) * 3 + r / 3);
        FillAllBut(holes);
    }
    // A live game whose last drop leaves nothing that fits: state complete.
    void PlayToTheEnd() {
        Start(true);
        ClearBoard();
        FillLeavingLonelyHoles();
        // Dealt after the board is filled, because Deal checks the pieces against the cells as
        // they are. Piece 1 is the single square that still fits; the two pieces with id 10 stay
        // in the tray without a place, which is what ends the game.
        Deal({1, 10, 10});
        Drop(TrayPiece(1), 0, 0);
        ASSERT_EQ(game->gameState, GameState::complete);
    }
    int HistorySize() const { return int(Records().playerInfo.scoreRecords.size()); }
};

TEST_F(GameSudokuTest, NewGameStoresAFreshRecordAndDealsByPlanOne) {
    // An unfinished game with 900 points is stored first, so the comparison with Default() at the
    // end shows that NewGame overwrote it.
    Records().SaveSudokuLevelProgress(GameState::playing, 900, DataMapInfo{});
    Start(true);
    EXPECT_EQ(game->gameState, GameState::start);
    EXPECT_EQ(game->gameMode, GameMode::Classic);
    EXPECT_EQ(game->GetCurrentScore(), 0);
    EXPECT_EQ(Tray().size(), 3u);
    EXPECT_EQ(analytics.starts, 1);
    EXPECT_EQ(Records().playerInfo.startTimes, 1);
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, DataLevelSudokuInfo::Default());
}

TEST_F(GameSudokuTest, LeavingAndContinuingRestoresObstaclesTraySlotsHeldPieceAndScore) {
    Start(true);
    ClearBoard();
    // Three different layer counts, so the test notices a save that keeps only filled or empty for
    // a cell.
    Fill(8, 0, 3);
    Fill(8, 1, 2);
    Fill(6, 5, 1);
    // The held piece has the shape of a tray piece: each must come back to its own place.
    Deal({1, 5, 7}, 5);
    game->gameScore->SetCurrentScore(340);
    Drop(TrayPiece(1), 0, 0);
    ASSERT_EQ(game->gameState, GameState::playing);
    // Read after the drop, so the comparison holds whatever points the move adds to the 340.
    const int score = game->GetCurrentScore();
    const DataMapInfo before = LevelManager::Instance().SaveMapData(*map, Tray());
    game->SaveGame();  // the game is left

    Restart();
    // Restart renews the store and the records but does not rebuild the board, so the cells are
    // emptied here. What they show after Start(false) then comes from the saved game.
    ClearBoard();
    Start(false);
    EXPECT_EQ(game->gameState, GameState::start);
    EXPECT_EQ(game->GetCurrentScore(), score);
    EXPECT_EQ(game->progressCount(), score);
    EXPECT_EQ(Cell(8, 0)->clearCount, 3);
    EXPECT_EQ(Cell(8, 1)->clearCount, 2);
    EXPECT_EQ(Cell(6, 5)->clearCount, 1);
    EXPECT_EQ(Cell(0, 0)->clearCount, 1);
    EXPECT_EQ(Cell(0, 0)->blockState, BlockState::filled);
    // Piece 1 was dropped, so its slot 0 stays empty and the others do not move up. SlotIds skips
    // the held piece, so the 5 seen here is the tray's own.
    EXPECT_EQ(SlotIds(), (std::vector<int32_t>{0, 5, 7}));
    ASSERT_NE(HeldPiece(), nullptr);
    EXPECT_EQ(HeldPiece()->id, 5);
    EXPECT_FALSE(slot->GetEmpty());
    EXPECT_EQ(LevelManager::Instance().SaveMapData(*map, Tray()), before);

    // Left again before any move: still the same game, still offered for continuing.
    game->SaveGame();
    auto stored = Stored();
    ASSERT_TRUE(stored);
    // The resumed game is in state start until its first move, yet it must be stored as playing. A
    // stored start means a game without a move, which is not offered for continuing.
    EXPECT_EQ(stored->gameState, GameState::playing);
    EXPECT_EQ(stored->score, score);
    EXPECT_EQ(stored->mapInfo, before);
}

// The counterpart of the resumed game above: here no move was ever made, so the stored state stays
// start.
TEST_F(GameSudokuTest, AFreshGameLeftBeforeItsFirstMoveIsNotOfferedAgain) {
    Start(true);
    game->SaveGame();
    EXPECT_EQ(Stored()->gameState, GameState::start);
}

TEST_F(GameSudokuTest, OlderSavedFormIsRead) {
    // This form lists only the occupied cells, as row, then column, then layer count:
    // "4":{"3":1,"4":3} gives (4, 3) one layer and (4, 4) three. The tray place is given by the
    // location's name, so SpawnLocation2 must lead to slot 2.
    engine::Prefs().SetString("SudokuLevel", R"({"gameState":2,"score":77,"containerWeightList":null,
        "mapInfo":{"containerLocationsName":["SpawnLocation2"],"mapData":{"0":{"0":2},"4":{"3":1,"4":3}},
        "containersId":[10],"extraContainerId":-1},"hasRevived":false,"hasBreakingRecord":true,"gameMode":0})");
    Records().Init();
    Fill(7, 7);  // left over from another round
    Start(false);
    EXPECT_EQ(game->GetCurrentScore(), 77);
    EXPECT_TRUE(game->hasNewRecord);
    EXPECT_EQ(Cell(0, 0)->clearCount, 2);
    EXPECT_EQ(Cell(4, 3)->clearCount, 1);
    EXPECT_EQ(Cell(4, 4)->clearCount, 3);
    // The saved text does not mention (7, 7), so loading has to empty the cells it does not name
    // as well as set those it does.
    EXPECT_EQ(Cell(7, 7)->blockState, BlockState::unfilled);
    EXPECT_EQ(SlotIds(), (std::vector<int32_t>{0, 0, 10}));
}

TEST_F(GameSudokuTest, MissingOrFinishedSavedGameStartsANewOne) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
    } cases[] = {
        {"no record", [] { engine::Prefs().DeleteKey("SudokuLevel"); }},
        {"broken text", [] { engine::Prefs().SetString("SudokuLevel", "{\"gameState\":2,\"score\":"); }},
        {"finished", [] {
             DataLevelSudokuInfo done;
             done.gameState = GameState::complete;
             // A score other than 0, so that resuming the finished game by mistake would fail the
             // score check below.
             done.score = 500;
             DataSaveHelper::Save("SudokuLevel", done);
         }},
    };
    // The cases share one fixture; Start quits the previous case's game before it makes the next
    // one.
    for (const Case& c : cases) {
        c.prepare();
        Start(false);
        EXPECT_EQ(game->gameState, GameState::start) << c.name;
        EXPECT_EQ(game->GetCurrentScore(), 0) << c.name;
        EXPECT_EQ(Tray().size(), 3u) << c.name;
    }
    // The broken text was kept aside, not thrown away.
    bool keptAside = false;
    // rfind with position 0 matches only at the start of the key, so this looks for the prefix,
    // whatever follows it.
    for (const std::string& key : engine::Prefs().Keys()) keptAside |= key.rfind("SudokuLevel.unreadable.", 0) == 0;
    EXPECT_TRUE(keptAside);
}

TEST_F(GameSudokuTest, SavedBoardWhereNothingFitsEndsAtLoadAndRunsTheEndingOnce) {
    DataLevelSudokuInfo record;
    record.gameState = GameState::playing;
    record.score = 420;
    record.mapInfo.mapMatrix = DataMapInfo::Matrix(9, std::vector<int32_t>(9, 1));
    // The two holes do not touch, so there is room for single squares only and neither of the two
    // saved pieces fits. The game must find this out while loading, without a drop.
    record.mapInfo.mapMatrix[0][0] = record.mapInfo.mapMatrix[4][4] = 0;
    record.mapInfo.containersId = {10, 9};
    record.mapInfo.containerLocIds = {0, 1};
    StoreRecord(record);

    Start(false);
    EXPECT_EQ(game->gameState, GameState::complete);
    EXPECT_TRUE(game->CheckGameOver());
    // 180 frames: the over check starts the ending on an early one, and the rest outlast the 2.5 s
    // wait before the result screen.
    RunSeconds(3.0f);
    EXPECT_EQ(endingsStarted, 1);
    ASSERT_EQ(screens.wins.size(), 1u);
    EXPECT_EQ(Stored()->gameState, GameState::complete);
    EXPECT_EQ(Records().playerInfo.scoreRecords, (std::vector<int>{420}));
    EXPECT_EQ(Records().GetPlayerBestScore(), 420);
}

TEST_F(GameSudokuTest, EndingStartsOnceAlsoWhenSavedInTheBackgroundDuringTheLastEffects) {
    PlayToTheEnd();
    effects.playing = true;  // the last effects still run
    RunSeconds(1.0f);
    EXPECT_EQ(endingsStarted, 0);
    game->SaveGame();  // the player sends the game to the background
    EXPECT_EQ(Stored()->gameState, GameState::complete);
    // Saving a completed game must not count as its ending. If it did, the over check would find
    // nothing to do after the effects and the result screen would never come.
    EXPECT_TRUE(game->CheckGameOver());

    effects.playing = false;
    RunSeconds(0.1f);
    EXPECT_EQ(endingsStarted, 1);
    EXPECT_EQ(effects.noSpace, 1);
    // Once the ending has started, the game no longer reports itself as over; this is what keeps a
    // second check from starting another ending.
    EXPECT_FALSE(game->CheckGameOver());
    EXPECT_TRUE(screens.wins.empty()) << "the result screen waits 2.5 s";
    // A second check hanging on the frame (a screen that re-armed too early) starts nothing.
    ArmOverCheck();
    RunSeconds(3.0f);
    EXPECT_EQ(endingsStarted, 1);
    ASSERT_EQ(screens.wins.size(), 1u);
    EXPECT_EQ(screens.wins[0].trophy, -1);
    EXPECT_FALSE(screens.wins[0].newRecord);
    EXPECT_EQ(HistorySize(), 1);
    EXPECT_EQ(Records().dailyTaskInfo.sudokuFinishTimes, 1);
}

TEST_F(GameSudokuTest, EndingAsksForARatingBeforeTheResultScreenWhenDue) {
    Records().SavePlayerBestScore(0);
    PlayToTheEnd();
    // Set after the last drop but before any frame runs, so the ending, which starts inside
    // RunSeconds, works with 2600.
    game->gameScore->SetCurrentScore(2600);
    rating.rateDue = true;
    RunSeconds(3.0f);
    // A fatal check, because calling the callback below while it is still empty would throw.
    ASSERT_EQ(screens.rateAsked, 1);
    EXPECT_TRUE(screens.wins.empty());
    // The result screen stays away until the player answers; the answer is passed on to the rating
    // service and then opens the screen.
    screens.rateCallback(4);
    EXPECT_EQ(rating.rated, (std::vector<int>{4}));
    ASSERT_EQ(screens.wins.size(), 1u);
    EXPECT_EQ(screens.wins[0].trophy, 3) << "a best of 2600 reaches rank 3";

    game->FinishClassicLevel();
    EXPECT_EQ(analytics.finished, (std::vector<int>{2600}));
    EXPECT_EQ(analytics.bestRecords, (std::vector<int>{2600}));
}

TEST_F(GameSudokuTest, ReviveClearsTheBandSavesOnlyTheGameAndALaterEndingSavesAgain) {
    PlayToTheEnd();
    // The new tray sets the height of the band that the revive clears.
    Deal({9, 10});  // the tallest piece is 5 rows high
    ASSERT_EQ(game->gameState, GameState::complete);
    RunSeconds(3.0f);
    ASSERT_EQ(screens.wins.size(), 1u);
    ASSERT_EQ(HistorySize(), 1);
    const int best = Records().GetPlayerBestScore();
    // A copy of the board as the ending stored it, to show later that the revive wrote a different
    // one.
    const DataMapInfo deadBoard = Stored()->mapInfo;

    game->Revive();
    ArmOverCheck();  // the game screen re-arms its check
    EXPECT_EQ(game->gameState, GameState::playing);
    EXPECT_FALSE(game->CheckGameOver());
    // Read before any frame runs: the revived state is stored at once, so leaving during the
    // clearing effect does not lose it. The cleared board is checked after the 0.7 s below.
    auto stored = Stored();
    EXPECT_EQ(stored->gameState, GameState::playing);
    EXPECT_TRUE(stored->hasRevived);
    RunSeconds(0.7f);

    // The saved game is the board after the band clear: rows n to n + 4 empty, n in 1..3.
    stored = Stored();
    EXPECT_EQ(stored->mapInfo, LevelManager::Instance().SaveMapData(*map, Tray()));
    EXPECT_NE(stored->mapInfo.mapMatrix, deadBoard.mapMatrix);
    std::vector<int> emptyRows;
    for (int r = 0; r < 9; ++r)
        if (std::all_of(stored->mapInfo.mapMatrix[r].begin(), stored->mapInfo.mapMatrix[r].end(),
                        [](int v) { return v == 0; }))
            emptyRows.push_back(r);
    // Before the revive no row had more than two holes, so all the empty rows come from the band.
    // Five rows whose first and last are 4 apart must be adjacent, for example rows 2 to 6.
    ASSERT_EQ(emptyRows.size(), 5u);
    EXPECT_GE(emptyRows.front(), 1);
    EXPECT_LE(emptyRows.front(), 3);
    EXPECT_EQ(emptyRows.back() - emptyRows.front(), 4);
    // Only an ending writes the history, the best and the finish counter.
    EXPECT_EQ(HistorySize(), 1);
    EXPECT_EQ(Records().GetPlayerBestScore(), best);
    EXPECT_EQ(Records().dailyTaskInfo.sudokuFinishTimes, 1);
    EXPECT_EQ(game->gameState, GameState::playing);

    // The game ends again.
    FillAllBut({});
    // The cells were filled directly, without a drop, so NextRound is called to make the game
    // judge the board again.
    game->NextRound();
    ASSERT_EQ(game->gameState, GameState::complete);
    RunSeconds(3.0f);
    EXPECT_EQ(screens.wins.size(), 2u);
    stored = Stored();
    EXPECT_EQ(stored->gameState, GameState::complete);
    EXPECT_TRUE(stored->hasRevived);
    EXPECT_EQ(HistorySize(), 2);
}

TEST_F(GameSudokuTest, ReviveThatLeavesNothingFittingEndsTheGameAgain) {
    PlayToTheEnd();
    RunSeconds(3.0f);
    // Obstacles of three layers keep a layer after the band clear: still nothing fits.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) Fill(r, c, 3);
    game->Revive();
    ArmOverCheck();
    RunSeconds(0.7f);
    // The check was armed again while the game was still playing; it therefore sees this second
    // end and starts the ending for it.
    EXPECT_EQ(game->gameState, GameState::complete);
    RunSeconds(3.0f);
    EXPECT_EQ(screens.wins.size(), 2u);
}

TEST_F(GameSudokuTest, NewBestIsAnnouncedAtMostOnceAndNeverBelow100) {
    // shown and expected run in parallel: entry i says whether the i-th score is announced. In the
    // first case 60 and 99 beat the old best of 0 but lie below 100, 150 is announced, and 200 and
    // 260 belong to the same record. In the second, 500 only equals the best.
    struct Case {
        const char* name;
        int oldBest;
        bool brokenBefore;  // the saved game had already broken the record
        std::vector<int> shown;
        std::vector<bool> expected;
    } cases[] = {
        {"first best below 100 then above", 0, false, {60, 99, 150, 200, 260}, {false, false, true, false, false}},
        {"score under the best", 500, false, {300, 450, 500}, {false, false, false}},
        {"just above the best", 500, false, {501, 502}, {true, false}},
        {"resumed game that had broken it", 100, true, {150, 250}, {false, false}},
    };
    for (const Case& c : cases) {
        // This has to be able to lower the best too: the third case leaves 502 behind and the
        // fourth starts from 100.
        Records().SavePlayerBestScore(c.oldBest);
        Start(true);
        game->SetHasNewRecord(c.brokenBefore);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            game->SetProgressCount(c.shown[i]);
            const bool announced = game->IsBreakedRecord();
            EXPECT_EQ(announced, c.expected[i]) << c.name << ", shown " << c.shown[i];
            if (announced) game->PlayNewBestAnim(root);
        }
        // The best follows the score even when nothing is announced: the resumed game is silent
        // and still ends with a best of 250. The scores in each case rise, so the last is the
        // highest.
        EXPECT_EQ(Records().GetPlayerBestScore(), std::max(c.oldBest, c.shown.back())) << c.name;
    }
}

TEST_F(GameSudokuTest, NewBestNotesTheRecordAndTheResultScreenShowsIt) {
    Records().SavePlayerBestScore(120);
    PlayToTheEnd();
    game->gameScore->SetCurrentScore(130);
    game->SetProgressCount(130);
    ASSERT_TRUE(game->IsBreakedRecord());
    // The effect follows later; a further rise in between is the same moment.
    game->SetProgressCount(140);
    EXPECT_FALSE(game->IsBreakedRecord());
    game->PlayNewBestAnim(root);
    EXPECT_TRUE(game->hasNewRecord);
    // The flag is stored with the effect, before the game ends, so a resumed game does not
    // announce the same record twice.
    EXPECT_TRUE(Stored()->hasBreakingRecord);
    RunSeconds(3.0f);
    ASSERT_EQ(screens.wins.size(), 1u);
    EXPECT_TRUE(screens.wins[0].newRecord);
}

TEST_F(GameSudokuTest, PhaseGiftIsShownOnlyWhenOneIsHandedOut) {
    // The real icons, larger at their natural size than the place they are shown in.
    if (UISpritePool::Instance().allSpritesList.empty()) UISpritePool::Instance().LoadAllSprite();
    RewardManager& rewards = RewardManager::Instance();
    // RewardManager is one shared instance that outlives the test, so its table and phase are kept
    // here and put back at the end.
    const auto table = rewards.rewardConfig;
    const int phase = rewards.currentRewardPhase;
    PhaseRewardConfig gives{0, 100, {}};
    gives.rewards.Add("coin", 30);
    gives.rewards.Add("prop", 2);
    PhaseRewardConfig empty{0, 100, {}};
    struct Case {
        const char* name;
        PhaseRewardConfig config;
        int target;
        bool gift;
    } cases[] = {
        {"target not reached", gives, 99, false},
        {"gift", gives, 150, true},
        {"phase with nothing to give", empty, 150, false},
    };
    for (const Case& c : cases) {
        rewards.rewardConfig.Clear();
        rewards.rewardConfig.Add(1, c.config);
        rewards.rewardConfig.Add(2, PhaseRewardConfig{100000, 500, gives.rewards});
        rewards.currentRewardPhase = 1;
        Start(true);
        // Brings the target score to 0 before the case's own value is added, because earlier cases
        // leave some behind: the gift case ends with 150 - 100 = 50.
        Records().MinusTargetScore(Records().GetTargetScore());
        Records().AddUpTargetScore(c.target);
        const int coins = Records().GetPlayerCoins(), rotate = Records().GetProp(1), refresh = Records().GetProp(2);
        engine::GameObject* box = engine::GameObject::Create("Gift", root);
        auto* icon = box->AddComponent<engine::Image>();
        box->transform().sizeDelta = {40, 36};
        auto* count = engine::GameObject::Create("Count", box)->AddComponent<engine::Text>();
        // A marker text: if it is still there afterwards, no gift was written to the label.
        count->text = "unchanged";
        EXPECT_EQ(game->CanGetPhaseReward(), c.target >= 100) << c.name;
        // Differs from the line above in the last case: 150 reaches the target of 100, but the
        // phase has nothing to give, so no gift is shown and the score is not spent.
        EXPECT_EQ(game->PlayGetRewardAnim(icon, count), c.gift) << c.name;
        // The gift may be either reward, and a prop may be of either kind, so the three gains are
        // added up: 30 for coins or 2 for props. Handing out both would give 32 and fail.
        const int gained = (Records().GetPlayerCoins() - coins) + (Records().GetProp(1) - rotate) +
                           (Records().GetProp(2) - refresh);
        if (c.gift) {
            EXPECT_TRUE(count->text == "+30" || count->text == "+2") << count->text;
            EXPECT_EQ(gained, count->text == "+30" ? 30 : 2);
            EXPECT_EQ(Records().GetTargetScore(), c.target - 100);
            // The icon shows in its own place, whatever the sprite's natural size.
            EXPECT_TRUE(icon->sprite);
            EXPECT_EQ(box->transform().sizeDelta, (engine::Vec2{40, 36}));
            EXPECT_TRUE(icon->preserveAspect);
        } else {
            EXPECT_EQ(count->text, "unchanged") << c.name;
            EXPECT_EQ(gained, 0) << c.name;
            EXPECT_EQ(Records().GetTargetScore(), c.target) << c.name;
        }
        EXPECT_EQ(rewards.currentRewardPhase, 1) << c.name;
    }
    rewards.rewardConfig = table;
    rewards.currentRewardPhase = phase;
}

TEST_F(GameSudokuTest, ProgressBarFollowsTheTargetScore) {
    Start(true);
    const int target = RewardManager::Instance().rewardConfig.Find(RewardManager::Instance().currentRewardPhase)->target;
    Records().AddUpTargetScore(target / 2);
    engine::GameObject* bar = engine::GameObject::Create("Bar", root);
    bar->transform().sizeDelta = {0, 20};
    game->UpdateProgressBar(bar, 400, true);
    // The expected value repeats the whole-number half used above, so an odd target does not upset
    // it: with a target of 101 the half is 50 and the width about 198.
    EXPECT_NEAR(bar->transform().sizeDelta.x, 400.0f * float(target / 2) / float(target), 0.01f);
    // The target score is now about one and a half times the target, so the full width of 400
    // expected below also shows that the bar stops at its end.
    Records().AddUpTargetScore(target);
    game->UpdateProgressBar(bar, 400, false);
    EXPECT_LT(bar->transform().sizeDelta.x, 399.0f) << "tweened, not at once";
    // 24 frames, enough for the tween to finish; without them the width would still be on its way.
    RunSeconds(0.4f);
    EXPECT_NEAR(bar->transform().sizeDelta.x, 400.0f, 0.01f);
    EXPECT_EQ(bar->transform().sizeDelta.y, 20.0f);
}

}  // namespace
