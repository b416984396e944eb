// The player records: first start, write-through, scores, coins, props, rewards, trophies.
#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <functional>

#include "platform/engine/Log.h"
#include "progress/DataGameSettingSaver.h"
#include "progress/DataSaveHelper.h"
#include "progress/PlayerManager.h"
#include "services/Counter.h"
#include "StoreFixture.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;

// The records a manager writes on its first start. GameSetting is not among them because
// DataGameSettingSaver writes it.
const std::vector<std::string> kRecordKeys = {
    "DailyLevelsRecord", "DailyTaskInfo", "GuidenceInfo", "PhaseRewardInfo", "PlayerInfo", "PlayerRank",
    "PlayerScoreRecord", "Prefs_JigsawLevel", "Prefs_MonthlyChallengeRecord", "PropInfo", "SudokuLevel"};

class PlayerManagerTest : public StoreFixture {
protected:
    // A manager as a new run of the game makes it: the store read again from its file.
    PlayerManager& Restart() {
        ReopenStore();
        manager = std::make_unique<PlayerManager>();
        manager->Init();
        return *manager;
    }
    std::unique_ptr<PlayerManager> manager;
};

TEST_F(PlayerManagerTest, FirstStartWritesExactlyTheRecordsWithNewPlayerValues) {
    PlayerManager& pm = Restart();
    DataGameSettingSaver settings;
    // Reopening drops what was held in memory, so the keys counted below are those that reached
    // the file.
    ReopenStore();
    std::vector<std::string> expected = kRecordKeys;
    expected.push_back("GameSetting");
    std::sort(expected.begin(), expected.end());
    // An exact comparison, so an unexpected extra key fails the test just as a missing one does.
    // The expected list is sorted above because order matters here.
    EXPECT_EQ(Store().Keys(), expected);

    auto info = DataSaveHelper::Load<DataPlayerInfo>("PlayerInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->coins, 150);
    EXPECT_EQ(info->mTrophyToScoreRank, 0);
    EXPECT_EQ(DataSaveHelper::Load<DataPlayerProps>("PropInfo"), (DataPlayerProps{5, 5}));
    EXPECT_EQ(DataSaveHelper::Load<DataPlayerRank>("PlayerRank")->rank, 1);
    EXPECT_EQ(DataSaveHelper::Load<DataPlayerRewardInfo>("PhaseRewardInfo"), (DataPlayerRewardInfo{1, 0, 0}));
    EXPECT_TRUE(DataSaveHelper::Load<DataGuidenceInfo>("GuidenceInfo")->greenHands);
    EXPECT_EQ(DataSaveHelper::Load<DataJigsawLevel>("Prefs_JigsawLevel")->currentLevel, 1);
    EXPECT_EQ(DataSaveHelper::Load<DataPlayerScoreRecord>("PlayerScoreRecord")->logicDate, DateTime(2026, 3, 10));
    auto task = DataSaveHelper::Load<DataDailyTaskInfo>("DailyTaskInfo");
    EXPECT_EQ(task->today, 10);
    EXPECT_EQ(task->taskDate, DateTime(2026, 3, 10));
    // The offset has no single right value for a new player, so its range of 0 to 20 is checked.
    EXPECT_GE(pm.GetLevelIndexOffset(), 0);
    EXPECT_LE(pm.GetLevelIndexOffset(), 20);
    // The index in this list is the trophy rank and the value is the best score it needs, which
    // gives ranks 0 to 8.
    EXPECT_EQ(pm.mTrophyRankScoreList, (std::vector<int>{0, 500, 1000, 2500, 4000, 6000, 8000, 10000, 12000}));
}

TEST_F(PlayerManagerTest, ARestartLoadsWhatWasWritten) {
    PlayerManager& first = Restart();
    first.AddPlayerCoins(25);
    first.AddProp(1, 2);
    first.AddScoreRecord(300);
    // Since the offset may differ between new players, the later run has to repeat this very
    // number and not choose another.
    const int offset = first.GetLevelIndexOffset();
    PlayerManager& second = Restart();
    // No explicit save was called. The adders write by themselves: 150 + 25 = 175 coins and 5 + 2
    // = 7 rotates.
    EXPECT_EQ(second.GetPlayerCoins(), 175);
    EXPECT_EQ(second.GetProp(1), 7);
    EXPECT_EQ(second.playerInfo.scoreRecords, std::vector<int>{300});
    EXPECT_EQ(second.GetLevelIndexOffset(), offset);
}

TEST_F(PlayerManagerTest, NothingIsWrittenBeforeInit) {
    LogCapture log;
    // Without Init the manager holds no loaded records. Writing from it could replace a player's
    // stored data, so changes and even an explicit Save must leave the store empty and log an
    // error.
    PlayerManager early;
    early.AddPlayerCoins(10);
    early.SetProp(1, 9);
    early.Save();
    EXPECT_TRUE(Store().Keys().empty());
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "before the records are loaded"));
}

