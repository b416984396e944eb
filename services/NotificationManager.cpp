/*
 * Schedules reminders with the device's notification service and delivers them while the game
 * runs. Init() sets the service's handlers, starts it and, when an app is current, starts the
 * routines: one polls for due reminders, the other waits for the remote configuration and passes
 * its options to ApplyConfiguration(), which cancels everything and schedules afresh. The flag
 * `ready` is set only after the service has started, and scheduling, cancelling and polling do
 * nothing without it. Whether reminders are wanted is asked of the game's callback each time,
 * apart from the service's own enabled switch.
 */
#include "services/NotificationManager.h"

#include <charconv>
#include <memory>

#include "platform/engine/App.h"
#include "services/AnalyticsEvents.h"
#include "services/DateTime.h"
#include "services/ServiceHub.h"
#include "services/TimerUtils.h"
#include "services/Utils.h"
#include "services/ZeltoLog.h"

namespace {

std::unique_ptr<NotificationManager>& Slot() {
    static std::unique_ptr<NotificationManager> s;
    return s;
}

platform::LocalNotifications& Service() { return platform::LocalNotificationService(); }

// A whole 64-bit integer, blanks around allowed.
std::optional<std::int64_t> ParseHours(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars() takes no plus sign, so "+24" is cut to "24" first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must reach the end of the text: "24h" is refused, as is a value too large for 64
    // bits.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

// Returns at least one part, even for an empty string, so front() on the result is valid. Empty
// parts are kept: "24,,72" gives "24", "" and "72".
std::vector<std::string> SplitComma(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = s.find(',', start);
        parts.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// Splits each part at its first '=', so "a=1;b=x=y" gives a -> "1" and b -> "x=y". Parts with no
// '=' or an empty key are dropped, and a repeated key keeps its last value.
NotificationManager::UserData ParseUserData(const std::string& text) {
    NotificationManager::UserData data;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t eq = part.find('=');
        if (eq != std::string::npos && eq > 0) data[part.substr(0, eq)] = part.substr(eq + 1);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return data;
}

}  // namespace

NotificationManager& NotificationManager::Instance() {
    auto& s = Slot();
    if (!s) s = std::make_unique<NotificationManager>();
    return *s;
}

// References obtained from Instance() end here; the next Instance() call builds a fresh manager
// that needs its own Init().
void NotificationManager::Reset() { Slot().reset(); }

void NotificationManager::Send(const std::string& event) { Services().analytics->OnEvent(event); }

// ------------------------------------------------------------------ start-up

void NotificationManager::Init(NotificationSettingCallback checkNtfSetting) {
    ntfSetting = std::move(checkNtfSetting);
    hasCallback_ = bool(ntfSetting);
    platform::LocalNotifications& service = Service();
    // Both handlers are in place before Start() and Poll(), so whatever those report finds a
    // receiver. They look the manager up when they run instead of capturing `this`, so they don't
    // hold on to an instance that Reset() destroyed.
    service.onClicked = [](const platform::LocalNotification& n) {
        NotificationManager& self = NotificationManager::Instance();
        self.Send(AnalyticsEvents::kNotificationClicked);
        ZeltoLog::Debug("NotificationManager " + n.text + " clicked");
    };
    service.onReceived = [](const std::vector<platform::LocalNotification>& list) {
        NotificationManager& self = NotificationManager::Instance();
        ZeltoLog::Debug("NotificationManager OnNotificationsReceived");
        self.Send(AnalyticsEvents::kNotificationsReceived);
        for (const auto& n : list) ZeltoLog::Debug(n.text + " received/triggered");
    };
    const bool started = service.Start();
    LogNtfState();
    if (!started) {
        Send(AnalyticsEvents::kNotificationInitFailed);
        ZeltoLog::IntegrationLog("Init...NotificationManager Failed!");
        return;
    }
    // Must precede the routines and the cancel below, since ApplyConfiguration() and
    // CancelAllNotifications() return at once without it.
    ready = true;
    service.SetBadge(0);
    // What fell due while the game was closed.
    service.Poll(TimerUtils::GetTimeStamp(), true);
    if (engine::App* app = engine::App::Current()) {
        app->routines().Start(DueRoutine());
        if (IsNtfOn()) app->routines().Start(SchedulingRoutine());
    }
    if (!IsNtfOn()) {
        // Reminders of an earlier start would otherwise keep coming.
        CancelAllNotifications();
    }
}

// Asks the callback anew on every call, so the answer may change while the game runs. Without a
// callback reminders count as wanted.
bool NotificationManager::IsNtfOn() { return !hasCallback_ || !ntfSetting || ntfSetting().on; }

void NotificationManager::LogNtfState() {
    const bool on = IsNtfOn();
    ZeltoLog::Debug(std::string("NotificationManager init IsNtfOn : ") + (on ? "True" : "False"));
    Send(AnalyticsEvents::NotificationState(on));
}

void NotificationManager::SetNotificationsEnabled(bool enabled) {
    ZeltoLog::Debug(std::string("NotificationManager SetNotificationsEnabled : ") + (enabled ? "True" : "False"));
    // Reports the callback's answer, not `enabled`, and does so even when the service never
    // started.
    LogNtfState();
    if (!ready) return;
    Service().SetEnabled(enabled);
    Service().CancelAll();
    // ApplyConfiguration() asks IsNtfOn() again, so both the switch and the callback must say yes.
    // If the configuration isn't ready yet, a SchedulingRoutine() still waiting schedules later.
    if (enabled && Services().remoteConfig->IsReady()) ApplyConfiguration(Services().remoteConfig->GetOpts("notification"));
}

bool NotificationManager::IsNotificationsEnabled() { return ready && Service().IsEnabled(); }

void NotificationManager::CancelAllNotifications() {
    if (ready) Service().CancelAll();
}

std::string NotificationManager::GetNofictionText() {
    std::string text = ntfSetting ? ntfSetting().nofictionText : std::string();
    // An empty text from the callback also falls back to the built-in list. The pick is made per
    // call, so the reminders of one list can carry different texts.
    if (text.empty()) text = nofictionText[static_cast<size_t>(Utils::GetRandomInt(static_cast<int>(nofictionText.size())))];
    ZeltoLog::Debug("GetNofictionText:" + text);
    return text;
}

// ------------------------------------------------------------------ routines

engine::Routine NotificationManager::SchedulingRoutine() {
    while (!Services().remoteConfig->IsReady()) co_await engine::WaitSeconds(kConfigPoll);
    // Runs once; the routine then ends and doesn't watch for later changes of the configuration.
    ApplyConfiguration(Services().remoteConfig->GetOpts("notification"));
}

engine::Routine NotificationManager::DueRoutine() {
    for (;;) {
        // Waits first, because Init() has already polled just before starting this routine.
        co_await engine::WaitSeconds(kDuePoll);
        PollDue();
    }
}

void NotificationManager::PumpEvents() {
    if (ready) Service().Pump();
}

void NotificationManager::PollDue() {
    if (ready) Service().Poll(TimerUtils::GetTimeStamp(), inFront_);
}

void NotificationManager::ApplyConfiguration(const std::map<std::string, std::string>& options) {
    if (!ready) return;
    // Whatever an earlier start scheduled goes first: the configuration says what is wanted now.
    Service().CancelAll();
    // Comes after the cancel, so reminders switched off leave nothing scheduled.
    if (!IsNtfOn()) return;
    // 1, also used when the option is missing, means the one-time list and 2 the daily reminder.
    // Any other value leaves only the cancel above.
    const int exe = RemoteConfig::GetOptAsInt(options, "exe", 1);
    if (exe != 1 && exe != 2) return;
    UserData userData;
    const std::string img = RemoteConfig::GetOptAsString(options, "img", "");
    const std::string open = RemoteConfig::GetOptAsString(options, "open", "");
    if (!img.empty()) {
        ZeltoLog::Debug("SetLocalNotification image url: " + img);
        userData["image_url"] = img;
    }
    if (!open.empty()) {
        ZeltoLog::Debug("SetLocalNotification open url: " + open);
        userData["open_url"] = open;
    }
    // An empty value is passed on, and each form applies its own default: the built-in hour list,
    // or a first daily reminder 24 hours from now.
    const std::string timespan = RemoteConfig::GetOptAsString(options, "timespan", "");
    if (exe == 2) SetRepeatNotification(timespan, userData);
    else SetOneTimeNotification(timespan, userData);
    ZeltoLog::IntegrationLog("Init...NotificationManager Ready");
}

// ------------------------------------------------------------------ scheduling

void NotificationManager::SetOneTimeNotification(const std::string& timeSpan, const UserData& userData) {
    ZeltoLog::Debug("NotificationManager SetOneTimeNotification");
    if (!ready) return;
    const std::string list = timeSpan.empty() ? notificationStr : timeSpan;
    // Read once, so all reminders of the list are measured from the same moment.
    const std::int64_t now = TimerUtils::GetTimeStamp();
    for (const std::string& part : SplitComma(list)) {
        std::optional<std::int64_t> hours = ParseHours(part);
        // An unreadable entry is skipped without stopping the rest: "24,x,72" still schedules two
        // reminders.
        if (!hours) continue;
        // Checking the range before the multiplication keeps it from overflowing; the largest
        // accepted value, 8760 hours, becomes 31536000 seconds.
        if (*hours <= 0 || *hours > kMaxHours) {
            ZeltoLog::Warning("NotificationManager: reminder after " + std::to_string(*hours) +
                              " hours skipped (1 to " + std::to_string(kMaxHours) + ")");
            continue;
        }
        const std::int64_t seconds = *hours * 3600;
        ZeltoLog::Debug("SetOneTimeNotification : " + std::to_string(seconds));
        platform::LocalNotification n;
        // The delay serves as identifier: 24 hours gives 86400. The smallest is 3600, so none of
        // this list meets kDailyIdentifier.
        n.identifier = seconds;
        n.title = kTitle;
        n.text = GetNofictionText();
        n.fireAt = now + seconds;
        n.userData = userData;
        n.badge = 1;
        Service().Schedule(n);
    }
}

void NotificationManager::SetRepeatNotification(const std::string& timeSpan, const UserData& userData) {
    ZeltoLog::Debug("NotificationManager SetRepeatNotification");
    if (!ready) return;
    const std::int64_t now = TimerUtils::GetTimeStamp();
    std::int64_t first = now + 86400;
    if (!timeSpan.empty()) {
        // Only the first entry counts: "9,18" means hour 9.
        std::optional<std::int64_t> hour = ParseHours(SplitComma(timeSpan).front());
        // An unreadable entry becomes 18 silently, a negative one with a warning.
        if (!hour || *hour < 0) {
            if (hour) ZeltoLog::Warning("NotificationManager: daily hour " + std::to_string(*hour) + " is no time of day, 18 used");
            hour = 18;
        }
        // 24 and above mean midnight, which keeps the hour valid for the DateTime below.
        if (*hour >= 24) hour = 0;
        const DateTime today = DateTime::FromUnixToLocal(now);
        // Takes the hour on today's local date and adds a day, so the first reminder never comes
        // today. At 08:00 with hour 18 it is 34 hours away, not 10.
        first = DateTime(today.Year(), today.Month(), today.Day(), static_cast<int>(*hour)).LocalToUnix() + 86400;
    }
    platform::LocalNotification n;
    n.identifier = kDailyIdentifier;
    n.title = kTitle;
    n.text = GetNofictionText();
    n.fireAt = first;
    n.repeatSeconds = 86400;
    n.userData = userData;
    n.badge = 1;
    Service().Schedule(n);
}

void NotificationManager::SetOneTimeNotification(std::int64_t timeSpanSeconds, const std::string& userData) {
    // Zero and negative delays are ignored, so a reminder is never set for the present or the
    // past.
    if (!ready || timeSpanSeconds <= 0) return;
    platform::LocalNotification n;
    n.identifier = timeSpanSeconds;
    n.title = kTitle;
    n.text = GetNofictionText();
    n.fireAt = TimerUtils::GetTimeStamp() + timeSpanSeconds;
    n.userData = ParseUserData(userData);
    n.badge = 1;
    Service().Schedule(n);
}

void NotificationManager::SetRepeatNotification(std::int64_t timeSpanSeconds, const std::string& userData) {
    if (!ready || timeSpanSeconds <= 0) return;
    platform::LocalNotification n;
    // Shares its identifier with the configured daily reminder, whatever the delay.
    n.identifier = kDailyIdentifier;
    n.title = kTitle;
    n.text = GetNofictionText();
    // The delay sets only the first showing: 3600 means an hour from now, then every 86400 seconds
    // after that.
    n.fireAt = TimerUtils::GetTimeStamp() + timeSpanSeconds;
    n.repeatSeconds = 86400;
    n.userData = ParseUserData(userData);
    n.badge = 1;
    Service().Schedule(n);
}
