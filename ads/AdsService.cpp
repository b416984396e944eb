/*
 * Forwards the game's ad calls and configuration reads to the singletons that do the work, keeping
 * no state of its own beyond the two service objects and a flag for the event listeners. Start-up
 * calls go through Instance(), while later calls use Existing() and fall back to doing nothing,
 * false, 0 or an empty value when it gives null. Ad events travel the other way, from Messenger to
 * the analytics service.
 */
#include "ads/AdsService.h"

#include "ads/AdConfig.h"
#include "ads/AdHelper.h"
#include "ads/AdLogicManager.h"
#include "ads/AdOpenManager.h"
#include "ads/AdSdk.h"
#include "platform/services/AdNetwork.h"
#include "services/Messenger.h"
#include "services/ServiceHub.h"

AdsService& AdsService::Instance() {
    static AdsService instance;
    return instance;
}

void AdsService::InitPacing() {
    if (AdHelper* h = AdHelper::Instance()) h->Init();
}

// The position is a static field of AdSdk, so it can be set before any AdSdk object exists.
void AdsService::SetBannerPosition(AdBannerPosition position) { AdSdk::BANNER_POSITION = position; }

void AdsService::InitAppOpen() {
    if (AdOpenManager* m = AdOpenManager::Instance()) m->Init();
}

void AdsService::StartSupportLibrary(const AdStartup& s) {
    // Every ad event and error reaches analytics by name.
    static bool subscribed = false;
    // The flag outlives the call, so a second start-up does not add the listeners again and report
    // each event twice. They are added before logic->Init, so events sent during it are already
    // heard.
    if (!subscribed) {
        subscribed = true;
        Messenger::AddListener(MessengerMessages::MESSAGE_ADSDK_EVENT, [](AdBase* ad, AdBase::AdEvent e) {
            if (ad) Services().analytics->OnAdEvent(ad->ToString(), AdBase::AdEventName(e));
        });
        Messenger::AddListener(MessengerMessages::MESSAGE_ADSDK_ERROR_EVENT, [](AdSdkError e) {
            Services().analytics->OnAdSdkErrorEvent(AdSdkErrorName(e));
        });
    }
    AdLogicManager* logic = AdLogicManager::Instance();
    if (!logic) return;
    logic->Init(s.canvas, s.delayInitAds, s.ntfSettingCallback, s.skipNtf, s.autoShowBanner);
}

void AdsService::SetCheckShowBannerCallback(std::function<bool()> canShow) {
    // The choice is made while canShow still holds its function, before the move below. An empty
    // function clears the check on an AdSdk that already exists and goes through Existing(), since
    // there is nothing to clear otherwise.
    if (AdSdk* sdk = canShow ? AdSdk::Instance() : AdSdk::Existing()) {
        sdk->checkShowBannerCallback = std::move(canShow);
        // The rating rule of "ad_after_rate" asks the rating service.
        sdk->hasRatedCallback = [] { return Services().rating->IsRated(); };
    }
}

void AdsService::ShowBanner() {
    if (AdSdk* sdk = AdSdk::Existing()) sdk->ShowBanner();
}

void AdsService::HideBanner() {
    if (AdSdk* sdk = AdSdk::Existing()) sdk->HideBanner();
}

float AdsService::BannerRoom() {
    AdSdk* sdk = AdSdk::Existing();
    return sdk ? sdk->BannerRoom() : 0;
}

void AdsService::ShowInterstitial() {
    if (AdHelper* h = AdHelper::Existing()) h->ShowInterstitial();
}

bool AdsService::IsVideoReady() {
    AdSdk* sdk = AdSdk::Existing();
    return sdk && sdk->IsVideoReady();
}

void AdsService::ShowRewardedVideo(std::function<void(bool rewarded)> answer) {
    // Without an AdSdk the answer is dropped uncalled; IsVideoReady() gives false in that same
    // state, so ask it first.
    if (AdSdk* sdk = AdSdk::Existing()) sdk->ShowRewardedVideo(std::move(answer));
}

void AdsService::ShowAppOpenAdIfAvailable() {
    if (AdOpenManager* m = AdOpenManager::Existing()) m->ShowAdIfAvailable();
}

bool AdsService::ShowQuit() {
    // With ads off the game keeps the plain back key (the app goes to the background).
    AdLogicManager* logic = AdLogicManager::Existing();
    // The null test on logic must come before its fields are read. False tells the caller that no
    // quit dialog was asked for and the back key is still its own to handle.
    if (!platform::Ads() || !logic || !logic->inited || !logic->canvasGo) return false;
    logic->ShowQuit();
    return true;
}

void AdsService::OnApplicationPause(bool paused) {
    if (AdSdk* sdk = AdSdk::Existing()) sdk->OnApplicationPause(paused);
    if (AdHelper* h = AdHelper::Existing()) h->OnApplicationPause(paused);
}

// ------------------------------------------------------------------ configuration

AdConfigService& AdConfigService::Instance() {
    static AdConfigService instance;
    return instance;
}

bool AdConfigService::IsReady() const {
    AdConfig* c = AdConfig::Existing();
    return c && c->ready;
}

double AdConfigService::DoubleValue(const std::string& key) {
    AdConfig* c = AdConfig::Existing();
    // A missing AdConfig reads as 0, the same as a configured 0; IsReady() tells the two apart.
    return c ? c->DoubleValue(key) : 0;
}

bool AdConfigService::BoolValue(const std::string& key) {
    AdConfig* c = AdConfig::Existing();
    return c && c->BoolValue(key);
}

std::string AdConfigService::StringValue(const std::string& key) {
    AdConfig* c = AdConfig::Existing();
    return c ? c->StringValue(key) : std::string();
}

RemoteConfig::Options AdConfigService::GetOpts(const std::string& key) {
    AdConfig* c = AdConfig::Existing();
    return c ? c->GetOpts(key) : Options{};
}
