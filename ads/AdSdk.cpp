/*
 * Runs the ad providers' items and picks which of them serves each request. Init starts a routine
 * that waits for AdConfig, creates the items into adList and has them request their ads, at once
 * or after the first mediation_inited. Item events enter through OnAdEvent, wait in a locked queue
 * and reach FireEvent from Update, which broadcasts them, answers the stored callbacks and brings
 * the banner back. The show methods check the configuration first and then choose among the loaded
 * items, by highest priority for banners and by weighted draw for the full-screen formats.
 */
#include "ads/AdSdk.h"

#include <algorithm>

#include "ads/AdConfig.h"
#include "ads/SelfAd.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/DeviceServices.h"
#include "services/Messenger.h"
#include "services/TimerUtils.h"
#include "services/Utils.h"
#include "services/ZeltoLog.h"

using AdEvent = AdBase::AdEvent;

// The switch has no default, so a compiler can warn about a new enumerator without a name; a value
// outside the enumeration gets "undefine" from the last return.
const char* AdSdkErrorName(AdSdkError e) {
    switch (e) {
        case AdSdkError::undefine: return "undefine";
        case AdSdkError::fetch_remoteconfig_error: return "fetch_remoteconfig_error";
        case AdSdkError::interstitial_show_nofill: return "interstitial_show_nofill";
        case AdSdkError::rewardvideo_show_nofill: return "rewardvideo_show_nofill";
        case AdSdkError::rewardinti_show_nofill: return "rewardinti_show_nofill";
    }
    return "undefine";
}

// Function-local statics are made on first use, so an action can be queued before an AdSdk exists
// and whatever the order of static initialization. This lock guards both the queue and
// adEventsQueueEmpty.
std::mutex& AdSdk::QueueLock() {
    static std::mutex lock;
    return lock;
}
std::vector<std::function<void()>>& AdSdk::Queue() {
    static std::vector<std::function<void()>> queue;
    return queue;
}

void AdSdk::ExecuteInUpdate(std::function<void()> action) {
    std::lock_guard lock(QueueLock());
    Queue().push_back(std::move(action));
    // Set under the same lock as the push. Update looks at this flag alone, so an action pushed
    // without it would wait until the next push.
    adEventsQueueEmpty = false;
}

// Drops what is still waiting; actions that Update has already swapped out run all the same.
void AdSdk::ClearQueue() {
    std::lock_guard lock(QueueLock());
    Queue().clear();
    adEventsQueueEmpty = true;
}

void AdSdk::Update() {
    // Ticked before the queue is drained, so actions queued during the tick run in this same
    // frame.
    if (platform::AdNetwork* net = platform::Ads()) net->Tick(engine::Time::deltaTime());
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(QueueLock());
        if (adEventsQueueEmpty) return;
        // The actions are taken out under the lock and run after it is released. An action may
        // call ExecuteInUpdate itself, and locking this non-recursive mutex again on the same
        // thread would be undefined. What it adds runs in the next frame.
        actions.swap(Queue());
        adEventsQueueEmpty = true;
    }
    for (auto& a : actions)
        if (a) a();
}

void AdSdk::DebugLog(const std::string& text) const { ZeltoLog::Debug(TAG, "[3040] " + text); }

// Returns a number from 0 to max - 1. The drawRandom hook replaces the generator and its result is
// clamped: with max 5, a hook that returns 9 gives 4. A max of 0 or less gives 0, as the
// distribution needs a range that is not empty.
int AdSdk::Draw(int max) {
    if (max <= 0) return 0;
    if (drawRandom) return std::clamp(drawRandom(max), 0, max - 1);
    return std::uniform_int_distribution<int>(0, max - 1)(rng_);
}

// Finds the owning pointer for the raw one an event carries, by address only, without
// dereferencing it. The house-ad item is checked apart because DoInitAds can keep it in
// selfAdWrapper without putting it in adList.
std::shared_ptr<AdBase> AdSdk::Shared(AdBase* ad) const {
    for (auto& [name, item] : adList)
        if (item.get() == ad) return item;
    if (selfAdWrapper && selfAdWrapper.get() == ad) return selfAdWrapper;
    return nullptr;
}

AdBase* AdSdk::Item(const std::string& name) const {
    for (auto& [n, item] : adList)
        if (n == name) return item.get();
    return nullptr;
}

// ------------------------------------------------------------------ start-up