TEST_F(PlayerManagerTest, FirstPlayEndsWithTheFirstClassicGame) {
    PlayerManager& pm = Restart();
    EXPECT_TRUE(pm.IsFirstPlay());
    // Starting a classic game ends the first play, while the guide flag stays until
    // FinishGuidence. The two are separate states.
    pm.AddSudokuLevelPlayTimes();
    EXPECT_FALSE(pm.IsFirstPlay());
    EXPECT_TRUE(pm.guidenceInfo.greenHands);  // the guide has not been closed yet
    pm.FinishGuidence();
    EXPECT_FALSE(Restart().guidenceInfo.greenHands);
}

TEST_F(PlayerManagerTest, SaveScoreRaisesBestsAndTellsANewBest) {
    PlayerManager& pm = Restart();
    pm.SavePlayerBestScore(100);
    // The result tells whether the score beats the best so far: 120 over 100 does, the later 100
    // under 120 does not and leaves all bests alone.
    EXPECT_TRUE(pm.SaveScore(120));
    EXPECT_EQ(pm.GetPlayerBestScore(), 120);
    EXPECT_FALSE(pm.SaveScore(100));
    PlayerManager& again = Restart();
    EXPECT_EQ(again.GetPlayerBestScore(), 120);
    const auto& record = again.GetPalyerRecord();
    EXPECT_EQ(record.bestScoreToday, 120);
    EXPECT_EQ(record.bestScoreThisWeek, 120);
    EXPECT_EQ(record.bestScoreThisMonth, 120);
    EXPECT_EQ(record.bestScoreThisYear, 120);
}

