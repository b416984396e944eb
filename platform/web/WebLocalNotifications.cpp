// The browser offers no scheduled local notifications to a page (only ones shown while it is
// open, after a permission prompt), so the web build reports no service: the game takes its
// "no notifications" path, as on a desktop without a notification daemon.
#include <memory>

#include "platform/services/LocalNotifications.h"

namespace platform {
namespace {

class NoLocalNotifications final : public LocalNotifications {
public:
    bool Start() override { return false; }
    bool IsStarted() const override { return false; }
    void SetBadge(int) override {}
    int Badge() const override { return 0; }
    void Schedule(const LocalNotification&) override {}
    void CancelAll() override {}
    void SetEnabled(bool) override {}
    bool IsEnabled() const override { return false; }
    std::vector<LocalNotification> Scheduled() const override { return {}; }
    void Poll(std::int64_t, bool) override {}
};

std::unique_ptr<LocalNotifications>& Slot() {
    static std::unique_ptr<LocalNotifications> slot;
    return slot;
}

}  // namespace

LocalNotifications& LocalNotificationService() {
    if (!Slot()) Slot() = std::make_unique<NoLocalNotifications>();
    return *Slot();
}

void SetLocalNotificationService(std::unique_ptr<LocalNotifications> service) { Slot() = std::move(service); }

}  // namespace platform