void AdSdk::Init(engine::GameObject* go, AdCreateAdItemCallback createItem, bool autoShowBanner) {
    canvasGo = go;
    createAdItemCallback = std::move(createItem);
    isAutoShowBanner = autoShowBanner;
    // A second Init only takes over the new canvas, callback and banner flag and moves the
    // existing items to the canvas; the routine is not started again.
    if (isInited) {
        DebugLog("AdSdk Already init ads!");
        for (auto& [name, item] : adList) item->ChangeParent(go);
        return;
    }
    // Gives OnResume a starting point, since a pause before isAdInited is not recorded.
    pauseDT = TimerUtils::GetTimeStamp();
    isInited = true;
    StartRoutine(DelayInitAdConf());
}

engine::Routine AdSdk::DelayInitAdConf() {
    int polls = 0;
    for (;;) {
        AdConfig* config = AdConfig::Existing();
        if (config && config->ready) break;
        co_await engine::WaitSeconds(0.2f);
        // 100 polls of 0.2 seconds make about 20 seconds. The error goes out once, and the loop
        // keeps polling, so a late configuration still starts the ads.
        if (++polls == 100 && !configErrorSent_) {
            configErrorSent_ = true;
            Messenger::Broadcast(MessengerMessages::MESSAGE_ADSDK_ERROR_EVENT, AdSdkError::fetch_remoteconfig_error);
        }
    }
    AdConfig& config = *AdConfig::Existing();
    ZeltoLog::IntegrationLog("Init...AdSdk...");
    // The page opens only when the package named by the URL's "id" parameter is not installed. The
    // ad start-up goes on in either case.
    if (config.force_redirect == 1 && !config.redirect_url.empty()) {
        const std::string id = Utils::GetUrlParameter(config.redirect_url, "id");
        if (!platform::Device().IsPackageInstalled(id)) platform::Device().OpenUrl(config.redirect_url);
    }
    // The version named in the configuration gets no ads: adList stays empty and isAdInited false,
    // so the later show methods find no item.
    if (config.skip_version == applicationVersion) {
        DebugLog("Application.version: " + applicationVersion + ", con version: " + config.skip_version);
        co_return;
    }
    if (config.IsMediationOpen()) {
        ZeltoLog::IntegrationLog("Init...AdSdk, DoInitMediationAds");
        DoInitMediationAds();
    } else {
        ZeltoLog::IntegrationLog("Init...AdSdk, DoInitAds");
        DoInitAds();
    }
}

void AdSdk::DoInitAds() {
    if (!createAdItemCallback) {
        ZeltoLog::IntegrationLog("Init...AdSdk Error! createAdItem is null");
        return;
    }
    AdConfig& config = *AdConfig::Existing();
    std::vector<std::shared_ptr<AdBase>> created;
    for (const std::string& name : config.providers) {
        std::shared_ptr<AdBase> item = createAdItemCallback(name);
        if (!item) continue;
        if (name == "own") {
            // Done before the mediation check below, so the house-ad item is kept in selfAdWrapper
            // even if it does not enter adList. The cast gives null when the item is not an
            // AdSelfBase.
            ParseRecommendOpt();
            selfAdWrapper = std::dynamic_pointer_cast<AdSelfBase>(item);
            showSelfAd = true;
        }
        if (item->IsMediationClass()) continue;
        item->SetBannerPosition(BANNER_POSITION);
        // A provider named twice keeps its first place in the list but holds the later item.
        auto it = std::find_if(adList.begin(), adList.end(), [&](auto& e) { return e.first == name; });
        if (it != adList.end()) it->second = item;
        else adList.emplace_back(name, item);
    }
    // Init starts only when the list is complete: an event raised during it is looked up in adList
    // by OnAdEvent and would be dropped if its item were not there yet.
    for (auto& [name, item] : adList)
        item->Init(canvasGo.Get(), [](AdBase* ad, AdEvent e) {
            if (AdSdk* sdk = AdSdk::Existing()) sdk->OnAdEvent(ad, e);
        });
    isAdInited = true;
    Messenger::Broadcast(MessengerMessages::MESSAGE_ADSDK_ADITEMS_READY);
    ZeltoLog::IntegrationLog("Init...AdSdk, AdItems Ready. count:" + std::to_string(adList.size()));
    StartReqAds();
}

