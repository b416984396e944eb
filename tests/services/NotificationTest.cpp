/*
 * Runs the notification manager over the real desktop schedule service, with fakes for the
 * presenter, analytics and remote configuration. Init starts the service and reports what came due
 * while the game was closed; ApplyConfiguration then turns options into scheduled reminders, and
 * PollDue shows or reports them later. NewProcess imitates a restart: manager and service are
 * rebuilt, while the file, the fake clock and the recorded events carry over. The fixture's clock
 * moves only when a test changes now, so fire times can be compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/services/DesktopLocalNotifications.h"
#include "services/AnalyticsEvents.h"
#include "services/DateTime.h"
#include "services/NotificationManager.h"
#include "services/ServiceHub.h"
#include "services/TimerUtils.h"
#include "support/FreshStore.h"

namespace fs = std::filesystem;
using platform::LocalNotification;

namespace {

// Stands in for the desktop. The texts go to a list owned by the fixture, because each
// NewProcess() replaces the presenter and the record has to outlast it.
struct FakePresenter : platform::NotificationPresenter {
    bool available = true;
    bool showWorks = true;
    std::vector<std::string>* shown;
    explicit FakePresenter(std::vector<std::string>* s) : shown(s) {}
    bool Available() override { return available; }
    bool Show(const LocalNotification& n) override {
        if (showWorks) shown->push_back(n.text);
        return showWorks;
    }
};

// Keeps each event name in order, duplicates included, so that Count() can tell one report from
// two.
struct EventLog : Analytics {
    std::vector<std::string> events;
    void OnEvent(const std::string& e) override { events.push_back(e); }
};

// Answers only the notification key; other keys get empty options. Clearing ready imitates a
// configuration that has not arrived yet.
struct FakeConfig : RemoteConfig {
    bool ready = true;
    Options notification;
    bool IsReady() const override { return ready; }
    Options GetOpts(const std::string& key) override { return key == "notification" ? notification : Options{}; }
};

class NotificationTest : public ::testing::Test {
protected:
    fs::path dir;
    // Current time in Unix seconds, read by the clock installed in SetUp(). Adding to it makes
    // time pass.
    std::int64_t now = 0;
    std::vector<std::string> shown;
    EventLog events;
    FakeConfig config;
    // Held by pointer so that SetUp() can install the fakes and TearDown() can end the scopes at a
    // fixed point.
    std::unique_ptr<ScopedService<Analytics>> analyticsScope;
    std::unique_ptr<ScopedService<RemoteConfig>> configScope;

    void SetUp() override {
        dir = nf_test::UseFreshDataDir("notifications");
        ASSERT_FALSE(dir.empty());
        now = DateTime(2026, 3, 10, 9, 30).LocalToUnix();
        // The clock captures the fixture, so TearDown() has to replace it before the fixture is
        // destroyed.
        TimerUtils::SetClock([this] { return now; });
        analyticsScope = std::make_unique<ScopedService<Analytics>>(Services().analytics, events);
        configScope = std::make_unique<ScopedService<RemoteConfig>>(Services().remoteConfig, config);
        NewProcess(true);
    }
    void TearDown() override {
        // Goes from user to used: first the manager, then the service it schedules with, then the
        // fakes.
        NotificationManager::Reset();
        platform::SetLocalNotificationService(nullptr);
        analyticsScope.reset();
        configScope.reset();
        TimerUtils::SetClock({});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path File() const { return dir / "notifications.json"; }
    // A new run: a fresh manager over a fresh service on the same file.
    platform::DesktopLocalNotifications& NewProcess(bool serviceAvailable) {
        // The manager is reset before the service it worked with is replaced. The returned
        // reference is good until the next call or TearDown().
        NotificationManager::Reset();
        auto presenter = std::make_unique<FakePresenter>(&shown);
        presenter->available = serviceAvailable;
        auto service = std::make_unique<platform::DesktopLocalNotifications>(File(), std::move(presenter));
        auto* raw = service.get();
        platform::SetLocalNotificationService(std::move(service));
        return *raw;
    }
    // Builds the callback through which the game supplies its on/off setting and the reminder
    // text.
    static NotificationSettingCallback Setting(bool on, std::string text = "Come back!") {
        return [on, text] { return ZeltoNotificationSetting{on, text}; };
    }
    std::vector<std::int64_t> Identifiers() {
        std::vector<std::int64_t> ids;
        for (const auto& n : platform::LocalNotificationService().Scheduled()) ids.push_back(n.identifier);
        return ids;
    }
    // The schedule as the file holds it.
    nlohmann::json OnDisk() {
        std::ifstream in(File());
        // Parses without exceptions: a missing or broken file gives a discarded value, which
        // is_object() reports as false.
        return nlohmann::json::parse(in, nullptr, false);
    }
    int Count(const std::string& event) const { return static_cast<int>(std::count(events.events.begin(), events.events.end(), event)); }
};

// Each hour in timespan becomes one reminder whose identifier is its delay in seconds, so 2 gives
// 7200. An empty list falls back to 24, 72, 120, 360, 480 and 600 hours. Text that is no number is
// dropped silently, and a repeated hour collapses into one identifier. Hours outside 1 to 8760 are
// skipped with a warning; the two huge values would overflow 32 and 64 bits when multiplied by
// 3600.
TEST_F(NotificationTest, OneTimeHoursByConfiguration) {
    struct Case {
        const char* timespan;
        std::vector<std::int64_t> ids;
        bool warned;
    } cases[] = {
        {"", {86400, 259200, 432000, 1296000, 1728000, 2160000}, false},
        {"2,x,5", {7200, 18000}, false},
        {" 3 , 3 ,", {10800}, false},
        {"0,-4,8761,2147483647,9223372036854775807,8760", {31536000}, true},
    };
    for (const auto& c : cases) {
        NewProcess(true);
        auto& nm = NotificationManager::Instance();
        nm.Init(Setting(true));
        // Capturing starts after Init(), so only warnings from ApplyConfiguration() count.
        engine::LogCapture log;
        nm.ApplyConfiguration({{"timespan", c.timespan}});
        EXPECT_EQ(Identifiers(), c.ids) << c.timespan;
        EXPECT_EQ(log.ContainsAt(engine::LogLevel::Warning, "skipped"), c.warned) << c.timespan;
        for (const auto& n : platform::LocalNotificationService().Scheduled()) {
            EXPECT_EQ(n.fireAt, now + n.identifier);
            EXPECT_EQ(n.title, "Ninefold");
            EXPECT_EQ(n.text, "Come back!");
            EXPECT_EQ(n.repeatSeconds, 0);
            EXPECT_EQ(n.badge, 1);
        }
    }
}

// With exe 2 there is a single repeating reminder, and only the first timespan entry counts. Its
// first firing is tomorrow even if the hour is still ahead today: at 9:30, both 7 and 21 mean the
// next day. An empty value keeps the current time of day, 24 and 30 become midnight, and text or a
// negative number gives 18.
TEST_F(NotificationTest, DailyReminderHour) {
    const DateTime today = DateTime::FromUnixToLocal(now);
    auto at = [&](int hour) { return DateTime(today.Year(), today.Month(), today.Day(), hour).LocalToUnix() + 86400; };
    struct Case {
        const char* timespan;
        std::int64_t first;
    } cases[] = {
        {"", now + 86400}, {"7", at(7)}, {"21,5", at(21)}, {"30", at(0)}, {"24", at(0)}, {"x", at(18)}, {"-3", at(18)},
    };
    for (const auto& c : cases) {
        NewProcess(true);
        NotificationManager::Instance().Init(Setting(true));
        NotificationManager::Instance().ApplyConfiguration({{"exe", "2"}, {"timespan", c.timespan}, {"img", "file:///a.png"}});
        const auto list = platform::LocalNotificationService().Scheduled();
        ASSERT_EQ(list.size(), 1u) << c.timespan;
        EXPECT_EQ(list[0].identifier, 1);
        EXPECT_EQ(list[0].fireAt, c.first) << c.timespan;
        EXPECT_EQ(list[0].repeatSeconds, 86400);
        EXPECT_EQ(list[0].userData, (std::map<std::string, std::string>{{"image_url", "file:///a.png"}}));
    }
}

TEST_F(NotificationTest, EveryStartReplacesByIdentifierAndTheFileHoldsNoDuplicates) {
    NotificationManager::Instance().Init(Setting(true));
    NotificationManager::Instance().ApplyConfiguration({});
    // The second start comes an hour later, so an entry left over from the first would show an
    // older fire time.
    now += 3600;
    NewProcess(true);
    NotificationManager::Instance().Init(Setting(true));
    NotificationManager::Instance().ApplyConfiguration({});
    const nlohmann::json disk = OnDisk();
    ASSERT_TRUE(disk.is_object());
    EXPECT_EQ(disk["notifications"].size(), 6u);
    EXPECT_EQ(disk["notifications"]["86400"]["fireAt"], now + 86400) << "counted from the latest start";
}

// The cases are exe 0, an exe value with no schedule of its own, and the player's setting turned
// off. The reminder comes from an earlier run and is known only through the file, so the
// cancelling has to cover loaded entries and be written back.
TEST_F(NotificationTest, ConfigurationSwitchedOffCancelsWhatAnEarlierStartScheduled) {
    struct Case {
        std::map<std::string, std::string> options;
        bool settingOn;
    } cases[] = {{{{"exe", "0"}}, true}, {{{"exe", "7"}}, true}, {{}, false}};
    for (const auto& c : cases) {
        NewProcess(true);
        NotificationManager::Instance().Init(Setting(true));
        NotificationManager::Instance().ApplyConfiguration({{"exe", "2"}});
        ASSERT_EQ(Identifiers().size(), 1u);
        NewProcess(true);
        NotificationManager::Instance().Init(Setting(c.settingOn));
        NotificationManager::Instance().ApplyConfiguration(c.options);
        EXPECT_TRUE(Identifiers().empty());
        EXPECT_TRUE(OnDisk()["notifications"].empty());
    }
}

TEST_F(NotificationTest, SettingOffStartsTheServiceClearsTheBadgeAndReportsNtfOff) {
    NotificationManager::Instance().Init(Setting(true));
    platform::LocalNotificationService().SetBadge(3);
    // The events are not cleared here, so the counts below span both starts.
    NewProcess(true);
    NotificationManager::Instance().Init(Setting(false));
    EXPECT_TRUE(NotificationManager::Instance().IsReady());
    EXPECT_EQ(platform::LocalNotificationService().Badge(), 0);
    EXPECT_TRUE(Identifiers().empty());
    EXPECT_EQ(Count(AnalyticsEvents::NotificationState(false)), 1);
    EXPECT_EQ(Count(AnalyticsEvents::NotificationState(true)), 1) << "the first start";
}

TEST_F(NotificationTest, NoNotificationServiceTakesTheFailurePath) {
    // Replaces the working service from SetUp(). After the failed Init() the later calls must do
    // nothing, not even create the schedule file.
    NewProcess(false);
    engine::LogCapture log;
    NotificationManager& nm = NotificationManager::Instance();
    nm.Init(Setting(true));
    EXPECT_FALSE(nm.IsReady());
    EXPECT_EQ(Count(AnalyticsEvents::kNotificationInitFailed), 1);
    EXPECT_TRUE(log.Contains("Init...NotificationManager Failed!"));
    nm.ApplyConfiguration({});
    nm.SetOneTimeNotification(60, "");
    nm.PollDue();
    EXPECT_TRUE(Identifiers().empty());
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(NotificationTest, DueWhileClosedIsReportedAtTheNextStart) {
    NotificationManager::Instance().Init(Setting(true));
    NotificationManager::Instance().ApplyConfiguration({{"timespan", "24,72"}});
    NotificationManager::Instance().SetRepeatNotification(std::int64_t{3600}, "open_url=https://example.org");
    // Closed for 25 hours.
    now += 25 * 3600;
    NewProcess(true);
    // Leaves only the second start's events to be counted.
    events.events.clear();
    NotificationManager::Instance().Init(Setting(true));
    EXPECT_EQ(Count(AnalyticsEvents::kNotificationsReceived), 1);
    EXPECT_TRUE(shown.empty()) << "reported to the game, not shown";
    // The one-time reminder is gone, the later one waits, the daily one moved past now.
    const auto list = platform::LocalNotificationService().Scheduled();
    ASSERT_EQ(list.size(), 2u);
    // Scheduled() lists by ascending identifier, so the repeating reminder comes first although it
    // was added last.
    EXPECT_EQ(list[0].identifier, 1);
    // The next firing lies strictly after now and at most one day ahead, so missed days are not
    // made up one by one.
    EXPECT_GT(list[0].fireAt, now);
    EXPECT_LE(list[0].fireAt, now + 86400);
    // The key=value text given when scheduling comes back from the file as an entry in userData.
    EXPECT_EQ(list[0].userData.at("open_url"), "https://example.org");
    EXPECT_EQ(list[1].identifier, 259200);
}

TEST_F(NotificationTest, DueWhileRunningIsShownBehindOtherWindowsAndReportedInFront) {
    auto& nm = NotificationManager::Instance();
    nm.Init(Setting(true, "Play again"));
    nm.SetOneTimeNotification(std::int64_t{60}, "");
    nm.SetOneTimeNotification(std::int64_t{120}, "");
    // At 61 seconds the first reminder is due and the second, at 120, is not.
    now += 61;
    nm.SetInFront(false);
    nm.PollDue();
    EXPECT_EQ(shown, std::vector<std::string>{"Play again"});
    EXPECT_EQ(Count(AnalyticsEvents::kNotificationsReceived), 0);
    // At 121 seconds the second is due, this time with the game in front: it is reported and the
    // shown list stays at one.
    now += 60;
    nm.SetInFront(true);
    nm.PollDue();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(Count(AnalyticsEvents::kNotificationsReceived), 1);
    EXPECT_TRUE(Identifiers().empty());
}

// Init() alone schedules nothing. While the configuration is not ready, frames pass without
// effect; once it is, the frame loop applies it without a call from the test, and 5 hours give
// 18000.
TEST_F(NotificationTest, SchedulingWaitsForTheConfigurationInTheFrameLoop) {
    config.ready = false;
    config.notification = {{"timespan", "5"}};
    engine::App app;
    NotificationManager::Instance().Init(Setting(true));
    app.Run(30);
    EXPECT_TRUE(Identifiers().empty());
    config.ready = true;
    app.Run(10);
    EXPECT_EQ(Identifiers(), std::vector<std::int64_t>{18000});
}

// The cases are text that is not JSON, an identifier with trailing letters, a title of the wrong
// type, and an array where an object belongs. One bad entry is enough to reject the whole file.
TEST_F(NotificationTest, BrokenScheduleFileIsKeptAsideAndTheScheduleStartsEmpty) {
    struct Case {
        const char* text;
    } cases[] = {{"{ not json"},
                 {R"({"notifications":{"12x":{"title":"","text":"","fireAt":1}}})"},
                 {R"({"notifications":{"5":{"title":1}}})"},
                 {"[]"}};
    for (const auto& c : cases) {
        // Removes the schedule and the copies set aside by the previous case, since both share
        // this prefix; otherwise the count of kept files would add up.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("notifications.json", 0) == 0) fs::remove(e.path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the service reads it.
        std::ofstream(File()) << c.text;
        NewProcess(true);
        engine::LogCapture log;
        NotificationManager::Instance().Init(Setting(true));
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "is not a schedule")) << c.text;
        EXPECT_TRUE(Identifiers().empty());
        int kept = 0;
        for (const auto& e : fs::directory_iterator(dir))
            kept += e.path().filename().string().rfind("notifications.json.unreadable.", 0) == 0;
        EXPECT_EQ(kept, 1) << c.text;
        NotificationManager::Instance().ApplyConfiguration({{"timespan", "1"}});
        // After the bad file has been moved away, a new schedule can be saved under the usual
        // name.
        EXPECT_EQ(OnDisk()["notifications"].size(), 1u);
    }
}

TEST_F(NotificationTest, TextFromTheGameOrABuiltInOne) {
    auto& nm = NotificationManager::Instance();
    nm.Init(Setting(true, ""));
    // Asked repeatedly because the choice may differ from call to call; each answer must come from
    // the built-in list.
    for (int i = 0; i < 20; ++i) {
        const std::string text = nm.GetNofictionText();
        EXPECT_NE(std::find(nm.nofictionText.begin(), nm.nofictionText.end(), text), nm.nofictionText.end()) << text;
    }
    NewProcess(true);
    NotificationManager::Instance().Init(Setting(true, "Hallo"));
    EXPECT_EQ(NotificationManager::Instance().GetNofictionText(), "Hallo");
}

}  // namespace
