/*
 * Splits an ad item into fixed entry points and replaceable hooks. Callers use RequestBanner and
 * its siblings, which are not virtual and check the configuration before they call the OnRequest
 * hooks. A hook that is not overridden does nothing and the loaded queries answer false, so a
 * provider implements just the formats it has. Results come back through the state fields and
 * eventCallback; the fields have no lock, so they have to be used from one thread.
 */
#pragma once
// One configured source of advertisements, named by its provider name ("admob", "admob2",
// "admob3", "admobm", "own"): its unit identifiers and priorities from the configuration, its
// load state per format, the retry counters, and the event sink into AdSdk.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdCoordinator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"


// The shared-pointer base lets callbacks refer to the item weakly. That link does not exist yet
// during construction, so callbacks are to be registered from OnInit or later, not from a
// constructor.
class AdBase : public std::enable_shared_from_this<AdBase> {
public:
    static constexpr const char* TAG = "[Zelto.AdBase]";

    // The numbering is part of what analytics record: values are appended, never renumbered.
    enum class AdEvent {
        // AdEventName uses these numbers as positions in its table, so an appended value needs its
        // name appended there too.
        banner_request = 0, banner_loaded = 1, banner_failed = 2, banner_click = 3, banner_show = 4,
        interstitial_request = 5, interstitial_loaded = 6, interstitial_failed = 7, interstitial_opened = 8,
        interstitial_click = 9, interstitial_closed = 10, interstitial_show_success = 11,
        interstitial_show_failed = 12, rewardvideo_request = 13, rewardvideo_loaded = 14,
        rewardvideo_failed = 15, rewardvideo_click = 16, rewardvideo_opened = 17, rewardvideo_finished = 18,
        rewardvideo_closed = 19, rvinterstitial_request = 20, rvinterstitial_loaded = 21,
        rvinterstitial_failed = 22, rvinterstitial_opened = 23, rvinterstitial_show_failed = 24,
        rvinterstitial_finished = 25, rvinterstitial_closed = 26, rectangle_request = 27,
        rectangle_loaded = 28, rectangle_failed = 29, mediation_inited = 30, banner_is_show = 31,
        // A rewarded video that the library could not show.
        rewardvideo_show_failed = 32,
    };
    static const char* AdEventName(AdEvent e);

    using EventCallback = std::function<void(AdBase*, AdEvent)>;

    virtual ~AdBase() = default;

    // Receives the item as a raw pointer, which does not keep the item alive beyond the call.
    EventCallback eventCallback;
    AdBannerPosition bannerPosition = AdBannerPosition::Bottom;
    // A priority of 0 or less disables requests for that format. As they start at 0, an item
    // requests nothing until GetPriority has found a higher value.
    int priorityBanner = 0, priorityInterstitial = 0, priorityVideo = 0, priorityRectangle = 0, priorityRVInti = 0;
    engine::Ref<engine::GameObject> goParent;
    std::string appKey;
    // The configuration keys end in _b, _f, _rf, _v and _r, in the order of these fields.
    std::string idBanner, idInterstitail, idRVInti, idVideo, idRectangle;
    // Rewarded video has no flag here; IsVideoLoaded answers for it.
    bool bannerLoaded = false, rectangleLoaded = false, interstitialLoaded = false, rvintiLoaded = false;
    int bannerPosX = 0, bannerPosY = 0;
    // This value and retryTimes hold until Init, which replaces both from the configuration.
    int retryInterval = 10;
    int retryTimes = 5;
    // Counts failed loads for comparison with retryTimes; SetDefaultValue resets the banner,
    // interstitial and both rewarded counters.
    int bannerRetry = 0, interstitialRetry = 0, rewardVideoRetry = 0, rectangleRetry = 0, rvintiRetry = 0;
    std::int64_t bannerStamp = 0, interstitialStamp = 0, rewardedVideoStamp = 0, retangleStamp = 0, rvintiStamp = 0;
    int bannerSize = 50;
    bool debugLog = true;

    // More than a label for the log: it forms the configuration keys, so two items with the same
    // name would read the same identifiers and priorities, and a renamed item needs renamed keys.
    virtual std::string ToString() const { return "adbase"; }
    virtual void ChangeParent(engine::GameObject* go) { goParent = go; }
    virtual void Init(engine::GameObject* go, EventCallback callback);
    virtual void OnInit() {}
    virtual void OnRequestBanner() {}
    virtual void OnRequestRectangle() {}
    virtual void OnRequestInterstitial() {}
    virtual void OnRequestVideo() {}
    virtual void OnRequestRVInti() {}
    virtual void AddTestDevices(const std::vector<std::string>& deviceIds) {}
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void ShowInterstitial() {}
    virtual void ShowRewardedVideo() {}
    virtual void ShowRewardedInterstitial() {}
    virtual bool IsBannerLoaded() { return false; }
    // The screen strip its banner takes while it shows (canvas units), else 0.
    virtual float BannerHeight() { return 0; }
    virtual bool IsInterstitalLoaded() { return false; }
    virtual bool IsVideoLoaded() { return false; }
    virtual bool IsRVInterstitalLoaded() { return false; }
    virtual void OnPause(bool isPaused) {}
    virtual void SetMute() {}
    // Stores the position without moving anything; it is up to the provider to apply it when it
    // creates or shows the banner.
    virtual void SetBannerPosition(AdBannerPosition position) { bannerPosition = position; }
    virtual bool IsRectangleLoaded() { return false; }
    virtual void ShowRectangle(int x, int y) {}
    virtual void HideRectangle() {}
    virtual bool IsMediationClass() { return false; }

    void SafeCallback(AdEvent adEvent);
    void DebugLog(const std::string& text) const;
    void SetDefaultValue(engine::GameObject* go, EventCallback callback);
    void RequestBanner();
    void RequestInterstitial();
    void RequestVideo();
    void RequestRVInti();
    void GetPriority();
    void GetAdIds();
    int GetRetryInterval() const { return retryInterval; }
    // The comparison is strict and made after the failure was counted: with retryTimes 5, failures
    // one to four allow another attempt and the fifth does not. A retryTimes of 0 allows none.
    bool CanRetryReq(int reqTimes) const { return reqTimes < retryTimes; }
    bool CanRetryBannerReq() const { return CanRetryReq(bannerRetry); }
    bool CanRetryIntiReq() const { return CanRetryReq(interstitialRetry); }
    bool CanRetryVideoReq() const { return CanRetryReq(rewardVideoRetry); }
    bool CanRetryRVIntiReq() const;
    void OnBannerLoadFailed(const std::string& error);
    void OnIntiLoadFailed(const std::string& error);
    void OnRewardVideoFailed(const std::string& error);
    void OnRVIntiFailed(const std::string& error);
    void SetActive(bool active);
};

// The house-ad item's base: it also shows a given campaign.
struct SelfAdCampaign;
class AdSelfBase : public AdBase {
public:
    // Declaring this overload hides the version without arguments for calls through AdSelfBase;
    // the using line below brings it back, so both forms can be called.
    virtual void ShowInterstitial(std::shared_ptr<SelfAdCampaign> adUnit, const std::string& tracking) {}
    using AdBase::ShowInterstitial;
};