// Unlike DoInitAds, this keeps the mediation items in adList and requests no ads itself. The first
// mediation_inited event to reach FireEvent does that through StartReqAds.
void AdSdk::DoInitMediationAds() {
    if (!createAdItemCallback) {
        ZeltoLog::IntegrationLog("Init...AdSdk Error! createAdItem is null");
        return;
    }
    AdConfig& config = *AdConfig::Existing();
    std::vector<std::shared_ptr<AdBase>> plain, mediated;
    for (const std::string& name : config.mediation_providers) {
        std::shared_ptr<AdBase> item = createAdItemCallback(name);
        if (name == "own") {
            ParseRecommendOpt();
            selfAdWrapper = std::dynamic_pointer_cast<AdSelfBase>(item);
            showSelfAd = true;
        }
        if (!item) continue;
        (item->IsMediationClass() ? mediated : plain).push_back(item);
        item->SetBannerPosition(BANNER_POSITION);
        auto it = std::find_if(adList.begin(), adList.end(), [&](auto& e) { return e.first == name; });
        if (it != adList.end()) it->second = item;
        else adList.emplace_back(name, item);
    }
    auto sink = [](AdBase* ad, AdEvent e) {
        if (AdSdk* sdk = AdSdk::Existing()) sdk->OnAdEvent(ad, e);
    };
    // Plain items are initialized before the mediation ones, so they have had their Init call by
    // the time a mediation item reports ready and StartReqAds asks the whole list for ads.
    for (auto& item : plain) {
        DebugLog("DoInitMediationAds 1 adList : " + item->ToString());
        item->Init(canvasGo.Get(), sink);
    }
    for (auto& item : mediated) {
        DebugLog("DoInitMediationAds 2 mediation adList : " + item->ToString());
        item->Init(canvasGo.Get(), sink);
    }
    isAdInited = true;
    ZeltoLog::IntegrationLog("Init...AdSdk, AdItems Ready. mediation count:" + std::to_string(mediated.size()));
    Messenger::Broadcast(MessengerMessages::MESSAGE_ADSDK_ADITEMS_READY);
}

// Serves the plain start-up, the first mediation_inited and a forced request from SetOrientation.
// Muting comes before the requests for each item.
void AdSdk::StartReqAds() {
    for (auto& [name, item] : adList) {
        if (IsMuteAd()) item->SetMute();
        item->RequestBanner();
        item->RequestInterstitial();
        item->RequestVideo();
        item->RequestRVInti();
    }
    // With no item (ads off) nothing was requested, so a later show is no "no fill".
    isRequestAd = !adList.empty();
}

// ------------------------------------------------------------------ events

void AdSdk::OnAdEvent(AdBase* ad, AdEvent adEvent) {
    // The queued event holds the item weakly, so it does not prolong its life. If the item is
    // replaced in adList and freed before Update runs, the lock gives null and FireEvent logs and
    // drops the event.
    std::weak_ptr<AdBase> weak;
    if (auto shared = Shared(ad)) weak = shared;
    const bool known = !weak.expired();
    ExecuteInUpdate([weak, known, adEvent] {
        AdSdk* sdk = AdSdk::Existing();
        if (!sdk) return;
        sdk->FireEvent(known ? weak.lock() : nullptr, adEvent);
    });
}

