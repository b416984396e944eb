#pragma once
// Light services for a scene built without GameServices::Install (the shell's tests): the game
// itself installs the real ones first, so these only fill slots left empty. Analytics logs each
// event, keeps the latest and counts finished games; reminders keep the game's callback; the
// rating prompt is never due; the games service is its interface's own behaviour (never signed
// in). Ads and remote configuration are the real ones (ads/AdsService.h).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdCoordinator.h"
#include "platform/engine/Ref.h"
#include "services/Analytics.h"
#include "services/Notifications.h"
#include "services/Rating.h"

namespace engine {
class GameObject;
}

namespace standin {

class AnalyticsStandIn : public Analytics {
public:
    static constexpr std::size_t kKept = 256;
    bool inited = false;
    // The latest event names, newest last.
    std::vector<std::string> events;

    void OnEvent(const std::string& eventName) override;
    void OnEvent(const std::string& eventName, float value) override;
    void OnEvent(const std::string& eventName, const std::string& value) override;
    void OnEvent(const std::string& eventName, const Values& values) override;

    void Init() override { inited = true; }
    void StartClassicLevel() override;
    void FinishClassicLevel(int score) override;
    // Finished games of this run (the ad pacing's threshold reads it).
    int completeGame = 0;
    int GetCompleteGame() override { return completeGame; }
    void LogBestScoreRecord(int sectionMinScore) override;
    void StartDailyLevel(int gameMode, int levelIndex) override;
    void FinishDailyLevel() override;
    void FailDailyLevel() override;
    void StartJigsawLevel(int id) override;
    void FinishJigsawLevel(int id) override;
    void FailJigsawLevel(int id) override;
    void LogJigsawTipFuncUsedTimes() override;
    void LogGuideStart(int page) override;
    void LogGuideComplete(int page) override;
    void LogRVRevive(const std::string& action) override;
    void LogOptionSetting(const std::string& key) override;
    void LogDailyTipClickTimes() override;

private:
    void Keep(const std::string& eventName);
};

class NotificationsStandIn : public Notifications {
public:
    bool inited = false;
    NotificationSettingCallback checkNtfSetting;

    void Init(NotificationSettingCallback cb) override;
    bool IsNtfOn() override { return !checkNtfSetting || checkNtfSetting().on; }
    std::string GetNofictionText() override { return checkNtfSetting ? checkNtfSetting().nofictionText : std::string(); }
};

class RatingStandIn : public Rating {
public:
    bool rated = false;
    void Rate(int star, const std::string& iOSAppId) override { rated = true; }
    void SetRated(bool r) override { rated = r; }
    bool IsRated() override { return rated; }
};

struct StandIns {
    AnalyticsStandIn analytics;
    NotificationsStandIn notifications;
    RatingStandIn rating;
};

// The process's stand-ins.
StandIns& Get();
// Fresh stand-ins (tests).
void Reset();
// Installs each stand-in whose service has no implementation yet, and the real ads and
// remote configuration.
void InstallMissing();

}  // namespace standin