TEST_F(PlayerManagerTest, TenScoreHistory) {
    PlayerManager& pm = Restart();
    EXPECT_EQ(pm.GetAvgScore(), 0);
    EXPECT_FALSE(pm.HasTenRecords());
    // Scores go in from 10 down to 1, and before each one the history must still report fewer than
    // ten.
    for (int s = 10; s >= 1; --s) {
        EXPECT_FALSE(pm.HasTenRecords()) << "with " << 10 - s << " scores";
        pm.AddScoreRecord(s);
    }
    EXPECT_TRUE(pm.HasTenRecords());
    pm.AddScoreRecord(0);  // drops the lowest (1), even though 0 is lower still
    // The list comes back ascending from 2 to 10 although it was filled in falling order, with the
    // new 0 at the end. The newcomer is added after the lowest is dropped, so it is not itself a
    // candidate.
    EXPECT_EQ(Restart().playerInfo.scoreRecords, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
    // Set directly, because AddScoreRecord would raise the negative scores further down to 0.
    manager->playerInfo.scoreRecords = {7, 8};
    // 15 / 2 is 7.5, cut to 7.
    EXPECT_EQ(manager->GetAvgScore(), 7);
    manager->playerInfo.scoreRecords = {-3, -4};
    EXPECT_EQ(manager->GetAvgScore(), -3);  // rounded toward zero
}

TEST_F(PlayerManagerTest, TrophyRankIsSettledFromTheBestScoreOnce) {
    // 2600 lies between 2500 and 4000 and gives rank 3. 499 stays at 0 while 500 exactly reaches
    // 1, and scores above 12000 stay at rank 8. In the last case a stored rank of 5 is kept,
    // though 2600 alone would give 3.
    struct Case {
        int best, storedRank, expectedRank;
    } cases[] = {{2600, 0, 3}, {0, 0, 0}, {499, 0, 0}, {500, 0, 1}, {12000, 0, 8}, {99999, 0, 8}, {2600, 5, 5}};
    for (const auto& c : cases) {
        ClearStore();
        DataPlayerInfo info = DataPlayerInfo::Default();
        info.bestScoreEver = c.best;
        info.mTrophyToScoreRank = c.storedRank;
        // The record is placed in the store before the manager exists, so the start finds it as an
        // earlier run's data.
        DataSaveHelper::Save("PlayerInfo", info);
        Restart();
        // Read from the store, so the rank must have been saved by the start and not merely worked
        // out in memory.
        EXPECT_EQ(DataSaveHelper::Load<DataPlayerInfo>("PlayerInfo")->mTrophyToScoreRank, c.expectedRank)
            << "best " << c.best << ", stored rank " << c.storedRank;
    }
    // The picture numbers start at 001, one above the rank.
    EXPECT_EQ(manager->GetRankTrophyName(0), "1x-trophy_001");
    EXPECT_EQ(manager->GetRankTrophyName(8), "1x-trophy_009");
}

TEST_F(PlayerManagerTest, CoinsNeverGoBelowZero) {
    PlayerManager& pm = Restart();
    pm.UsePlayerCoins(40);
    EXPECT_EQ(pm.GetPlayerCoins(), 110);
    // Spending 500 with 110 in hand takes what is there and stops at 0.
    pm.UsePlayerCoins(500);
    EXPECT_EQ(Restart().GetPlayerCoins(), 0);
    // A negative balance in the store is damage: refused on load like any bad member, it
    // reads as a new player's coins while the other members keep their values.
    DataPlayerInfo info = manager->playerInfo;
    info.coins = -20;
    info.bestScoreEver = 777;
    // Saving lets the negative value through; it is the load in the next start that refuses it.
    DataSaveHelper::Save("PlayerInfo", info);
    PlayerManager& pm2 = Restart();
    EXPECT_EQ(pm2.GetPlayerCoins(), DataPlayerInfo::kNewPlayerCoins);
    EXPECT_EQ(pm2.GetPlayerBestScore(), 777);
}

// Counters near the top of their range (a hand-edited store) saturate instead of wrapping.
TEST_F(PlayerManagerTest, CountersSaturateAtTheirCap) {
    PlayerManager& pm = Restart();
    // The cap lies below INT_MAX, so the steps can pass INT_MAX as a value beyond it and INT_MIN
    // as the extreme whose negation does not fit an int.
    const int top = counter::kMax;
    // The steps run in order on one manager and build on each other: the coins raised to the cap
    // in the first are what the second takes down to 0. The phase total is given 1000 as last
    // phase, far from the current one, so that points are still collected.
    struct Step {
        const char* what;
        std::function<void()> run;
        std::function<int()> read;
        int expected;
    } steps[] = {
        {"coins at the cap, then a reward", [&] { pm.AddPlayerCoins(top); pm.AddPlayerCoins(20); }, [&] { return pm.GetPlayerCoins(); }, top},
        {"coins taken past zero", [&] { pm.UsePlayerCoins(top); pm.UsePlayerCoins(INT_MAX); }, [&] { return pm.GetPlayerCoins(); }, 0},
        {"a negative reward of coins", [&] { pm.AddPlayerCoins(INT_MIN); }, [&] { return pm.GetPlayerCoins(); }, 0},
        {"prop stock at the cap", [&] { pm.SetProp(1, INT_MAX); pm.AddProp(1, 5); }, [&] { return pm.GetProp(1); }, top},
        {"prop used past zero", [&] { pm.UseProp(2, INT_MIN); pm.UseProp(2, INT_MAX); }, [&] { return pm.GetProp(2); }, 0},
        {"start count", [&] { pm.playerInfo.startTimes = top; pm.AddSudokuLevelPlayTimes(); }, [&] { return pm.playerInfo.startTimes; }, top},
        {"phase total", [&] { pm.AddUpTotoalScore(top, 1000); pm.AddUpTotoalScore(top, 1000); }, [&] { return pm.GetRewardScoreInToal(); }, top},
        {"target score", [&] { pm.AddUpTargetScore(INT_MAX); pm.AddUpTargetScore(1); }, [&] { return pm.GetTargetScore(); }, top},
        {"target score taken past zero", [&] { pm.MinusTargetScore(INT_MIN); pm.MinusTargetScore(INT_MAX); }, [&] { return pm.GetTargetScore(); }, 0},
        {"finish count", [&] { pm.dailyTaskInfo.sudokuFinishTimes = top; pm.AddUpDailyFinishTimes(); }, [&] { return pm.dailyTaskInfo.sudokuFinishTimes; }, top},
        {"best score", [&] { pm.SavePlayerBestScore(INT_MAX); }, [&] { return pm.GetPlayerBestScore(); }, top},
        {"saved game score", [&] { pm.SaveSudokuLevelProgress(GameState::playing, -40, DataMapInfo{}); }, [&] { return pm.sudokuLevelInfo.score; }, 0},
        {"score history", [&] { pm.AddScoreRecord(-5); }, [&] { return pm.playerInfo.scoreRecords.back(); }, 0},
    };
    for (const auto& s : steps) {
        s.run();
        EXPECT_EQ(s.read(), s.expected) << s.what;
    }
    // Everything written reads back on the next start: no value was refused as damage.
    engine::LogCapture log;
    // The cap used when counting and the range accepted when loading must agree. If the load
    // refused the cap itself, a saturated counter would fall back to its starting value here.
    PlayerManager& again = Restart();
    EXPECT_FALSE(log.ContainsAt(engine::LogLevel::Error, "bad members")) << "a saturated counter was refused";
    EXPECT_EQ(again.GetProp(1), top);
    EXPECT_EQ(again.GetRewardScoreInToal(), top);
    EXPECT_EQ(again.GetPlayerBestScore(), top);
}

TEST_F(PlayerManagerTest, PropStocks) {
    PlayerManager& pm = Restart();
    // Each step starts from the stocks the one before left. Rotates go 5 - 2 = 3; refreshes go
    // from 5 to 0 when 9 are asked for, then up to 3. A negative count is stored as 0, and type 7
    // changes neither stock.
    struct Step {
        const char* what;
        std::function<void()> run;
        int rotate, refresh;
    } steps[] = {
        {"use two rotates", [&] { pm.UseProp(1, 2); }, 3, 5},
        {"use more refreshes than held", [&] { pm.UseProp(2, 9); }, 3, 0},
        {"add three refreshes", [&] { pm.AddProp(2, 3); }, 3, 3},
        {"a negative count", [&] { pm.SetProp(1, -4); }, 0, 3},
        {"another type", [&] { pm.SetProp(7, 50); }, 0, 3},
    };
    for (const auto& s : steps) {
        s.run();
        // Reading the store after every step shows that each change is written at once.
        auto stored = DataSaveHelper::Load<DataPlayerProps>("PropInfo");
        EXPECT_EQ(stored, (DataPlayerProps{s.rotate, s.refresh})) << s.what;
    }
    // Types 0 and 3 lie on either side of the two known ones and report an empty stock.
    EXPECT_EQ(pm.GetProp(0), 0);
    EXPECT_EQ(pm.GetProp(3), 0);
    // Using exactly what is held is allowed; one more is not.
    EXPECT_TRUE(pm.CanUseProp(2, 3));
    EXPECT_FALSE(pm.CanUseProp(2, 4));
}

TEST_F(PlayerManagerTest, RewardsByTheirCode) {
    // Codes 9998 to 10000 pay coins, 150 + 7 = 157. Code 10101 adds to the rotates and 10102 to
    // the refreshes, 5 + 7 = 12. Codes 10010 and 10100 change none of the three.
    struct Case {
        int type;
        int coins, rotate, refresh;
    } cases[] = {{9998, 157, 5, 5}, {9999, 157, 5, 5}, {10000, 157, 5, 5}, {10010, 150, 5, 5},
                 {10100, 150, 5, 5}, {10101, 150, 12, 5}, {10102, 150, 5, 12}};
    for (const auto& c : cases) {
        ClearStore();
        PlayerManager& pm = Restart();
        // The flag is true for even codes and false for odd ones, so both values occur; the
        // expected amounts do not depend on it.
        pm.AddReward(DataReward(c.type, 7), c.type % 2 == 0);
        PlayerManager& after = Restart();
        EXPECT_EQ(after.GetPlayerCoins(), c.coins) << c.type;
        EXPECT_EQ(after.GetProp(1), c.rotate) << c.type;
        EXPECT_EQ(after.GetProp(2), c.refresh) << c.type;
    }
}

TEST_F(PlayerManagerTest, PhaseRewardProgress) {
    PlayerManager& pm = Restart();
    // The second argument is the last phase. A new player is in phase 1 of 5, so these 300 points
    // are collected.
    pm.AddUpTotoalScore(300, 5);
    pm.SetRewardPhase(5);
    pm.AddUpTotoalScore(300, 5);  // the last phase: no more points collected
    pm.AddUpTargetScore(80);
    // 80 - 50 leaves 30, and the second 50 stops at 0.
    pm.MinusTargetScore(50);
    pm.MinusTargetScore(50);
    PlayerManager& after = Restart();
    EXPECT_EQ(after.GetRewardScoreInToal(), 300);
    EXPECT_EQ(after.GetTargetScore(), 0);
    EXPECT_EQ(after.playerRewardInfo.currentPhase, 5);
}

TEST_F(PlayerManagerTest, ClassicGameRecord) {
    PlayerManager& pm = Restart();
    EXPECT_FALSE(pm.IsBreakedRecord());
    DataMapInfo map;
    map.mapMatrix[2][2] = 2;
    map.containersId = {4, 5};
    pm.SaveSudokuLevelProgress(GameState::playing, 880, map);
    // This call and the next are made for their effect: they mark the game in hand and write it,
    // which the stored copy then shows.
    pm.HasRevived();
    pm.BrokeNewRecord();
    auto stored = pm.LoadHistroySudokuLevel();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->gameState, GameState::playing);
    EXPECT_EQ(stored->score, 880);
    EXPECT_EQ(stored->mapInfo, map);
    EXPECT_TRUE(stored->hasRevived);
    EXPECT_TRUE(Restart().IsBreakedRecord());
    // The reference is to the game in hand, reset to its defaults. The stored game is reset in the
    // same call, as the second check shows.
    DataLevelSudokuInfo& fresh = manager->NewSudokuLevel();
    EXPECT_EQ(fresh, DataLevelSudokuInfo::Default());
    EXPECT_EQ(*manager->LoadHistroySudokuLevel(), DataLevelSudokuInfo::Default());
    // Reading the stored game does not replace the one in hand.
    manager->sudokuLevelInfo.score = 5;
    manager->LoadHistroySudokuLevel();
    EXPECT_EQ(manager->sudokuLevelInfo.score, 5);
}