void AdSdk::FireEvent(std::shared_ptr<AdBase> ad, AdEvent adEvent) {
    if (!ad) {
        DebugLog("FireEvent Error ad is null!");
        return;
    }
    DebugLog("FireEvent:" + ad->ToString() + ",event:" + AdBase::AdEventName(adEvent));
    // Listeners hear of the event before the state below changes: on interstitial_closed,
    // interstitialOpen is still true while they run, so a ShowInterstitial from a listener is
    // refused.
    Messenger::Broadcast(MessengerMessages::MESSAGE_ADSDK_EVENT, ad.get(), adEvent);
    const bool videoItem = rewardedVideoItem && rewardedVideoItem == ad;
    switch (adEvent) {
        case AdEvent::banner_loaded:
            AutoShowBanner();
            break;
        case AdEvent::interstitial_closed:
        case AdEvent::interstitial_show_failed:
            // Only the interstitial being tracked lifts the one-at-a-time guard; a close reported
            // by another item leaves it in place.
            if (interstitialItem == ad) {
                interstitialOpen = false;
                interstitialItem.reset();
            }
            AutoShowBanner();
            break;
        case AdEvent::rvinterstitial_closed:
            AutoShowBanner();
            break;
        case AdEvent::rewardvideo_finished:
            if (videoItem && rewardedVideoCallback) {
                // The callback is moved out and the member cleared before the call, because it may
                // start another video that stores a new callback. Clearing afterwards would wipe
                // that one. A moved-from std::function has no specified content, hence the
                // explicit nullptr.
                auto cb = std::move(rewardedVideoCallback);
                rewardedVideoCallback = nullptr;
                cb(true);
            } else {
                // With no caller waiting on this item, the completion goes out as a message
                // instead.
                Messenger::Broadcast(MessengerMessages::MESSAGE_REWARDED_VIDEO_COMPLETE);
            }
            AutoShowBanner();
            break;
        case AdEvent::rewardvideo_failed:
        case AdEvent::rewardvideo_closed:
        case AdEvent::rewardvideo_show_failed:
            // Only the item that was told to show answers its caller: another item's failed
            // retry load must not cancel the video the player is watching.
            if (videoItem) {
                // A close or a failed show ends the video, so the item is no longer tracked; after
                // rewardvideo_failed it stays tracked. When rewardvideo_finished came first, the
                // callback is already gone, and the close that follows does not answer false.
                if (adEvent != AdEvent::rewardvideo_failed) rewardedVideoItem.reset();
                if (rewardedVideoCallback) {
                    auto cb = std::move(rewardedVideoCallback);
                    rewardedVideoCallback = nullptr;
                    cb(false);
                }
            }
            break;
        case AdEvent::rvinterstitial_show_failed:
            OnRewardInterstitialCallback(false);
            break;
        case AdEvent::rvinterstitial_finished:
            OnRewardInterstitialCallback(true);
            break;
        case AdEvent::mediation_inited:
            // With two mediation items, the first to report starts the requests for the whole list
            // and the second starts none.
            if (ad->IsMediationClass() && !isMediationInited) {
                isMediationInited = true;
                StartReqAds();
            }
            break;
        default:
            break;
    }
}

// ------------------------------------------------------------------ banners

bool AdSdk::RatedBlocks() const {
    // With adAfterRate on, ads are held back until hasRatedCallback returns true; with no callback
    // set they stay held back. A missing configuration does not block here, so callers check for
    // it themselves.
    AdConfig* config = AdConfig::Existing();
    return config && config->adAfterRate && !(hasRatedCallback && hasRatedCallback());
}

bool AdSdk::CanShowBanner() {
    const bool can = !checkShowBannerCallback || checkShowBannerCallback();
    DebugLog(std::string("CanShowBanner : ") + (can ? "True" : "False"));
    return can;
}

void AdSdk::ShowBanner() { DoShowBanner(); }

// isShowBanner is true after a successful show, so a banner the game asked for returns after a
// full-screen ad even with automatic showing off. HideBanner clears isShowBanner but not
// isAutoShowBanner.
void AdSdk::AutoShowBanner() {
    if (isAutoShowBanner || isShowBanner) DoShowBanner();
}

void AdSdk::DoShowBanner() {
    AdConfig* config = AdConfig::Existing();
    if (!config || !config->showBanner || RatedBlocks() || IsRemoveAd() || !CanShowBanner()) return;
    std::shared_ptr<AdBase> best;
    for (auto& [name, item] : adList) {
        if (!item->IsBannerLoaded()) continue;
        DebugLog(" ad = " + name + ", IsBannerLoaded = True, priority = " + std::to_string(item->priorityBanner));
        // The comparison is strict, so equal priorities go to the earlier item: with 3, 5 and 5
        // the second one wins.
        if (!best || item->priorityBanner > best->priorityBanner) best = item;
    }
    if (!best) return;
    // The old banner goes before the new one is shown. On such a switch bannerStateCallback hears
    // false from DoHideBanner and then the state of the new banner.
    if (currentBanner && currentBanner != best) {
        DebugLog("Hide Current banner : " + currentBanner->ToString());
        DoHideBanner();
    }
    DebugLog("Refresh banner!");
    currentBanner = best;
    best->ShowBanner();
    isShowBanner = true;
    SafeShowBannerStateCallback();
    // Sent directly and not through the queue, so listeners hear of it before this method returns.
    Messenger::Broadcast(MessengerMessages::MESSAGE_ADSDK_EVENT, best.get(), AdEvent::banner_show);
}

void AdSdk::HideBanner() {
    isShowBanner = false;
    DoHideBanner();
}

// Leaves isShowBanner alone, which is what sets it apart from HideBanner: a switch between items
// must not cancel the wish for a banner. The callback gets false even when no banner was up.
void AdSdk::DoHideBanner() {
    if (bannerStateCallback) bannerStateCallback(false);
    if (currentBanner) currentBanner->HideBanner();
    currentBanner.reset();
}

