#pragma once
// The "own" ad item: house-ad campaigns as interstitials, in the interstitial choice like any
// other item. Its full-screen view (SelfAdInterstitial) sits on the ad canvas; closing it
// reports interstitial_closed.
#include <memory>
#include <string>

#include "ads/AdBase.h"
#include "ads/SelfAdCampaign.h"
#include "ads/SelfAdInterstitial.h"
#include "platform/engine/Ref.h"

class SelfAdWrapper : public AdSelfBase {
public:
    static constexpr int BANNER_HEIGHT = 100;
    // A house-ad dialog covers the screen but leaves the banner its strip.
    static void LeaveBannerRoom(engine::GameObject* box);
    // The player tapped a campaign: report it under `event` and open its page.
    static void OpenCampaign(const SelfAdCampaign& campaign, const char* event);
    engine::Ref<engine::GameObject> canvasGo;
    engine::Ref<SelfAdInterstitial> uiInterstitial;

    std::string ToString() const override { return "own"; }
    void Init(engine::GameObject* go, EventCallback callback) override;
    void ChangeParent(engine::GameObject* go) override;
    void ShowBanner() override;
    void HideBanner() override { ShowBanner(); }
    bool IsBannerLoaded() override { return false; }
    bool IsInterstitalLoaded() override;
    void ShowInterstitial() override;
    void ShowInterstitial(std::shared_ptr<SelfAdCampaign> adUnit, const std::string& tracking) override;
};
