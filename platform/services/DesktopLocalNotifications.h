#pragma once
// Desktop reminders: the schedule lives in a JSON file keyed by identifier (so it never holds
// two entries for one identifier), written crash-safely on every change; due reminders are
// shown through a presenter (the desktop's notification service over D-Bus, libnotify).
// Nothing can show while the game is closed; what fell due then is reported at the next start.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/LocalNotifications.h"

// libnotify's notification object (NotifyNotification), kept out of this header.
struct _NotifyNotification;

namespace platform {

class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    // Whether a notification service answers.
    virtual bool Available() = 0;
    virtual bool Show(const LocalNotification& notification) = 0;
    // Delivers what the service sent back (clicks) without waiting; main thread, once a frame.
    virtual void Pump() {}
    // A shown notification the player clicked; runs inside Pump().
    std::function<void(const LocalNotification&)> onClicked;
};

// libnotify; Available() is false without a session bus or a notification daemon. A click
// comes back as a D-Bus signal that GLib hands over in its default main context, which Pump()
// runs on this (the main) thread.
class LibnotifyPresenter : public NotificationPresenter {
public:
    // Shown notifications kept for their clicks; a service that never reports them closed
    // cannot make the list grow past this.
    static constexpr std::size_t kKeptShown = 32;

    explicit LibnotifyPresenter(std::string appName);
    ~LibnotifyPresenter() override;
    bool Available() override;
    bool Show(const LocalNotification& notification) override;
    void Pump() override;
    std::size_t ShownKept() const { return shown_.size(); }

private:
    struct Shown;
    static void OnAction(::_NotifyNotification* note, char* action, void* data);
    static void OnClosed(::_NotifyNotification* note, void* data);
    void Forget(::_NotifyNotification* note);

    std::string appName_;
    bool inited_ = false;
    std::vector<::_NotifyNotification*> shown_;
};

class DesktopLocalNotifications : public LocalNotifications {
public:
    DesktopLocalNotifications(std::filesystem::path file, std::unique_ptr<NotificationPresenter> presenter);

    bool Start() override;
    bool IsStarted() const override { return started_; }
    void SetBadge(int count) override;
    int Badge() const override { return badge_; }
    void Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return enabled_; }
    std::vector<LocalNotification> Scheduled() const override;
    void Poll(std::int64_t now, bool inFront) override;
    void Pump() override;

    // The schedule file's text and back (a text that is not a schedule gives false).
    static std::string ToText(const std::map<std::int64_t, LocalNotification>& entries, bool enabled, int badge);
    static bool FromText(const std::string& text, std::map<std::int64_t, LocalNotification>& entries, bool& enabled,
                         int& badge, std::string& why);

    const std::filesystem::path& File() const { return file_; }

private:
    void Load();
    void Save();

    std::filesystem::path file_;
    std::unique_ptr<NotificationPresenter> presenter_;
    std::map<std::int64_t, LocalNotification> entries_;
    bool enabled_ = true;
    int badge_ = 0;
    bool started_ = false;
};

}  // namespace platform