void AdSdk::SafeShowBannerStateCallback() {
    if (bannerStateCallback) bannerStateCallback(currentBanner && currentBanner->IsBannerLoaded());
}

// ------------------------------------------------------------------ interstitials

std::shared_ptr<AdBase> AdSdk::Pick(const std::vector<std::pair<std::shared_ptr<AdBase>, int>>& totals, int r,
                                    bool orAbove) {
    // The totals are running sums. Priorities 3 and 5 give 3 and 8, with draws from 0 to 7.
    // Without orAbove, 0 to 2 pick the first item and 3 to 7 the second, a 3 to 5 split. With
    // orAbove, 0 to 3 pick the first and 4 to 7 the second, so it is 4 to 4.
    for (auto& [item, total] : totals)
        if (orAbove ? total >= r : total > r) return item;
    return nullptr;
}

std::shared_ptr<AdBase> AdSdk::GetShowInterstitialItem(const std::vector<std::string>& exclude) {
    std::vector<std::pair<std::shared_ptr<AdBase>, int>> totals;
    int total = 0;
    for (auto& [name, item] : adList) {
        const bool loaded = item->IsInterstitalLoaded();
        // Priority 0 takes an item out of the draw. The test matters because Pick is used with
        // orAbove here: a first item with total 0 would otherwise win on a draw of 0.
        if (loaded && item->priorityInterstitial > 0 &&
            std::find(exclude.begin(), exclude.end(), name) == exclude.end()) {
            total += item->priorityInterstitial;
            totals.emplace_back(item, total);
        }
        DebugLog("ad = " + name + ", IsInterstitalLoaded = " + (loaded ? "True" : "False") +
                 ", InterstitalPriority = " + std::to_string(item->priorityInterstitial) +
                 ", total = " + std::to_string(total));
    }
    if (totals.empty()) return nullptr;
    // Deliberately ">=": the first candidate also takes the draw equal to its own total.
    return Pick(totals, Draw(total), true);
}

// True means that a show has been scheduled, not that the ad is on screen: DelayShowInterstitial
// may still find it gone.
bool AdSdk::ShowInterstitial(const std::vector<std::string>& exclude) {
    AdConfig* config = AdConfig::Existing();
    if (!config || !config->showInterstitial || RatedBlocks() || IsRemoveAd()) return false;
    // One at a time: a second request while one is on its way or on screen is no "no fill".
    if (interstitialPending || interstitialOpen) {
        DebugLog("ShowInterstitial: one is already pending or open");
        return false;
    }
    std::shared_ptr<AdBase> ad = GetShowInterstitialItem(exclude);
    if (!ad) {
        // A no-fill is reported only once ads have been requested; before that, an empty list is
        // expected.
        if (isRequestAd)
            Messenger::Broadcast(MessengerMessages::MESSAGE_ADSDK_ERROR_EVENT, AdSdkError::interstitial_show_nofill);
        return false;
    }
    // Set before the routine starts, since it waits at least until the next frame and a second
    // request in that time must be turned down.
    interstitialPending = true;
    interstitialItem = ad;
    StartRoutine(DelayShowInterstitial(ad));
    return true;
}

// Takes the item by shared pointer, so it stays alive across the waits even if adList gets a new
// one.
engine::Routine AdSdk::DelayShowInterstitial(std::shared_ptr<AdBase> ad) {
    AdConfig* config = AdConfig::Existing();
    const int delay = config ? config->show_delay : 0;
    // The wait is random, in whole seconds below show_delay: a value of 3 waits 0, 1 or 2 seconds.
    // Without a delay the show still moves to the next frame.
    if (delay >= 1) co_await engine::WaitSeconds(static_cast<float>(Draw(delay)));
    else co_await engine::NextFrame();
    const bool adBreak = IsShowAdBreak(*ad);
    if (adBreak) {
        // The ad-break notice is up for one second before the ad and is taken down at the end,
        // whether or not the ad was shown.
        SetAdBeakObjActive(true);
        co_await engine::WaitSeconds(1);
    }
    interstitialPending = false;
    // Asked again because the ad may have been lost during the waits. interstitialOpen then stays
    // true until FireEvent gets the close or the failed show of this item.
    if (ad->IsInterstitalLoaded()) {
        interstitialOpen = true;
        ad->ShowInterstitial();
        // The cooldown in ShowSmartInterstitial counts from the show and not from the request; an
        // ad that was lost does not restart it.
        latelyShowIntiDT = TimerUtils::GetTimeStamp();
        DebugLog("ShowIntiCD lately : " + std::to_string(latelyShowIntiDT));
    } else {
        interstitialItem.reset();
        DebugLog("ShowInterstitial: " + ad->ToString() + " lost its interstitial before the show");
    }
    if (adBreak) SetAdBeakObjActive(false);
}

