/*
 * Implements the part of an ad item that is the same for all providers. Init reads retry settings,
 * priorities and identifiers from AdConfig and then hands over to the provider's OnInit. The
 * Request methods check whether a format is enabled, announce the request and call the matching
 * hook; when a load fails, the provider reports it through the failure methods, which count it and
 * raise an event. ToString supplies the prefix of the configuration keys, so the provider name
 * decides which settings an item gets.
 */
#include "ads/AdBase.h"

#include "ads/AdConfig.h"
#include "services/ZeltoLog.h"

// The table is indexed by the enum's number, so its order has to follow AdEvent exactly: 32 gives
// "rewardvideo_show_failed", and 33 or a negative value gives "unknown".
const char* AdBase::AdEventName(AdEvent e) {
    static const char* const names[] = {
        "banner_request", "banner_loaded", "banner_failed", "banner_click", "banner_show",
        "interstitial_request", "interstitial_loaded", "interstitial_failed", "interstitial_opened",
        "interstitial_click", "interstitial_closed", "interstitial_show_success", "interstitial_show_failed",
        "rewardvideo_request", "rewardvideo_loaded", "rewardvideo_failed", "rewardvideo_click",
        "rewardvideo_opened", "rewardvideo_finished", "rewardvideo_closed", "rvinterstitial_request",
        "rvinterstitial_loaded", "rvinterstitial_failed", "rvinterstitial_opened", "rvinterstitial_show_failed",
        "rvinterstitial_finished", "rvinterstitial_closed", "rectangle_request", "rectangle_loaded",
        "rectangle_failed", "mediation_inited", "banner_is_show", "rewardvideo_show_failed"};
    const int i = static_cast<int>(e);
    return i >= 0 && i < static_cast<int>(sizeof names / sizeof names[0]) ? names[i] : "unknown";
}

// Calls the sink synchronously on the current thread, so the receiver may re-enter this item
// before the call returns. Without a sink the event is dropped.
void AdBase::SafeCallback(AdEvent adEvent) {
    if (eventCallback) eventCallback(this, adEvent);
}

void AdBase::DebugLog(const std::string& text) const {
    if (debugLog) ZeltoLog::Debug(TAG, ToString() + " " + text);
}

// Overwrites the retry defaults from the header; with no configuration both become 0, which turns
// retries off. Loaded flags are cleared here but ads already held are not released.
void AdBase::SetDefaultValue(engine::GameObject* go, EventCallback callback) {
    AdConfig* config = AdConfig::Existing();
    retryInterval = config ? config->retry_interval : 0;
    retryTimes = config ? config->retry_times : 0;
    eventCallback = std::move(callback);
    bannerRetry = interstitialRetry = rewardVideoRetry = rvintiRetry = 0;
    bannerLoaded = interstitialLoaded = rvintiLoaded = false;
    goParent = go;
}

// The order matters: the sink is installed before anything can raise an event, and priorities and
// identifiers are read before OnInit lets the provider start.
void AdBase::Init(engine::GameObject* go, EventCallback callback) {
    SetDefaultValue(go, std::move(callback));
    SetActive(true);
    GetAdIds();
    OnInit();
}

// Switching off sets the priorities to 0, which makes the Request methods return early. Ads
// already loaded stay loaded.
void AdBase::SetActive(bool active) {
    DebugLog(std::string("SetActive ") + (active ? "True" : "False"));
    if (active) {
        GetPriority();
    } else {
        priorityBanner = priorityInterstitial = priorityVideo = priorityRectangle = priorityRVInti = 0;
    }
    DebugLog("Priority priorityBanner:" + std::to_string(priorityBanner) +
             ", priorityInterstitial:" + std::to_string(priorityInterstitial) +
             ", priorityVideo:" + std::to_string(priorityVideo) +
             ", priorityRectangle:" + std::to_string(priorityRectangle) +
             ", priorityRVInti:" + std::to_string(priorityRVInti));
}

