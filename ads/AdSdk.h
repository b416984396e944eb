#pragma once
// The one object between the game and the ad items. It waits for the configuration, creates
// one item per enabled provider through the factory, starts loading every format, chooses
// which loaded item shows a banner, an interstitial, a rewarded video or a rewarded
// interstitial by the configured priorities, paces interstitials by count or cool-down, shows
// a resume ad after a long absence, and turns every ad event into a Messenger message.
//
// Items report events from any thread; they are queued under a lock and handled once a frame
// on the main thread. Its random draws come from a source of its own (never the game's), so a
// seeded game replays the same whatever the ads do.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdBase.h"
#include "ads/RemoteConfigProvider.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "ui/Singleton.h"

enum class AdSdkError {
    undefine = 0,
    fetch_remoteconfig_error = 1,
    interstitial_show_nofill = 2,
    rewardvideo_show_nofill = 3,
    rewardinti_show_nofill = 4,
};

const char* AdSdkErrorName(AdSdkError e);

struct SelfAdCampaign;

class AdSdk : public engine::ComponentT<AdSdk, Singleton<AdSdk>> {
public:
    static constexpr const char* kTypeName = "AdSdk";
    static constexpr const char* TAG = "[Zelto.AdSdk]";

    using AdCreateAdItemCallback = std::function<std::shared_ptr<AdBase>(const std::string&)>;
    using AdBreakItemCallback = std::function<engine::GameObject*()>;
    using AdCheckShowBannerCallback = std::function<bool()>;
    using AdOpenShowCallback = std::function<void()>;
    using AdIsRemoveAdCallback = std::function<bool()>;
    using AdIsMuteCallback = std::function<bool()>;
    using AdCheckShowSelfAdCallback = std::function<bool()>;
    using AdBannerStateCallback = std::function<void(bool)>;
    using BoolCallback = std::function<void(bool)>;

    static inline AdBannerPosition BANNER_POSITION = AdBannerPosition::Bottom;
    static inline RemoteMode REMOTECONFIG_MODE = RemoteMode::Engine;

    // Runs the action on the main thread in the next frame; callable from any thread.
    static void ExecuteInUpdate(std::function<void()> action);
    // Drops every queued action (a new run in the same process, tests).
    static void ClearQueue();

    std::vector<std::pair<std::string, std::shared_ptr<AdBase>>> adList;
    std::shared_ptr<AdBase> currentBanner;
    engine::Ref<engine::GameObject> canvasGo;
    bool isInited = false;
    bool isRequestAd = false;
    bool isAdInited = false;
    bool showSelfAd = false;
    bool isLandscape = false;
    std::int64_t pauseDT = 0;
    std::shared_ptr<AdSelfBase> selfAdWrapper;
    std::vector<std::string> recommendAds;
    engine::Ref<engine::GameObject> adBreakObj;
    BoolCallback rewardInterstitialCallback;
    std::int64_t latelyShowIntiDT = kMinTime;
    bool isMediationInited = false;
    bool isAutoShowBanner = true;
    bool isShowBanner = false;
    BoolCallback rewardedVideoCallback;
    AdIsRemoveAdCallback isRemoveAdCallback;
    AdCheckShowBannerCallback checkShowBannerCallback;
    AdCheckShowSelfAdCallback checkShowSelfAdCallback;
    AdBannerStateCallback bannerStateCallback;
    AdBreakItemCallback adBreakItemCallback;
    AdIsMuteCallback adIsMuteCallback;
    AdOpenShowCallback adOpenShowCallback;
    AdCreateAdItemCallback createAdItemCallback;
    // Whether the player has rated the game (the rating record); none counts as not rated.
    std::function<bool()> hasRatedCallback;
    // The application version compared with "skip_version".
    static inline std::string applicationVersion = "1.0.0";
    // The uniform draw from 0 to max - 1 behind every choice (tests replace it).
    std::function<int(int)> drawRandom;

    // The item whose rewarded video is on screen, and the one whose interstitial is on its way
    // or on screen: only their own events answer the waiting callback or end the wait.
    std::shared_ptr<AdBase> rewardedVideoItem;
    std::shared_ptr<AdBase> interstitialItem;
    bool interstitialPending = false;
    bool interstitialOpen = false;

