#pragma once
// Local reminder notifications (NotificationManager): the game hands over, at start-up, a
// callback that says whether reminders are wanted and with which text; the manager schedules
// them with the device's notification service. Until it exists nothing is scheduled.
#include <cstdint>
#include <functional>
#include <string>

// What the reminder start-up asks the game for.
struct ZeltoNotificationSetting {
    bool on = false;
    std::string nofictionText;
};
using NotificationSettingCallback = std::function<ZeltoNotificationSetting()>;

class Notifications {
public:
    virtual ~Notifications() = default;

    // Starts the service once; `checkNtfSetting` is kept and asked whenever reminders are set.
    virtual void Init(NotificationSettingCallback checkNtfSetting) {}
    virtual bool IsReady() const { return false; }
    // True without a callback; otherwise the callback's `on`.
    virtual bool IsNtfOn() { return true; }
    virtual void SetNotificationsEnabled(bool enabled) {}
    virtual bool IsNotificationsEnabled() { return false; }
    virtual void CancelAllNotifications() {}
    // The callback's text, or a built-in one.
    virtual std::string GetNofictionText() { return {}; }
    virtual void SetOneTimeNotification(std::int64_t timeSpanSeconds, const std::string& userData) {}
    virtual void SetRepeatNotification(std::int64_t timeSpanSeconds, const std::string& userData) {}
    // The game going behind other windows (false) and back: reminders due meanwhile are shown.
    virtual void SetInFront(bool inFront) {}
};
