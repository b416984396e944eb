#pragma once
// The game's ad door (AdCoordinator) and remote configuration (RemoteConfig) on the real
// classes: the start-up goes to AdHelper, AdOpenManager and AdLogicManager, banners, videos
// and the answer go to AdSdk, interstitials to the pacing of AdHelper, and configuration
// values to AdConfig and its current provider.
#include <functional>

#include "ads/AdCoordinator.h"
#include "services/RemoteConfig.h"

class AdsService : public AdCoordinator {
public:
    static AdsService& Instance();

    void InitPacing() override;
    void SetBannerPosition(AdBannerPosition position) override;
    void InitAppOpen() override;
    void StartSupportLibrary(const AdStartup& startup) override;
    void SetCheckShowBannerCallback(std::function<bool()> canShow) override;
    void ShowBanner() override;
    void HideBanner() override;
    float BannerRoom() override;
    void ShowInterstitial() override;
    bool IsVideoReady() override;
    void ShowRewardedVideo(std::function<void(bool rewarded)> answer) override;
    void ShowAppOpenAdIfAvailable() override;
    bool ShowQuit() override;
    void OnApplicationPause(bool paused) override;
};

class AdConfigService : public RemoteConfig {
public:
    static AdConfigService& Instance();

    bool IsReady() const override;
    double DoubleValue(const std::string& key) override;
    bool BoolValue(const std::string& key) override;
    std::string StringValue(const std::string& key) override;
    Options GetOpts(const std::string& key) override;
};