bool AdSdk::IsShowAdBreak(const AdBase& ad) const {
    AdConfig* config = AdConfig::Existing();
    if (!config) return false;
    const std::string name = ad.ToString();
    // An entry matches anywhere in the item's text, so a short one can match several providers.
    for (auto& b : config->adBreaks)
        if (name.find(b) != std::string::npos) return true;
    return false;
}

bool AdSdk::ShowSmartInterstitial(int times, const std::vector<std::string>& exclude) {
    AdConfig* config = AdConfig::Existing();
    if (!config || !config->showInterstitial) return false;
    if (config->full_mode != AdConfig::FULL_MODE_CD) {
        // Turning away intervals below 1 also keeps the modulo from dividing by zero. An interval
        // of 3 lets times 0, 3 and 6 through.
        if (config->show_interval < 1) return false;
        if (times % config->show_interval != 0) return false;
        return ShowInterstitial(exclude);
    }
    const std::int64_t seconds = TimerUtils::GetTimeStamp() - latelyShowIntiDT;
    DebugLog("ShowIntiCD now:" + std::to_string(seconds));
    // With show_cd 30, a call 20 seconds after the last show returns false and one at 30 seconds
    // goes ahead. A show_cd below 1 means no cooldown.
    if (config->show_cd < 1 || seconds >= config->show_cd) return ShowInterstitial(exclude);
    return false;
}

// ------------------------------------------------------------------ rewarded

std::shared_ptr<AdBase> AdSdk::GetShowRewardVideo() {
    std::vector<std::pair<std::shared_ptr<AdBase>, int>> totals;
    int total = 0;
    for (auto& [name, item] : adList) {
        const bool loaded = item->IsVideoLoaded();
        if (loaded) {
            total += item->priorityVideo;
            totals.emplace_back(item, total);
        }
        DebugLog(" ad = " + name + ", IsVideoLoaded = " + (loaded ? "True" : "False") +
                 ", priority = " + std::to_string(item->priorityVideo) + ", total = " + std::to_string(total));
    }
    if (totals.empty()) return nullptr;
    // With the strict comparison, an item of priority 0 is not drawn: priorities 0 and 4 give
    // totals 0 and 4, and draws 0 to 3 all pick the second. If only items of priority 0 are
    // loaded, the draw is 0 and the result is null.
    return Pick(totals, Draw(total), false);
}

void AdSdk::ShowRewardedVideo(BoolCallback callback) {
    AdConfig* config = AdConfig::Existing();
    if (!isInited || !config || !config->showRewardedVideo) return;
    std::shared_ptr<AdBase> ad = GetShowRewardVideo();
    if (!ad) {
        if (isRequestAd)
            Messenger::Broadcast(MessengerMessages::MESSAGE_ADSDK_ERROR_EVENT, AdSdkError::rewardvideo_show_nofill);
        return;
    }
    // Callback and item are stored before the show, because FireEvent needs both to match the
    // item's events to this caller. They are replaced only once an item was picked, so a call that
    // finds none leaves a video already under way its callback.
    rewardedVideoCallback = std::move(callback);
    rewardedVideoItem = ad;
    ad->ShowRewardedVideo();
}

bool AdSdk::IsVideoReady() {
    AdConfig* config = AdConfig::Existing();
    if (!config || !config->showRewardedVideo) return false;
    for (auto& [name, item] : adList)
        if (item->IsVideoLoaded()) return true;
    return false;
}

// Counts loaded videos without looking at showRewardedVideo, so it can be above zero while
// IsVideoReady is false.
int AdSdk::GetVideoReadyCount() {
    int n = 0;
    for (auto& [name, item] : adList)
        if (item->IsVideoLoaded()) ++n;
    return n;
}