// Keys join the provider name and a format suffix, so "admob2" looks up "admob2_b" in
// "banner_opts". The current priority is passed along as the default value.
void AdBase::GetPriority() {
    AdConfig* config = AdConfig::Existing();
    if (!config) return;
    const std::string n = ToString();
    priorityBanner = AdConfig::GetOptAsInt(config->GetOpts("banner_opts"), n + "_b", priorityBanner);
    priorityInterstitial = AdConfig::GetOptAsInt(config->GetOpts("full_opts"), n + "_f", priorityInterstitial);
    priorityVideo = AdConfig::GetOptAsInt(config->GetOpts("video_opts"), n + "_v", priorityVideo);
    priorityRectangle = AdConfig::GetOptAsInt(config->GetOpts("rect_opts"), n + "_r", priorityRectangle);
    priorityRVInti = AdConfig::GetOptAsInt(config->GetOpts("rfull_opts"), n + "_rf", priorityRVInti);
}

// Reads the group named after the provider, such as "admob_ids" with key "admob_b" for the banner.
// If the group is empty, the identifiers keep their present values.
void AdBase::GetAdIds() {
    AdConfig* config = AdConfig::Existing();
    const std::string n = ToString();
    AdConfig::Opts ids = config ? config->GetOpts(n + "_ids") : AdConfig::Opts{};
    if (ids.empty()) {
        DebugLog("GetAdIds get ad ids failed.");
        return;
    }
    idBanner = AdConfig::GetOptAsString(ids, n + "_b", idBanner);
    idInterstitail = AdConfig::GetOptAsString(ids, n + "_f", idInterstitail);
    idVideo = AdConfig::GetOptAsString(ids, n + "_v", idVideo);
    idRectangle = AdConfig::GetOptAsString(ids, n + "_r", idRectangle);
    idRVInti = AdConfig::GetOptAsString(ids, n + "_rf", idRVInti);
    appKey = AdConfig::GetOptAsString(ids, "app_key", "");
}

// Needs a configuration, its banner switch on and a priority of at least 1. The request event is
// raised before the hook, so it precedes any result.
void AdBase::RequestBanner() {
    AdConfig* c = AdConfig::Existing();
    if (!c || !c->showBanner || priorityBanner <= 0) return;
    SafeCallback(AdEvent::banner_request);
    OnRequestBanner();
}

void AdBase::RequestInterstitial() {
    AdConfig* c = AdConfig::Existing();
    if (!c || !c->showInterstitial || priorityInterstitial <= 0) return;
    SafeCallback(AdEvent::interstitial_request);
    OnRequestInterstitial();
}

void AdBase::RequestVideo() {
    AdConfig* c = AdConfig::Existing();
    if (!c || !c->showRewardedVideo || priorityVideo <= 0) return;
    SafeCallback(AdEvent::rewardvideo_request);
    OnRequestVideo();
}

// Retries and the reload after closing come through here as well, so switching the format off also
// ends that cycle.
void AdBase::RequestRVInti() {
    AdConfig* c = AdConfig::Existing();
    if (!c || !c->showRVInti || priorityRVInti <= 0) return;
    SafeCallback(AdEvent::rvinterstitial_request);
    OnRequestRVInti();
}

bool AdBase::CanRetryRVIntiReq() const {
    const bool can = CanRetryReq(rvintiRetry);
    DebugLog(std::string("CanRetryRVIntiReq: ") + (can ? "True" : "False") + " ,retryTimes: " + std::to_string(rvintiRetry));
    return can;
}

// The counter is raised after the event, so a listener still sees the old count; the provider has
// to ask CanRetryBannerReq after this returns.
void AdBase::OnBannerLoadFailed(const std::string& error) {
    DebugLog("RequestBanner OnAdFailedToLoad error: " + error);
    bannerLoaded = false;
    SafeCallback(AdEvent::banner_failed);
    ++bannerRetry;
}

void AdBase::OnIntiLoadFailed(const std::string& error) {
    DebugLog("interstitial OnAdFailedToLoad error: " + error);
    interstitialLoaded = false;
    SafeCallback(AdEvent::interstitial_failed);
    ++interstitialRetry;
}

// Clears no flag, since this format has none: whether a video is ready is asked of the provider
// through IsVideoLoaded.
void AdBase::OnRewardVideoFailed(const std::string& error) {
    DebugLog("rewardvideo OnAdFailedToLoad error: " + error);
    SafeCallback(AdEvent::rewardvideo_failed);
    ++rewardVideoRetry;
}

// Here the counter rises before the event, so a listener already sees the new count.
void AdBase::OnRVIntiFailed(const std::string& error) {
    DebugLog("Reward Interstitial LoadFailed: " + error);
    ++rvintiRetry;
    SafeCallback(AdEvent::rvinterstitial_failed);
}
