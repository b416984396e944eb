#pragma once
// What the reminder start-up asks the game for: whether reminders are wanted and their text.
#include <functional>
#include <string>

namespace standin {

struct ZeltoNotificationSetting {
    bool on = false;
    std::string nofictionText;
};
using NotificationSettingCallback = std::function<ZeltoNotificationSetting()>;

}  // namespace standin
