#pragma once
// The device's local-notification service: reminders scheduled by identifier (a new one with
// the same identifier replaces the old), shown at their time, and reported back to the game as
// received (due while it runs in front, or while it was closed) or clicked. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct LocalNotification {
    std::int64_t identifier = 0;
    std::string title;
    std::string text;
    std::int64_t fireAt = 0;         // Unix seconds
    std::int64_t repeatSeconds = 0;  // 0: once
    std::map<std::string, std::string> userData;
    int badge = 0;

    bool operator==(const LocalNotification&) const = default;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    // Starts the service; false when the device offers none (nothing else then works). Reminders
    // that fell due while the game was closed are reported as received by the first Poll.
    virtual bool Start() = 0;
    virtual bool IsStarted() const = 0;
    virtual void SetBadge(int count) = 0;
    virtual int Badge() const = 0;
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void CancelAll() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    // What is waiting, by identifier.
    virtual std::vector<LocalNotification> Scheduled() const = 0;
    // Delivers what is due at `now`: shown by the desktop when the game is not in front,
    // reported received when it is. One-time reminders go, repeating ones move on.
    virtual void Poll(std::int64_t now, bool inFront) = 0;
    // Hands over what the device sent back (clicks, to onClicked) without waiting; every frame.
    virtual void Pump() {}

    std::function<void(const LocalNotification&)> onClicked;
    std::function<void(const std::vector<LocalNotification>&)> onReceived;
};

// The service in use: the desktop one over <data-dir>/notifications.json until replaced.
LocalNotifications& LocalNotificationService();
// Tests and other backends put their own in; null restores the desktop one.
void SetLocalNotificationService(std::unique_ptr<LocalNotifications> service);

}  // namespace platform
