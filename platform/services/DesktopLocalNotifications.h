#pragma once
// Desktop reminders: the schedule lives in a JSON file keyed by identifier (so it never holds
// two entries for one identifier), written crash-safely on every change; due reminders are
// shown through a presenter (the desktop's notification service over D-Bus, libnotify).
// Nothing can show while the game is closed; what fell due then is reported at the next start.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/services/LocalNotifications.h"

namespace platform {

class NotificationPresenter {
public:
    virtual ~NotificationPresenter() = default;
    // Whether a notification service answers.
    virtual bool Available() = 0;
    virtual bool Show(const LocalNotification& notification) = 0;
};

// libnotify; Available() is false without a session bus or a notification daemon.
class LibnotifyPresenter : public NotificationPresenter {
public:
    explicit LibnotifyPresenter(std::string appName);
    ~LibnotifyPresenter() override;
    bool Available() override;
    bool Show(const LocalNotification& notification) override;

private:
    std::string appName_;
    bool inited_ = false;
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
