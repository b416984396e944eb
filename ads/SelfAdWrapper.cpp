/*
 * Connects the house-ad list to the ad framework: Init passes the configured URLs to SelfAd,
 * ShowInterstitial picks a ready portrait campaign and shows it in a dialog, and the open and
 * close events go back through SafeCallback. Showing needs an AdSdk that allows house ads. Two
 * static helpers, for banner space and for opening a campaign, also serve the dialogs.
 */
#include "ads/SelfAdWrapper.h"

#include "ads/AdConfig.h"
#include "ads/AdSdk.h"
#include "ads/SelfAd.h"
#include "platform/engine/Log.h"
#include "platform/services/DeviceServices.h"
#include "services/ServiceHub.h"
#include "services/ZeltoLog.h"

void SelfAdWrapper::Init(engine::GameObject* go, EventCallback callback) {
    AdBase::Init(go, std::move(callback));
    canvasGo = go;
    AdConfig* config = AdConfig::Existing();
    // Without a config the options are empty and the three URLs become "", which SelfAd::Init
    // replaces with those built from its asset host.
    AdConfig::Opts opts = config ? config->GetOpts("own_opts") : AdConfig::Opts{};
    const std::string conf = AdConfig::GetOptAsString(opts, "conf", "");
    const std::string icon = AdConfig::GetOptAsString(opts, "icon_url", "");
    const std::string pic = AdConfig::GetOptAsString(opts, "pic_url", "");
    engine::Log::Info("AdSdk selfad wrapper Init confUrl: " + conf);
    engine::Log::Info("AdSdk selfad wrapper Init iconUrl: " + icon);
    engine::Log::Info("AdSdk selfad wrapper Init picUrl: " + pic);
    SelfAd::Instance().Init(conf, icon, pic);
}

void SelfAdWrapper::ChangeParent(engine::GameObject* go) {
    AdBase::ChangeParent(go);
    canvasGo = go;
}

void SelfAdWrapper::ShowBanner() { DebugLog("SelfAdWrapper ShowBanner"); }

bool SelfAdWrapper::IsInterstitalLoaded() { return SelfAd::Instance().InterstitialReady(true); }

void SelfAdWrapper::ShowInterstitial() {
    DebugLog("SelfAdWrapper ShowInterstitial");
    AdSdk* sdk = AdSdk::Existing();
    if (!sdk || !sdk->IsShowSelfAd()) {
        DebugLog("AdSdk.Instance.IsShowSelfAd() : False");
        return;
    }
    if (auto campaign = SelfAd::Instance().GetInterstitial(true)) ShowInterstitial(campaign, "Interstitial");
}

void SelfAdWrapper::ShowInterstitial(std::shared_ptr<SelfAdCampaign> adUnit, const std::string& tracking) {
    AdSdk* sdk = AdSdk::Existing();
    if (!sdk || !sdk->IsShowSelfAd()) {
        DebugLog("AdSdk.Instance.IsShowSelfAd() : False");
        return;
    }
    SelfAdInterstitial* dialog = uiInterstitial.Get();
    // The dialog is reused between ads and made anew only when it is unset or no longer alive;
    // without a canvas it stays null and nothing is shown.
    if (!dialog || !ZeltoView::IsAlive(dialog)) {
        DebugLog("uiInterstitial == null create one!");
        dialog = canvasGo ? ZeltoFloatDialog::Create<SelfAdInterstitial>(canvasGo.Get(), "ZeltoAdsWindow") : nullptr;
        uiInterstitial = dialog;
    }
    if (!adUnit) {
        engine::Log::Info("adUnit == null!!!!");
        return;
    }
    if (!dialog) return;
    dialog->SetAd(std::move(adUnit), tracking);
    dialog->Show(true);
    // The dialog may outlive this wrapper; the weak pointer then turns the close action into
    // nothing.
    std::weak_ptr<AdBase> weak = weak_from_this();
    dialog->ShowAdInterstitial([weak] {
        // The coordinator re-shows the banner and ends its wait for this interstitial.
        if (auto self = weak.lock()) self->SafeCallback(AdEvent::interstitial_closed);
    });
    SafeCallback(AdEvent::interstitial_opened);
}

void SelfAdWrapper::LeaveBannerRoom(engine::GameObject* box) {
    if (!box) return;
    engine::RectTransform& t = box->transform();
    t.Stretch();
    const float room = static_cast<float>(BANNER_HEIGHT);
    if (AdSdk::BANNER_POSITION == AdBannerPosition::Bottom) {
        t.sizeDelta = {0, -room};
        // Half the room makes up for shrinking about the centre: with a room of 100 the height
        // loses 100 and the box moves up 50, so the top edge stays and the bottom rises by 100.
        t.anchoredPosition = {0, room / 2};
    } else if (AdSdk::BANNER_POSITION == AdBannerPosition::Top) {
        t.sizeDelta = {0, -room};
        t.anchoredPosition = {0, -room / 2};
    }
}

void SelfAdWrapper::OpenCampaign(const SelfAdCampaign& campaign, const char* event) {
    Services().analytics->OnAdRecommendEvent(event, campaign.id);
    engine::Log::Info("OnAdClick : " + campaign.url);
    platform::Device().OpenUrl(campaign.url);
}
