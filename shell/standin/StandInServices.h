#pragma once
// The services of this build until the ads and services subsystems replace them, one
// object per service. The ad stack shows nothing and never has a video (tests may make one
// ready and finish it by hand); analytics logs each event and keeps the latest; reminders
// keep the game's callback; the rating prompt is never due. The games service and the remote
// configuration are their interfaces' own behaviour (never signed in, never ready).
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

class AdsStandIn : public AdCoordinator {
public:
    bool pacingInited = false;
    bool appOpenInited = false;
    bool libraryStarted = false;
    AdBannerPosition bannerPosition = AdBannerPosition::Bottom;
    engine::Ref<engine::GameObject> canvasGo;
    AdStartup startup;
    std::function<bool()> checkShowBannerCallback;
    bool isShowBanner = false;
    bool videoReady = false;  // tests only
    int bannerShows = 0, bannerHides = 0, interstitialRequests = 0;

    void InitPacing() override { pacingInited = true; }
    void SetBannerPosition(AdBannerPosition position) override { bannerPosition = position; }
    void InitAppOpen() override { appOpenInited = true; }
    void StartSupportLibrary(const AdStartup& s) override;
    void SetCheckShowBannerCallback(std::function<bool()> canShow) override {
        checkShowBannerCallback = std::move(canShow);
    }
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    bool IsVideoReady() override { return videoReady; }
    void ShowRewardedVideo(std::function<void(bool)> answer) override;

    // Tests: the pending video ends, with or without its reward.
    void FinishRewardedVideo(bool rewarded);
    bool HasPendingVideo() const { return bool(pendingAnswer_); }

private:
    std::function<void(bool)> pendingAnswer_;
};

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
    void LogBestScoreRecord(int sectionMinScore) override;
    void StartDailyLevel(int gameMode) override;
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
    AdsStandIn ads;
    AnalyticsStandIn analytics;
    NotificationsStandIn notifications;
    RatingStandIn rating;
};

// The process's stand-ins.
StandIns& Get();
// Fresh stand-ins (tests).
void Reset();
// Installs each stand-in whose service has no implementation yet.
void InstallMissing();

}  // namespace standin
