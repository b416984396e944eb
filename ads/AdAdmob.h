#pragma once
// The ad item on the mobile advertising library (platform::AdNetwork): banners, interstitials,
// rewarded videos and rewarded interstitials of one set of unit identifiers. Every callback of
// the library is moved to the main thread (AdSdk::ExecuteInUpdate) before it touches anything.
// AdAdmob2 and AdAdmob3 are the same item under other names; AdAdmobM is the mediation item.
#include <memory>
#include <string>
#include <vector>

#include "ads/AdBase.h"
#include "platform/services/AdNetwork.h"

class AdAdmob : public AdBase {
public:
    static constexpr const char* Msg_AdAdmob_OnPaidEvent = "Msg_AdAdmob_OnPaidEvent";

    std::shared_ptr<platform::BannerView> bannerView;
    std::shared_ptr<platform::BannerView> rectangleView;  // never created
    std::shared_ptr<platform::FullScreenAd> interstitial;
    std::shared_ptr<platform::FullScreenAd> rewardVideo;
    std::shared_ptr<platform::FullScreenAd> rewardedInterstitialAd;
    bool inited = false;
    bool muted = false;
    bool getReward = false;
    bool getRVIntiReward = false;
    std::vector<std::string> testDeviceIds;

    explicit AdAdmob(platform::AdNetwork* network) : network_(network) {}

    std::string ToString() const override { return "admob"; }
    void Init(engine::GameObject* go, EventCallback callback) override;
    void OnInit() override;
    void OnRequestBanner() override;
    void OnRequestRectangle() override {}
    void OnRequestInterstitial() override;
    void OnRequestVideo() override;
    void OnRequestRVInti() override;
    void ShowRewardedInterstitial() override;
    bool IsRVInterstitalLoaded() override { return rvintiLoaded && rewardedInterstitialAd != nullptr; }
    void AddTestDevices(const std::vector<std::string>& deviceIds) override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    bool IsBannerLoaded() override { return bannerLoaded; }
    float BannerHeight() override { return bannerLoaded && bannerView ? bannerView->Height() : 0; }
    bool IsInterstitalLoaded() override { return interstitial && interstitial->CanShow(); }
    bool IsVideoLoaded() override { return rewardVideo && rewardVideo->CanShow(); }
    void ShowRewardedVideo() override;
    bool IsRectangleLoaded() override { return rectangleLoaded; }
    void ShowRectangle(int x, int y) override;
    void HideRectangle() override;
    void SetMute() override;

    void SetAdTestId() {}
    static std::string GetErrorMsg(const platform::AdError& error);

protected:
    // Runs fn on the main thread in the next frame, if this item still exists then.
    void OnMain(std::function<void(AdAdmob&)> fn);
    virtual void HandleInitCompleteAction(const std::vector<platform::AdapterStatus>& status);
    void SendPaidMsgEvent(const platform::AdValue& value, const std::string& adNetwork, const std::string& adFormat);
    static std::string GetMediationAdapterClassName(const platform::ResponseInfo& info) { return info.adapterClassName; }
    void RetryLater(void (AdBase::*request)());

    platform::AdNetwork* network_;
    double videoRequestTime_ = 0;
};

class AdAdmob2 : public AdAdmob {
public:
    using AdAdmob::AdAdmob;
    std::string ToString() const override { return "admob2"; }
};

class AdAdmob3 : public AdAdmob {
public:
    using AdAdmob::AdAdmob;
    std::string ToString() const override { return "admob3"; }
};

class AdAdmobM : public AdAdmob {
public:
    using AdAdmob::AdAdmob;
    std::string ToString() const override { return "admobm"; }
    bool IsMediationClass() override { return true; }

protected:
    void HandleInitCompleteAction(const std::vector<platform::AdapterStatus>& status) override;
};
