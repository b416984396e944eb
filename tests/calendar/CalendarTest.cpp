// The daily calendar's pages: placeholders, locked days, the selected day, the month totals
// and the month arithmetic, on cells made from the real day template.
#include <gtest/gtest.h>

#include "board/BoardComponents.h"
#include "levels/CalendarManager.h"
#include "levels/LevelManager.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/ui/ToggleGroup.h"
#include "progress/DataConfig.h"
#include "progress/PlayerManager.h"
#include "services/TimerUtils.h"
#include "support/FreshStore.h"
#include "ui/ScreenComponents.h"

// Runs each test on a fixed date with a data folder of its own. Pages are numbered by months back
// from today, so page 0 is the current month. Wins go straight into the player records, and a page
// built earlier shows them only after it is refreshed.
class Calendar : public ::testing::Test {
protected:
    engine::App app;
    std::filesystem::path dir;
    engine::GameObject* root = nullptr;

    void SetUp() override {
        // Comes before SetToday, so that the player records initialised there meet the fresh
        // folder and not one from an earlier test.
        dir = nf_test::UseFreshDataDir("calendar");
        SetToday(DateTime(2026, 3, 10));
        // Components are registered before a calendar is built, because the day cells are made
        // from a template that relies on them.
        RegisterBoardComponents();
        RegisterScreenComponents();
        root = engine::GameObject::Create("Root");
    }
    void TearDown() override {
        // Removes the fixed clock so that it does not carry over into later tests.
        TimerUtils::SetClock({});
        // The store writes in the background: hand it a folder of its own before removing ours.
        engine::PrefsStore::WaitForWrites();
        engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "unused" / "prefs.json"));
        // With an error code the removal does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void SetToday(DateTime d) {
        // Only the date of d counts. The time is set to 09:30 local, well inside the day, so the
        // date stays the same whatever time d carried.
        const std::int64_t now = DateTime(d.Year(), d.Month(), d.Day(), 9, 30).LocalToUnix();
        TimerUtils::SetClock([now] { return now; });
        // The single instance is overwritten in place and initialised after the clock is set, so
        // nothing worked out for an earlier date lives on in it.
        PlayerManager::Instance() = PlayerManager();
        PlayerManager::Instance().Init();
    }
    std::vector<engine::Ref<engine::GameObject>> Parents(int n) {
        std::vector<engine::Ref<engine::GameObject>> out;
        for (int k = 0; k < n; ++k) {
            engine::GameObject* p = engine::GameObject::Create("Page" + std::to_string(k), root);
            // Each page parent carries the toggle group for its day cells.
            p->AddComponent<engine::ToggleGroup>();
            out.emplace_back(p);
        }
        return out;
    }
    static void Win(DateTime d, std::initializer_list<int> modes) {
        for (int m : modes) PlayerManager::Instance().CompleteDailyLevel(d.Year(), d.Month(), d.Day(), m, 1);
    }
    static int Placeholders(engine::GameObject* page) {
        int n = 0;
        // Placeholders share one name while day cells are named after their date, so the name
        // tells them apart; each match adds 1.
        for (size_t i = 0; i < page->childCount(); ++i) n += page->GetChild(i)->name == CalendarPageManager::kPlaceholderName;
        return n;
    }
};

TEST_F(Calendar, DayOneStandsUnderItsWeekday) {
    struct Case {
        DateTime today;
        int placeholders, days;
    };
    // The week starts on Sunday, so the number of placeholders equals the weekday of day 1 counted
    // from Sunday as 0: Thursday gives 4.
    const Case cases[] = {
        {DateTime(2026, 2, 14), 0, 28},  // 1 February 2026 is a Sunday
        {DateTime(2026, 8, 3), 6, 31},   // 1 August 2026 is a Saturday
        {DateTime(2024, 2, 9), 4, 29},   // a leap February starting on a Thursday
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.ToDateString());
        SetToday(c.today);
        auto parents = Parents(1);
        CalendarManager cal(parents, c.today);
        EXPECT_EQ(Placeholders(parents[0].Get()), c.placeholders);
        // The page has a cell for every day of the month, including those after today.
        EXPECT_EQ(int(cal.Page(0)->dayItems.size()), c.days);
        EXPECT_EQ(cal.GetDaysCount(0), c.days);
        // Month and day are not padded with zeros, for example 2026_2_1.
        EXPECT_EQ(cal.Page(0)->GetItem(1)->gameObject()->name,
                  std::to_string(c.today.Year()) + "_" + std::to_string(c.today.Month()) + "_1");
    }
}

