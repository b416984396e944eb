// Records that follow the calendar: period bests, the daily task and daily completions.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "progress/DataSaveHelper.h"
#include "progress/PlayerManager.h"
#include "StoreFixture.h"

namespace {

// One move of the calendar: a record dated stored is refreshed to next, and the four flags name
// the bests that must drop to 0. A flag left false means the best must keep its value.
struct RefreshCase {
    const char* what;
    DateTime stored, next;
    bool today, week, month, year;  // which bests are cleared
};

class RefreshRecordTest : public ::testing::TestWithParam<RefreshCase> {};

// Works on the record alone, without store or manager, so the dates come from the case and not
// from the fixture's clock.
TEST_P(RefreshRecordTest, ClearsTheBestsOfPeriodsLeft) {
    const auto& c = GetParam();
    // The bests get four different values, in the order today, week, month, year, so a mix-up
    // between two periods shows as a wrong number.
    DataPlayerScoreRecord record{1, 2, 3, 4, c.stored};
    const bool any = c.today || c.week || c.month || c.year;
    // The result tells whether a best was cleared, so a later hour of the same day returns false.
    EXPECT_EQ(record.RefreshRecord(c.next), any);
    EXPECT_EQ(record.bestScoreToday, c.today ? 0 : 1);
    // Weeks start on Sunday: going from 03-07 to 03-08 clears the week's best, going from 03-08 to
    // 03-09 keeps it.
    EXPECT_EQ(record.bestScoreThisWeek, c.week ? 0 : 2);
    // A month is matched together with its year, so 2025-03-10 to 2026-03-10 clears the month's
    // best although both dates are in March.
    EXPECT_EQ(record.bestScoreThisMonth, c.month ? 0 : 3);
    EXPECT_EQ(record.bestScoreThisYear, c.year ? 0 : 4);
    // The date moves to the new day without its time, also when the clock was set back.
    EXPECT_EQ(record.logicDate, c.next.Date());
    // Refreshed to the same day again, nothing changes.
    EXPECT_FALSE(record.RefreshRecord(c.next));
}

// 2026-03-07 is a Saturday, 03-08 a Sunday, 03-09 a Monday.
INSTANTIATE_TEST_SUITE_P(
    Calendar, RefreshRecordTest,
    ::testing::Values(
        RefreshCase{"same day, later hour", DateTime(2026, 3, 9), DateTime(2026, 3, 9, 23, 59), false, false, false, false},
        RefreshCase{"Saturday to Monday", DateTime(2026, 3, 7), DateTime(2026, 3, 9), true, true, false, false},
        RefreshCase{"Saturday to Sunday", DateTime(2026, 3, 7), DateTime(2026, 3, 8), true, true, false, false},
        RefreshCase{"Sunday to Monday, one week", DateTime(2026, 3, 8), DateTime(2026, 3, 9), true, false, false, false},
        RefreshCase{"Monday to Saturday", DateTime(2026, 3, 9), DateTime(2026, 3, 14), true, false, false, false},
        RefreshCase{"month end inside a week", DateTime(2026, 3, 31), DateTime(2026, 4, 1), true, false, true, false},
        RefreshCase{"new year inside a week", DateTime(2025, 12, 31), DateTime(2026, 1, 1), true, false, true, true},
        RefreshCase{"new year across weeks", DateTime(2025, 12, 27), DateTime(2026, 1, 2), true, true, true, true},
        RefreshCase{"same month a year on", DateTime(2025, 3, 10), DateTime(2026, 3, 10), true, true, true, true},
        RefreshCase{"same weekday a year on", DateTime(2025, 3, 11), DateTime(2026, 3, 10), true, true, true, true},
        RefreshCase{"clock set back a day", DateTime(2026, 3, 10), DateTime(2026, 3, 9), true, false, false, false}),
    [](const auto& info) {
        // Test names may hold letters, digits and underscores, so "Saturday to Monday" becomes
        // Saturday_to_Monday. The texts must stay different from each other after this, as
        // duplicate names are not allowed.
        std::string name = info.param.what;
        // isalnum is undefined for negative values other than EOF, which a plain char can hold,
        // hence the cast to unsigned char.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

class DayBoundTest : public StoreFixture {
protected:
    // Plays a new run of the game: the store is read again from its file and a new manager loads
    // from it. The manager before is destroyed, so a reference from an earlier Start must not be
    // used afterwards.
    PlayerManager& Start() {
        ReopenStore();
        manager = std::make_unique<PlayerManager>();
        manager->Init();
        return *manager;
    }
    std::unique_ptr<PlayerManager> manager;
};

// One manager lives through all three dates, so the day has to turn inside the calls themselves
// and not in Init.
TEST_F(DayBoundTest, BestsFollowTheDateWhileTheGameRuns) {
    SetToday(DateTime(2026, 3, 7, 23, 50));  // Saturday
    PlayerManager& pm = Start();
    pm.SaveScore(500);
    SetToday(DateTime(2026, 3, 8, 0, 10));  // Sunday, same run: a new day and a new week
    // Nothing was saved since midnight: asking for the record is enough to bring it to the new
    // day.
    EXPECT_EQ(pm.GetPalyerRecord().bestScoreToday, 0);
    EXPECT_EQ(pm.GetPalyerRecord().bestScoreThisWeek, 0);
    EXPECT_EQ(pm.GetPalyerRecord().bestScoreThisMonth, 500);
    SetToday(DateTime(2026, 3, 9, 8, 0));  // Monday
    // Monday belongs to the week begun on Sunday, whose best is 0, so 40 becomes the best of the
    // day and of the week. The month keeps its higher 500.
    pm.SaveScore(40);
    auto stored = DataSaveHelper::Load<DataPlayerScoreRecord>("PlayerScoreRecord");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->bestScoreToday, 40);
    EXPECT_EQ(stored->bestScoreThisWeek, 40);
    EXPECT_EQ(stored->bestScoreThisMonth, 500);
    EXPECT_EQ(stored->logicDate, DateTime(2026, 3, 9));
}

TEST_F(DayBoundTest, StartOnANewDayRefreshesTheStoredBests) {
    SetToday(DateTime(2025, 12, 31, 12, 0));
    Start().SaveScore(300);
    SetToday(DateTime(2026, 1, 1, 12, 0));
    // No score is saved in this run, so the refreshed record in the store must have been written
    // by the start itself.
    Start();
    auto stored = DataSaveHelper::Load<DataPlayerScoreRecord>("PlayerScoreRecord");
    // 2025-12-31 and 2026-01-01 fall in one week but in different months and years. The 300
    // therefore survives as the week's best alone.
    EXPECT_EQ(*stored, (DataPlayerScoreRecord{0, 300, 0, 0, DateTime(2026, 1, 1)}));
}

TEST_F(DayBoundTest, DailyTaskBelongsToItsFullDate) {
    SetToday(DateTime(2026, 1, 5, 10, 0));
    PlayerManager& pm = Start();
    // Count, finished flag and shown flag are all changed, so the comparison with a fresh task
    // after the next start covers each of them.
    pm.AddUpDailyFinishTimes();
    pm.FinishDailyTask();
    pm.SetTipDailyTaskHasShow(true);
    // The same day of the next month is another day.
    SetToday(DateTime(2026, 2, 5, 10, 0));
    PlayerManager& later = Start();
    // Both dates have day of month 5. Had the day number alone been compared, the old task would
    // have been carried over.
    EXPECT_EQ(later.dailyTaskInfo, DataDailyTaskInfo::ForDay(DateTime(2026, 2, 5)));
    // And the day turns while the game runs.
    later.FinishDailyTask();
    SetToday(DateTime(2026, 2, 6, 0, 1));
    // The read by itself starts the task of the new day, ten hours into nothing but a changed
    // clock; no restart is needed.
    EXPECT_FALSE(later.GetDailyTaskInfo().finishDailyTask);
    later.AddUpDailyFinishTimes();
    EXPECT_EQ(DataSaveHelper::Load<DataDailyTaskInfo>("DailyTaskInfo")->sudokuFinishTimes, 1);
    EXPECT_EQ(DataSaveHelper::Load<DataDailyTaskInfo>("DailyTaskInfo")->taskDate, DateTime(2026, 2, 6));
}

TEST_F(DayBoundTest, TaskShownFlagIsClearedAtStartUnlessTheTaskIsDone) {
    PlayerManager& pm = Start();
    pm.SetTipDailyTaskHasShow(true);
    // This start replaces the manager pm refers to, so the lines below go through the manager
    // member.
    EXPECT_FALSE(Start().dailyTaskInfo.hasShown);
    manager->SetTipDailyTaskHasShow(true);
    manager->FinishDailyTask();
    // A finished task keeps its shown flag on the same day; an unfinished one loses it at the
    // start, as checked just above.
    EXPECT_TRUE(Start().dailyTaskInfo.hasShown);
}

TEST_F(DayBoundTest, AnOlderTaskWithoutDateIsMatchedByDayOfMonthAndGetsItsDate) {
    // The text has no taskDate, just the day number 10, which matches the fixture's date of
    // 2026-03-10. The task is therefore taken as today's and keeps its count of 3.
    Store().SetString("DailyTaskInfo", R"({"today":10,"sudokuFinishTimes":3,"finishDailyTask":true,"hasShown":true})");
    Store().Flush();
    PlayerManager& pm = Start();
    EXPECT_EQ(pm.dailyTaskInfo.sudokuFinishTimes, 3);
    // The full date is written at the start, without any other change to the task, so later starts
    // can compare whole dates.
    EXPECT_EQ(DataSaveHelper::Load<DataDailyTaskInfo>("DailyTaskInfo")->taskDate, DateTime(2026, 3, 10));
}

TEST_F(DayBoundTest, DailyWinsCountOncePerModeAndDay) {
    PlayerManager& pm = Start();
    engine::LogCapture log;
    pm.CompleteDailyLevel(2026, 3, 9, 2, 14);
    // A second win in the same mode and day raises finishTimes to 2 but keeps level 14 from the
    // first win. The log line shows the level of this call, 99.
    pm.CompleteDailyLevel(2026, 3, 9, 2, 99);
    EXPECT_TRUE(log.Contains("Completed 3-9DailyChallenge, mode:2 levelIndex:99 finfishTimes:2"));
    pm.CompleteDailyLevel(2026, 3, 9, 1, 3);
    pm.CompleteDailyLevel(2026, 3, 2, 3, 5);
    PlayerManager& after = Start();
    auto info = after.GetDailyModeInfo(2026, 3, 9, 2);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->finishTimes, 2);
    EXPECT_EQ(info->levelIndex, 14);
    EXPECT_EQ(after.GetDailyModeFinishTimes(2026, 3, 9, 1), 1);
    EXPECT_EQ(after.GetDailyModeFinishTimes(2026, 3, 9, 3), 0);
    // Modes are counted, not wins: mode 2 won twice and mode 1 won once make 2.
    EXPECT_EQ(after.GetDailyCompletedCount(2026, 3, 9), 2);
    // The monthly count runs from the start of the month through the given day. Up to the 8th it
    // holds the one win of the 2nd; up to the 31st it is 1 + 2 = 3.
    EXPECT_EQ(after.GetMonthlyCompletedCount(2026, 3, 8), 1);
    EXPECT_EQ(after.GetMonthlyCompletedCount(2026, 3, 31), 3);
}

TEST_F(DayBoundTest, TheSameDayOfAnotherYearIsApart) {
    PlayerManager& pm = Start();
    pm.CompleteDailyLevel(2025, 3, 9, 1, 4);
    pm.CompleteDailyLevel(2025, 3, 10, 1, 4);
    // The wins are from 2025, so the same month and day in 2026 must come up empty in every query.
    EXPECT_EQ(pm.GetDailyCompletedCount(2026, 3, 9), 0);
    EXPECT_EQ(pm.GetMonthlyCompletedCount(2026, 3, 31), 0);
    EXPECT_FALSE(pm.GetDailyModeInfo(2026, 3, 9, 1));
    pm.CompleteDailyLevel(2026, 3, 9, 1, 8);  // a first win this year, not a repeat
    EXPECT_EQ(pm.GetDailyModeFinishTimes(2026, 3, 9, 1), 1);
    EXPECT_EQ(pm.GetDailyModeInfo(2026, 3, 9, 1)->levelIndex, 8);
    // The new win stands beside the older one and neither replaces it nor adds to its count.
    EXPECT_EQ(pm.GetDailyModeFinishTimes(2025, 3, 9, 1), 1);
}

TEST_F(DayBoundTest, OlderWinsWithoutYearBelongToTheLatestPastOccurrence) {
    // Today is 2026-03-10.
    Store().SetString("DailyLevelsRecord",
                      R"({"levelIndexOffset":3,"dailyCompletedDic":{)"
                      R"("3":{"10":[{"modeId":1,"levelIndex":1,"finishTimes":1,"isGetReward":false}],)"
                      R"("11":[{"modeId":1,"levelIndex":1,"finishTimes":1,"isGetReward":false}]},)"
                      R"("2":{"29":[{"modeId":2,"levelIndex":1,"finishTimes":1,"isGetReward":false}]},)"
                      R"("12":{"31":[{"modeId":3,"levelIndex":1,"finishTimes":1,"isGetReward":false,"year":2019}]}}})");
    Store().Flush();
    PlayerManager& pm = Start();
    EXPECT_EQ(pm.GetLevelIndexOffset(), 3);
    // Today counts as past, so an entry for 3-10 without a year belongs to 2026.
    EXPECT_EQ(pm.GetDailyCompletedCount(2026, 3, 10), 1);
    // 3-11 is still to come this year, so its latest occurrence was in 2025.
    EXPECT_EQ(pm.GetDailyCompletedCount(2025, 3, 11), 1);
    EXPECT_EQ(pm.GetDailyCompletedCount(2026, 3, 11), 0);
    // Neither 2026 nor 2025 has a 29 February, so the search has to go back to 2024.
    EXPECT_EQ(pm.GetDailyCompletedCount(2024, 2, 29), 1);
    // An entry that has its year keeps it, even where a later 31 December has passed.
    EXPECT_EQ(pm.GetDailyCompletedCount(2019, 12, 31), 1);
    // Settled once, for good.
    auto stored = DataSaveHelper::Load<DataPlayerDailyInfo>("DailyLevelsRecord");
    EXPECT_EQ(stored->Find(2025, 3, 11, 1)->year, 2025);
}

}  // namespace