TEST_F(PlayerManagerTest, MonthlyTrophiesKeepEveryYear) {
    PlayerManager& pm = Restart();
    pm.AddTrophy(2025, 11);
    EXPECT_EQ(pm.GetTrophyList(2025), std::vector<int>{11});
    // The whole record text is kept, so an empty entry for 2026 created by the lookup would show
    // in the comparison.
    const std::string before = Store().GetString("PlayerInfo");
    // Looking at a year without trophies changes nothing, in memory or in the store.
    EXPECT_TRUE(pm.GetTrophyList(2026).empty());
    EXPECT_EQ(Store().GetString("PlayerInfo"), before);
    pm.AddTrophy(2026, 2);
    PlayerManager& after = Restart();
    EXPECT_EQ(after.GetTrophyList(2025), std::vector<int>{11});
    EXPECT_EQ(after.GetTrophyList(2026), std::vector<int>{2});
}

TEST_F(PlayerManagerTest, AMonthIsFinishedOnce) {
    PlayerManager& pm = Restart();
    // The first call for a month marks it as finished and returns true; a repeat returns false. It
    // changes the record, so it cannot be used as a plain question.
    EXPECT_TRUE(pm.HasFinishedMonthlyChallenge(2026, 2));
    EXPECT_FALSE(pm.HasFinishedMonthlyChallenge(2026, 2));
    // The mark is kept per year and month, so February of the next year is still open.
    EXPECT_TRUE(pm.HasFinishedMonthlyChallenge(2027, 2));
    // The mark is stored, so a restart does not allow the month to be finished again.
    EXPECT_FALSE(Restart().HasFinishedMonthlyChallenge(2026, 2));
}

}  // namespace