TEST_F(Calendar, DaysAfterTodayAreLockedAndEarlierYearsArePlayable) {
    // Thirteen pages reach from this month, page 0, to the same month a year ago, page 12.
    auto parents = Parents(13);
    CalendarManager cal(parents, DateTime(2026, 3, 10));
    CalendarPageManager& now = *cal.Page(0);
    EXPECT_FALSE(now.GetItem(10)->InDisableState());
    EXPECT_FALSE(now.GetItem(1)->InDisableState());
    EXPECT_TRUE(now.GetItem(11)->InDisableState());
    EXPECT_TRUE(now.GetItem(31)->InDisableState());
    EXPECT_FALSE(now.GetItem(11)->mToggle->interactable);
    // Twelve months back is March of last year: every day playable.
    CalendarPageManager& yearAgo = *cal.Page(12);
    // A past month is represented by its last day.
    EXPECT_EQ(yearAgo.GetDate(), DateTime(2025, 3, 31));
    for (int d = 1; d <= 31; ++d) EXPECT_FALSE(yearAgo.GetItem(d)->InDisableState()) << d;
    // A playable day knows its level number.
    EXPECT_GT(now.GetItem(10)->GetTodayLevelIndex(), 0);
    EXPECT_EQ(now.GetItem(10)->GetTodayLevelIndex(), LevelManager::Instance().GetLevelIndex(DateTime(2026, 3, 10)));
}