    static constexpr std::int64_t kMinTime = -62135596800;  // 0001-01-01 00:00:00 UTC

    void Init(engine::GameObject* go, AdCreateAdItemCallback createItem, bool autoShowBanner);
    void SetAdBreakItemCallback(AdBreakItemCallback callback) { adBreakItemCallback = std::move(callback); }
    void ShowBanner();
    void HideBanner();
    // What the banner on show takes of the screen's height, 0 when none shows.
    float BannerRoom() const { return isShowBanner && currentBanner ? currentBanner->BannerHeight() : 0; }
    void AutoShowBanner();
    bool ShowInterstitial(const std::vector<std::string>& exclude = {});
    bool ShowSmartInterstitial(int times, const std::vector<std::string>& exclude = {});
    void ShowInterstitial(std::shared_ptr<SelfAdCampaign> campaign, const std::string& tracking);
    void ShowRewardedVideo() { ShowRewardedVideo(nullptr); }
    void ShowRewardedVideo(BoolCallback callback);
    bool IsVideoReady();
    int GetVideoReadyCount();
    void ShowRewardInterstitial(BoolCallback callback);
    bool IsRewardInterstitialReady();
    bool IsRectangleReady();
    bool IsShowSelfAd();
    std::shared_ptr<SelfAdCampaign> GetRecommendCampaign();
    std::shared_ptr<SelfAdCampaign> GetQuitSelfAdCampaign();
    bool IsRemoveAd() const { return isRemoveAdCallback && isRemoveAdCallback(); }
    bool IsMuteAd() const { return adIsMuteCallback && adIsMuteCallback(); }
    void SetMute();
    void SetOrientation(bool landscape, bool hideBanner, bool forceReqAd, float delay);
    bool IsLandscape() const { return isLandscape; }
    void SetAdItemActive(const std::string& name, bool active);
    void DelayCallback(float delay, std::function<void()> callback);
    void OnAdEvent(AdBase* ad, AdBase::AdEvent adEvent);
    AdBase* Item(const std::string& name) const;
    // True while an interstitial-like ad covers the game (pending, open, rewarded on screen).
    bool IsFullScreenBusy() const { return interstitialPending || interstitialOpen || rewardedVideoItem != nullptr; }

    // The app went to the background (true) or came back (false).
    void OnApplicationPause(bool paused);
    void OnPause();
    void OnResume();

protected:
    void Update() override;

private:
    engine::Routine DelayInitAdConf();
    void DoInitAds();
    void DoInitMediationAds();
    void StartReqAds();
    void FireEvent(std::shared_ptr<AdBase> ad, AdBase::AdEvent adEvent);
    bool CanShowBanner();
    void DoShowBanner();
    void DoHideBanner();
    void SafeShowBannerStateCallback();
    bool RatedBlocks() const;
    std::shared_ptr<AdBase> GetShowInterstitialItem(const std::vector<std::string>& exclude);
    engine::Routine DelayShowInterstitial(std::shared_ptr<AdBase> ad);
    bool IsShowAdBreak(const AdBase& ad) const;
    std::shared_ptr<AdBase> GetShowRewardVideo();
    void OnRewardInterstitialCallback(bool value);
    void ParseRecommendOpt();
    engine::GameObject* GetAdBreakGameObj();
    void SetAdBeakObjActive(bool active);
    void DebugLog(const std::string& text) const;
    int Draw(int max);
    std::shared_ptr<AdBase> Shared(AdBase* ad) const;
    // Weighted choice: the candidate whose running total is >= r (orAbove) or > r.
    static std::shared_ptr<AdBase> Pick(const std::vector<std::pair<std::shared_ptr<AdBase>, int>>& totals, int r,
                                        bool orAbove);

    std::mt19937 rng_{std::random_device{}()};
    bool configErrorSent_ = false;

    static std::mutex& QueueLock();
    static std::vector<std::function<void()>>& Queue();
    static inline bool adEventsQueueEmpty = true;
};