void AdSdk::ShowRewardInterstitial(BoolCallback callback) {
    // Stored first, so the refusals below can answer false through the same path as the events.
    rewardInterstitialCallback = std::move(callback);
    AdConfig* config = AdConfig::Existing();
    if (!config || !config->showRVInti) {
        OnRewardInterstitialCallback(false);
        return;
    }
    std::vector<std::pair<std::shared_ptr<AdBase>, int>> totals;
    int total = 0;
    for (auto& [name, item] : adList) {
        const bool loaded = item->IsRVInterstitalLoaded();
        if (loaded) {
            total += item->priorityRVInti;
            totals.emplace_back(item, total);
        }
        DebugLog("Show Reward Interstitial ad = " + name + ", IsRVInterstitalLoaded = " + (loaded ? "True" : "False") +
                 ", priority = " + std::to_string(item->priorityRVInti) + ", total = " + std::to_string(total));
    }
    std::shared_ptr<AdBase> ad = totals.empty() ? nullptr : Pick(totals, Draw(total), false);
    if (ad) {
        // The answer comes later from FireEvent: true on rvinterstitial_finished, false on
        // rvinterstitial_show_failed.
        ad->ShowRewardedInterstitial();
        return;
    }
    if (isRequestAd)
        Messenger::Broadcast(MessengerMessages::MESSAGE_ADSDK_ERROR_EVENT, AdSdkError::rewardinti_show_nofill);
    OnRewardInterstitialCallback(false);
}

// Clears the member before the call, so the callback may request another ad, and a second event
// for the same request finds nothing to call.
void AdSdk::OnRewardInterstitialCallback(bool value) {
    auto cb = std::move(rewardInterstitialCallback);
    rewardInterstitialCallback = nullptr;
    if (cb) cb(value);
}

bool AdSdk::IsRewardInterstitialReady() {
    AdConfig* config = AdConfig::Existing();
    if (!config || !config->showRVInti) return false;
    for (auto& [name, item] : adList)
        if (item->IsRVInterstitalLoaded()) return true;
    return false;
}

bool AdSdk::IsRectangleReady() {
    AdConfig* config = AdConfig::Existing();
    if (!config || !config->showRectangle) {
        DebugLog("IsRectangleReady is showRectangle: false");
        return false;
    }
    if (RatedBlocks()) {
        DebugLog("IsRectangleReady user not rated.");
        return false;
    }
    for (auto& [name, item] : adList)
        if (item->IsRectangleLoaded()) return true;
    return false;
}

// ------------------------------------------------------------------ other

bool AdSdk::IsShowSelfAd() {
    // The callback's answer overwrites the stored flag, so the last answer remains in force if the
    // callback is later removed.
    if (checkShowSelfAdCallback) showSelfAd = checkShowSelfAdCallback();
    return showSelfAd;
}

void AdSdk::SetMute() {
    for (auto& [name, item] : adList) item->SetMute();
}

void AdSdk::SetOrientation(bool landscape, bool hideBanner, bool forceReqAd, float delay) {
    isLandscape = landscape;
    DebugLog(std::string("SetOrientation isLandscape:") + (landscape ? "True" : "False") +
             ",force:" + (forceReqAd ? "True" : "False") + "hideBanner:" + (hideBanner ? "True" : "False"));
    if (hideBanner) HideBanner();
    // Before the items are ready no new request is needed, as the start-up makes its own. The
    // delayed action looks up the AdSdk again instead of keeping a pointer to this one.
    if (forceReqAd && isAdInited)
        DelayCallback(delay, [] {
            if (AdSdk* sdk = AdSdk::Existing()) sdk->StartReqAds();
        });
}

void AdSdk::SetAdItemActive(const std::string& name, bool active) {
    if (AdBase* item = Item(name)) item->SetActive(active);
}

void AdSdk::DelayCallback(float delay, std::function<void()> callback) {
    engine::RoutineScheduler* s = engine::RoutineScheduler::Current();
    // Without a running scheduler, or with an empty callback, the call does nothing.
    if (!s || !callback) return;
    s->RunAfter(delay, std::move(callback), this);
}

void AdSdk::OnApplicationPause(bool paused) {
    if (!isAdInited) return;
    // On a return to the game the resume ad is decided first, and the items are told of the change
    // afterwards.
    if (paused) OnPause();
    else OnResume();
    for (auto& [name, item] : adList) item->OnPause(paused);
}

void AdSdk::OnPause() { pauseDT = TimerUtils::GetTimeStamp(); }