TEST_F(Calendar, TheSelectedDayIsTheLatestIncompleteOne) {
    struct Case {
        const char* name;
        std::vector<int> completeDays;  // days of March 2026 with all three modes won
        int selectedNow;                // page 0
    };
    // Each list contains the one before it, so the expected days hold even if wins of an earlier
    // case are still recorded.
    const Case cases[] = {
        {"nothing won", {}, 10},
        {"today complete, yesterday not", {10}, 9},
        {"every day up to today complete", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetToday(DateTime(2026, 3, 10));
        for (int d : c.completeDays) Win(DateTime(2026, 3, d), {1, 2, 3});
        // February 2026 has 28 days, so with the last one won the past month must select the 27th.
        Win(DateTime(2026, 2, 28), {1, 2, 3});
        auto parents = Parents(2);
        CalendarManager cal(parents, DateTime(2026, 3, 10));
        cal.RefreshPageShown(0);
        cal.RefreshSelectedDay(0);
        cal.RefreshPageShown(1);
        cal.RefreshSelectedDay(1);
        // Read after page 1 was refreshed too, which shows that each page keeps a selection of its
        // own. With every day up to today won, the selection falls back to today.
        EXPECT_EQ(cal.Page(0)->selectedDayId, c.selectedNow);
        EXPECT_EQ(cal.GetPageSelectedDate(0), DateTime(2026, 3, c.selectedNow));
        EXPECT_EQ(cal.Page(1)->selectedDayId, 27) << "28 February is complete";
        EXPECT_TRUE(cal.Page(0)->GetItem(c.selectedNow)->stateSelect->activeSelf());
        // The current month needs only the days up to today, so 10 of 31 are enough here.
        EXPECT_EQ(cal.IsCompletedAll(0), c.completeDays.size() == 10);
    }
}

TEST_F(Calendar, OnlyTheThirdModeMakesADayComplete) {
    auto parents = Parents(1);
    CalendarManager cal(parents, DateTime(2026, 3, 10));
    UIDayItem* day = cal.Page(0)->GetItem(4);
    const int modes[] = {DataConfig::Id_ScoreMode, DataConfig::Id_CollectMode, DataConfig::Id_ClearMode};
    for (int k = 0; k < 3; ++k) {
        Win(DateTime(2026, 3, 4), {modes[k]});
        cal.RefreshPageShown(0);
        EXPECT_EQ(day->GetTodayCompletedCount(), k + 1);
        // A day enters the monthly count with its third mode, not before; one or two wins leave it
        // at 0.
        EXPECT_EQ(cal.GetMonthlyCompletedCount(0), k == 2 ? 1 : 0);
        EXPECT_TRUE(day->stateCrown->activeSelf());
        // Only the flag for the present count is lit, at index count - 1: after two wins it is
        // flag 1, and flag 0 has gone out again.
        for (int f = 0; f < 3; ++f) EXPECT_EQ(day->flagsCrown[size_t(f)]->activeSelf(), f == k) << k << " " << f;
        EXPECT_TRUE(day->animator->IsInState(UIDayItem::kSolveState, 0)) << "a grown count animates";
    }
    // The share is taken of the whole month, 31 days, although today is only the 10th.
    EXPECT_FLOAT_EQ(cal.GetMonthlyCompletedProgress(0), 1.0f / 31);
    // Nothing new: no animation on the next refresh.
    app.Run(60);
    // The return value says whether the count has grown since the last refresh, so with no new win
    // it must be false.
    EXPECT_FALSE(day->RefreshCompletedState());
}

TEST_F(Calendar, MonthArithmeticAndTheCurrentMonthTakeTheYearIntoAccount) {
    struct Case {
        DateTime today;
        int back;
        DateTime expected;
    };
    // Going back gives the last day of the target month, and 0 keeps today itself. Three months
    // before February 2026 is 2 - 3 = -1, which must wrap to November 2025.
    const Case cases[] = {
        {DateTime(2026, 2, 14), 3, DateTime(2025, 11, 30)},
        {DateTime(2026, 2, 14), 1, DateTime(2026, 1, 31)},
        {DateTime(2026, 2, 14), 12, DateTime(2025, 2, 28)},
        {DateTime(2024, 3, 1), 1, DateTime(2024, 2, 29)},
        {DateTime(2026, 12, 31), 11, DateTime(2026, 1, 31)},
        {DateTime(2026, 2, 14), 0, DateTime(2026, 2, 14)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.ToDateString() + " -" + std::to_string(c.back));
        SetToday(c.today);
        // No parents are passed, since the month arithmetic needs today's date and no pages.
        CalendarManager cal({}, c.today);
        EXPECT_EQ(cal.GetTheCurrentDate(c.back), c.expected);
    }
    // The page twelve months back has this month's number but is not this month: it selects
    // its last day and needs every day for "all complete".
    SetToday(DateTime(2026, 3, 10));
    auto parents = Parents(13);
    CalendarManager cal(parents, DateTime(2026, 3, 10));
    EXPECT_TRUE(cal.Page(0)->IsCurrentMonth());
    EXPECT_FALSE(cal.Page(12)->IsCurrentMonth());
    EXPECT_EQ(cal.Page(12)->selectedDayId, 31);
    // Ten won days would be enough if page 12 were taken for the current month, whose today is the
    // 10th, so the check below tells a comparison by month number from one that includes the year.
    for (int d = 1; d <= 10; ++d) Win(DateTime(2025, 3, d), {1, 2, 3});
    cal.RefreshPageShown(12);
    EXPECT_FALSE(cal.IsCompletedAll(12));
    EXPECT_TRUE(parents[0]->activeSelf());
    EXPECT_FALSE(parents[12]->activeSelf());
    // Only the current month's page is active at first; moving must switch the old page off as
    // well as the new one on.
    cal.MoveToPage(12);
    EXPECT_FALSE(parents[0]->activeSelf());
    EXPECT_TRUE(parents[12]->activeSelf());
}

TEST_F(Calendar, MonthNames) {
    EXPECT_EQ(CalendarManager::IntToMonthString(1), "January");
    EXPECT_EQ(CalendarManager::IntToMonthString(12), "December");
    for (int bad : {0, 13, -1}) {
        // A new capture for each value, so that every bad month has to log its own message.
        engine::LogCapture log;
        EXPECT_EQ(CalendarManager::IntToMonthString(bad), "");
        EXPECT_TRUE(log.Contains("MonthCount Out Of Boundary"));
    }
}
