#pragma once
// "Come back" reminders: by default one-time reminders 24, 72, 120, 360, 480 and 600 hours
// after the latest start, or one daily reminder at a configured hour (configuration
// "notification"). Once the configuration is ready every earlier reminder is cancelled and the
// configured ones scheduled, so a schedule switched off or changed never keeps firing. While
// the game runs, due reminders are shown (game not in front) or reported as received.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/services/LocalNotifications.h"
#include "services/Notifications.h"

class NotificationManager : public Notifications {
public:
    using UserData = std::map<std::string, std::string>;

    static constexpr const char* kTitle = "Ninefold";
    static constexpr std::int64_t kMaxHours = 8760;  // a year
    static constexpr std::int64_t kDailyIdentifier = 1;
    static constexpr float kConfigPoll = 0.1f;
    static constexpr float kDuePoll = 1.0f;

    const std::vector<std::string> nofictionText{
        "There is new game mode unlocked, come to play!", "I miss you so much. Please come back.",
        "Time to restart your daily challenge, good luck!", "Daily spin is ready! Good luck!",
        "Got tired? Now is the time to relax!"};
    const std::string notificationStr = "24,72,120,360,480,600";

    static NotificationManager& Instance();
    static void Reset();

    void Init(NotificationSettingCallback checkNtfSetting) override;
    bool IsReady() const override { return ready; }
    bool IsNtfOn() override;
    void LogNtfState();
    void SetNotificationsEnabled(bool enabled) override;
    bool IsNotificationsEnabled() override;
    void CancelAllNotifications() override;
    std::string GetNofictionText() override;
    // One reminder after the given seconds (identifier = the seconds), and a daily one first
    // due after the given seconds; userData is "key=value;key=value".
    void SetOneTimeNotification(std::int64_t timeSpanSeconds, const std::string& userData) override;
    void SetRepeatNotification(std::int64_t timeSpanSeconds, const std::string& userData) override;

    // The configured forms: a comma-separated list of hours, and the daily hour list.
    void SetOneTimeNotification(const std::string& timeSpan, const UserData& userData);
    void SetRepeatNotification(const std::string& timeSpan, const UserData& userData);
    void InitFirebaseMessage(const std::string& pushTopic) {}

    // Applies the option list "notification" (the scheduling routine's step once the
    // configuration is ready): cancel everything, then schedule as configured.
    void ApplyConfiguration(const std::map<std::string, std::string>& options);
    // Delivers what is due now (the routine calls it every second).
    void PollDue();
    // Clicks on shown reminders reach onClicked here (the services' frame step calls it).
    void PumpEvents();
    void SetInFront(bool inFront) override { inFront_ = inFront; }

    bool ready = false;
    NotificationSettingCallback ntfSetting;

private:
    engine::Routine SchedulingRoutine();
    engine::Routine DueRoutine();
    void Send(const std::string& event);

    bool inFront_ = true;
    bool hasCallback_ = false;
};