void AdSdk::OnResume() {
    AdConfig* config = AdConfig::Existing();
    if (!config) return;
    // Whole minutes, rounded down: 119 seconds count as 1, so a video_menu of 2 needs at least 120
    // seconds away.
    const std::int64_t minutes = (TimerUtils::GetTimeStamp() - pauseDT) / 60;
    if (minutes < config->video_menu || config->adResume <= 0) return;
    DebugLog("OnResume ts.TotalMinutes: " + std::to_string(minutes) + ", ready to play resume ad!");
    // Mode 2 falls back to an interstitial when no video is loaded, and mode 3 leaves the show to
    // the app-open manager that set the callback. Modes 1 and 2 still pass the checks of the show
    // methods they call.
    switch (config->adResume) {
        case 1: ShowInterstitial(); break;
        case 2:
            if (IsVideoReady()) ShowRewardedVideo();
            else ShowInterstitial();
            break;
        case 3:
            if (adOpenShowCallback) adOpenShowCallback();
            break;
        default: break;
    }
}

// The notice is made on first use and kept in adBreakObj. Position and scale are set after the
// parent because they are relative to it, and it starts hidden until SetAdBeakObjActive turns it
// on.
engine::GameObject* AdSdk::GetAdBreakGameObj() {
    if (engine::GameObject* obj = adBreakObj.Get()) return obj;
    if (!adBreakItemCallback || !canvasGo) return nullptr;
    engine::GameObject* obj = adBreakItemCallback();
    if (!obj) return nullptr;
    obj->SetParent(canvasGo.Get());
    obj->SetAsLastSibling();
    obj->transform().SetLocalPosition({0, 0, 0});
    obj->transform().localScale = {1, 1, 1};
    obj->SetActive(false);
    adBreakObj = obj;
    return obj;
}

void AdSdk::SetAdBeakObjActive(bool active) {
    engine::GameObject* obj = GetAdBreakGameObj();
    if (!obj) return;
    obj->SetActive(active);
    // Moved to the end again on each showing, since objects added to the canvas in the meantime
    // would otherwise come after it.
    if (active) obj->SetAsLastSibling();
}

// ------------------------------------------------------------------ house ads

void AdSdk::ParseRecommendOpt() {
    AdConfig* config = AdConfig::Existing();
    if (!config) return;
    AdConfig::Opts opts = config->GetOpts("recommend_ads");
    const std::string ids = AdConfig::GetOptAsString(opts, "ids", "");
    // The list is used only with "exe" above 0 and at least some ids; otherwise recommendAds stays
    // as it is.
    if (AdConfig::GetOptAsInt(opts, "exe", 0) <= 0 || ids.empty()) return;
    size_t parts = 0, start = 0;
    for (;;) {
        // Splits at each slash, and the part after the last one ends the loop: "a/b/c" adds three
        // entries, and text without a slash adds one. Empty parts are kept as entries.
        size_t slash = ids.find('/', start);
        recommendAds.push_back(ids.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        ++parts;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    DebugLog("ParseRecommendOpt recommendAds: " + std::to_string(recommendAds.size()) + ", ids_str: " + ids +
             ", ids: " + std::to_string(parts));
}

// Takes the first id with a campaign available and moves it to the end, so that the others get
// their turn. With A, B, C and nothing for A, B is returned and the order becomes A, C, B. Returns
// null when no id has one.
std::shared_ptr<SelfAdCampaign> AdSdk::GetRecommendCampaign() {
    for (size_t i = 0; i < recommendAds.size(); ++i) {
        std::shared_ptr<SelfAdCampaign> campaign;
        if (!SelfAd::Instance().TryGetAdCampaign(recommendAds[i], !isLandscape, campaign)) continue;
        // Copied before the erase, which would invalidate a reference to the entry. The loop ends
        // right after the change, so the shifted positions do no harm.
        std::string id = recommendAds[i];
        recommendAds.erase(recommendAds.begin() + static_cast<long>(i));
        recommendAds.push_back(id);
        return campaign;
    }
    return nullptr;
}

std::shared_ptr<SelfAdCampaign> AdSdk::GetQuitSelfAdCampaign() { return SelfAd::Instance().GetInterstitial(!isLandscape); }

// Shows the given campaign through the house-ad item at once, without the draw, the delay or the
// pending state of the other overload. Does nothing when no house-ad item was created.
void AdSdk::ShowInterstitial(std::shared_ptr<SelfAdCampaign> campaign, const std::string& tracking) {
    if (selfAdWrapper) selfAdWrapper->ShowInterstitial(std::move(campaign), tracking);
}
