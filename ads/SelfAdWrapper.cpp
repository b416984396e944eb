#include "ads/SelfAdWrapper.h"

#include "ads/AdConfig.h"
#include "ads/AdSdk.h"
#include "ads/SelfAd.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprites.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/DeviceServices.h"
#include "services/AnalyticsManager.h"
#include "services/ZeltoLog.h"

void SelfAdWrapper::Init(engine::GameObject* go, EventCallback callback) {
    AdBase::Init(go, std::move(callback));
    canvasGo = go;
    AdConfig* config = AdConfig::Existing();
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
    if (!adUnit) {
        engine::Log::Info("adUnit == null!!!!");
        return;
    }
    engine::GameObject* canvas = canvasGo.Get();
    if (!canvas) {
        DebugLog("uiInterstitial == null create one!");
        return;
    }
    if (engine::GameObject* old = uiInterstitial.Get()) engine::GameObject::Destroy(old);
    shownCampaign = adUnit;
    using engine::GameObject;
    GameObject* go = GameObject::Create("ZeltoAdsWindow", canvas);
    go->transform().Stretch();
    go->AddComponent<engine::Image>()->SetColor({0.05f, 0.06f, 0.1f, 0.9f});
    // Room for the banner at its edge.
    GameObject* box = GameObject::Create("Box", go);
    box->transform().Stretch();
    const float room = BANNER_HEIGHT * 1.7f;
    if (AdSdk::BANNER_POSITION == AdBannerPosition::Top) box->transform().sizeDelta = {0, -room};
    else box->transform().sizeDelta = {0, -room};
    box->transform().anchoredPosition = {0, AdSdk::BANNER_POSITION == AdBannerPosition::Top ? -room / 2 : room / 2};
    GameObject* picture = GameObject::Create("Picture", box);
    picture->transform().sizeDelta = {900, 1500};
    auto* img = picture->AddComponent<engine::Image>();
    img->preserveAspect = true;
    const std::string file = adUnit->GetInterstitial(true);
    if (auto tex = engine::Texture::LoadPng(file, "house ad " + adUnit->id)) img->sprite = engine::Sprite::FromTexture(tex);
    auto* open = picture->AddComponent<engine::Button>();
    std::weak_ptr<AdBase> weak = weak_from_this();
    open->onClick.AddListener([weak] {
        if (auto self = std::static_pointer_cast<SelfAdWrapper>(weak.lock())) self->OnAdClick();
    });
    GameObject* close = GameObject::Create("CloseButton", go);
    close->transform().anchorMin = close->transform().anchorMax = {1, 1};
    close->transform().pivot = {1, 1};
    close->transform().anchoredPosition = {-40, -60};
    close->transform().sizeDelta = {120, 120};
    close->AddComponent<engine::Image>()->SetSprite("icon_close");
    close->AddComponent<engine::Button>()->onClick.AddListener([weak] {
        if (auto self = std::static_pointer_cast<SelfAdWrapper>(weak.lock())) self->Close();
    });
    uiInterstitial = go;
    (void)tracking;
    SafeCallback(AdEvent::interstitial_opened);
}

void SelfAdWrapper::OnAdClick() {
    if (!shownCampaign) return;
    AnalyticsManager::Instance().OnAdRecommendEvent("AD_RECOMMEND_INTERSTITIAL", shownCampaign->id);
    engine::Log::Info("OnAdClick : " + shownCampaign->url);
    platform::Device().OpenUrl(shownCampaign->url);
    Close();
}

void SelfAdWrapper::Close() {
    engine::GameObject* view = uiInterstitial.Get();
    if (!view) return;
    engine::GameObject::Destroy(view);
    uiInterstitial.Reset();
    shownCampaign.reset();
    SafeCallback(AdEvent::interstitial_closed);
}
