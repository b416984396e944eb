/*
 * Loads and shows ads through a platform::AdNetwork and turns the library's callbacks into AdEvent
 * notifications. A request passes the checks in AdBase, reaches an OnRequest method here, drops
 * the ad held for that format and loads a new one, whose handlers hop through
 * AdSdk::ExecuteInUpdate before they change fields. A failed load may be repeated through
 * RetryLater, while a full-screen ad that closed or could not be shown is replaced at once.
 * Handlers hold the item by weak pointer, so it has to be owned by a std::shared_ptr; otherwise
 * the lock fails and the callbacks do nothing.
 */
#include "ads/AdAdmob.h"

#include "ads/AdConfig.h"
#include "ads/AdSdk.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "services/AgeGateController.h"
#include "services/Messenger.h"
#include "services/TimerUtils.h"
#include "services/ZeltoLog.h"

// Captures the item weakly, so work that is still queued does not prolong its life; if the item is
// gone when the queue runs, fn is dropped without a call.
void AdAdmob::OnMain(std::function<void(AdAdmob&)> fn) {
    std::weak_ptr<AdBase> weak = weak_from_this();
    AdSdk::ExecuteInUpdate([weak, fn = std::move(fn)] {
        // The locked pointer is held for the length of the call, so fn cannot see the item
        // destroyed halfway through.
        if (auto self = weak.lock()) fn(static_cast<AdAdmob&>(*self));
    });
}

// Joins code and message with a comma and no space: code 3 with message "timeout" gives
// "3,timeout".
std::string AdAdmob::GetErrorMsg(const platform::AdError& error) {
    return std::to_string(error.code) + "," + error.message;
}

// A valueMicros of 2500 therefore stands for 0.0025 of a currency unit. The format names sent from
// this class are "banner", "interstitial", "reward_video" and "rewarded_inti"; listeners that tell
// formats apart depend on these spellings.
void AdAdmob::SendPaidMsgEvent(const platform::AdValue& value, const std::string& adNetwork,
                               const std::string& adFormat) {
    // Analytics takes the amount in millionths; the currency is the account's.
    Messenger::Broadcast<std::int64_t, std::string, std::string>(Msg_AdAdmob_OnPaidEvent, value.valueMicros, adNetwork,
                                                                 adFormat);
}

// Takes one of the Request methods of AdBase, not an OnRequest hook, so the configuration switches
// and the priority are checked again when the delay ends. An item deactivated in the meantime thus
// stops retrying by itself. Without an AdSdk instance there is nothing to run the delay and the
// retry is dropped.
void AdAdmob::RetryLater(void (AdBase::*request)()) {
    AdSdk* sdk = AdSdk::Existing();
    if (!sdk) return;
    std::weak_ptr<AdBase> weak = weak_from_this();
    sdk->DelayCallback(static_cast<float>(retryInterval), [weak, request] {
        if (auto self = weak.lock()) (self.get()->*request)();
    });
}

void AdAdmob::Init(engine::GameObject* go, EventCallback callback) { AdBase::Init(go, std::move(callback)); }

// Appends without removing duplicates. The list is handed to the network in OnInit, so devices
// have to be added before Init to count for that initialisation.
void AdAdmob::AddTestDevices(const std::vector<std::string>& deviceIds) {
    if (!deviceIds.empty()) testDeviceIds.insert(testDeviceIds.end(), deviceIds.begin(), deviceIds.end());
}

// The test devices are set before Initialize, so they are in place when the library starts. A null
// network_ leaves inited false and the item idle.
void AdAdmob::OnInit() {
    if (!network_) return;
    network_->SetTestDeviceIds(testDeviceIds);
    DebugLog(ToString() + " SetRequestConfiguration!");
    std::weak_ptr<AdBase> weak = weak_from_this();
    network_->Initialize([weak](const std::vector<platform::AdapterStatus>& status) {
        // The library's thread: straight to the main thread.
        AdSdk::ExecuteInUpdate([weak, status] {
            // The call is virtual, so the mediation item gets its own completion handler from this
            // same path.
            if (auto self = weak.lock()) static_cast<AdAdmob&>(*self).HandleInitCompleteAction(status);
        });
    });
}

// Completes the deferral begun in SetMute: a mute asked for before initialisation was just
// recorded and is applied here.
void AdAdmob::HandleInitCompleteAction(const std::vector<platform::AdapterStatus>&) {
    inited = true;
    if (muted && network_) network_->SetAppMuted(true);
}

// Replaces the base version without calling it, so inited and the deferred mute are handled here
// again; a change to those steps in the base has to be repeated here. It adds a log line per
// adapter and announces mediation_inited.
void AdAdmobM::HandleInitCompleteAction(const std::vector<platform::AdapterStatus>& status) {
    inited = true;
    if (muted && network_) network_->SetAppMuted(true);
    for (auto& a : status)
        ZeltoLog::IntegrationLog("Init...AdSdk Adapter: " + a.adapterClass + (a.ready ? " is initialized." : " not ready."));
    // Raised last, so a listener that reacts by requesting ads finds inited set and the mute
    // applied.
    SafeCallback(AdEvent::mediation_inited);
}

// Works in either order with initialisation: before it, muted is remembered for
// HandleInitCompleteAction; after it, the network is muted directly.
void AdAdmob::SetMute() {
    muted = true;
    if (inited && network_) network_->SetAppMuted(true);
}

// ------------------------------------------------------------------ banner

void AdAdmob::OnRequestBanner() {
    // RequestBanner has already raised banner_request by now. With an empty identifier no failure
    // event follows and no retry is scheduled.
    if (idBanner.empty()) {
        DebugLog("banner id empty.");
        return;
    }
    if (!network_) return;
    // The old view is destroyed and the flag cleared before the new view exists, so ShowBanner
    // does nothing until the new one has loaded.
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
    bannerLoaded = false;
    platform::BannerSize size;
    AdConfig* config = AdConfig::Existing();
    // Adaptive is the default: a missing configuration gives true, and just BANNER_TYPE_STANDARD
    // gives false.
    size.adaptive = !(config && config->bannerType == AdConfig::BANNER_TYPE_STANDARD);
    AdSdk* sdk = AdSdk::Existing();
    size.landscape = sdk && sdk->IsLandscape();
    // The tags are put on the network before the view is created and loaded, so that this request
    // is made with them in place.
    AgeGateController::TagRequests(*network_);
    auto view = network_->CreateBanner(idBanner, size,
                                       bannerPosition == AdBannerPosition::Top ? platform::BannerAnchor::Top
                                                                               : platform::BannerAnchor::Bottom);
    // Stored before Load, because the handlers below compare their own view with bannerView to
    // recognise the current one.
    bannerView = view;
    // The view owns its handlers, so capturing it strongly in them would form a cycle that keeps
    // it alive. The weak pointer avoids that.
    std::weak_ptr<platform::BannerView> weakView = view;
    view->onLoaded = [this_ = weak_from_this(), weakView] {
        AdSdk::ExecuteInUpdate([this_, weakView] {
            auto self = std::static_pointer_cast<AdAdmob>(this_.lock());
            // A callback queued by a view that has since been replaced fails this comparison;
            // without it, the old view's result would mark the new banner as loaded.
            if (!self || self->bannerView != weakView.lock()) return;
            // State is updated and the view hidden before banner_loaded goes out. The event runs
            // synchronously and its receiver may call ShowBanner at once, which a later Hide would
            // undo.
            self->bannerRetry = 0;
            self->bannerLoaded = true;
            self->bannerStamp = TimerUtils::GetTimeStamp();
            self->bannerView->Hide();  // AdSdk decides when it shows
            self->SafeCallback(AdEvent::banner_loaded);
        });
    };
    view->onFailedToLoad = [this_ = weak_from_this(), weakView](const platform::AdError& error) {
        AdSdk::ExecuteInUpdate([this_, weakView, error] {
            auto self = std::static_pointer_cast<AdAdmob>(this_.lock());
            // An error from a replaced view is ignored too, since it would clear the flag of the
            // current banner and use up one of its retries.
            if (!self || self->bannerView != weakView.lock()) return;
            // OnBannerLoadFailed has to run first because it raises the counter that
            // CanRetryBannerReq reads. With retryTimes 3, the first and second failures in a row
            // (counter 1 and 2) schedule a retry, and the third (counter 3) does not.
            self->OnBannerLoadFailed(GetErrorMsg(error));
            if (self->CanRetryBannerReq()) self->RetryLater(&AdBase::RequestBanner);
        });
    };
    view->onPaid = [this_ = weak_from_this(), weakView](const platform::AdValue& value) {
        AdSdk::ExecuteInUpdate([this_, weakView, value] {
            auto self = std::static_pointer_cast<AdAdmob>(this_.lock());
            auto v = weakView.lock();
            // There is no comparison with bannerView here: a payment for a replaced view is still
            // reported, as long as that view object exists to name its adapter.
            if (!self || !v) return;
            self->DebugLog("banner OnPaidEvent");
            self->SendPaidMsgEvent(value, GetMediationAdapterClassName(v->GetResponseInfo()), "banner");
        });
    };
    view->onOpening = [this_ = weak_from_this()] {
        AdSdk::ExecuteInUpdate([this_] {
            if (auto self = this_.lock()) self->DebugLog("banner OnAdOpening");
        });
    };
    // Starts loading once all handlers are attached, so that a fast result is not missed.
    view->Load();
}

void AdAdmob::ShowBanner() {
    // Does nothing before a banner has loaded; the call is not remembered, so it has to be
    // repeated after banner_loaded.
    if (!bannerLoaded || !bannerView) return;
    // The position is applied at each show because SetBannerPosition merely stores it; a banner
    // already on screen moves at the next ShowBanner.
    switch (bannerPosition) {
        case AdBannerPosition::Top: bannerView->SetPosition(platform::BannerAnchor::Top); break;
        case AdBannerPosition::Bottom: bannerView->SetPosition(platform::BannerAnchor::Bottom); break;
        // A custom position has no anchor of its own: the view was created at the bottom and gets
        // its coordinates here.
        case AdBannerPosition::Custom: bannerView->SetPosition(bannerPosX, bannerPosY); break;
    }
    bannerView->Show();
}

// Leaves bannerLoaded as it is, so the same view can be shown again without a new request.
void AdAdmob::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdAdmob::ShowRectangle(int x, int y) {
    if (rectangleView) {
        rectangleView->SetPosition(x, y);
        rectangleView->Show();
    }
}

void AdAdmob::HideRectangle() {
    if (rectangleView) rectangleView->Hide();
}

// ------------------------------------------------------------------ interstitial

void AdAdmob::OnRequestInterstitial() {
    // An empty identifier ends the request quietly, after interstitial_request was already raised.
    if (idInterstitail.empty()) {
        DebugLog("interstitial id empty.");
        return;
    }
    if (!network_) return;
    // From here until the new ad arrives IsInterstitalLoaded answers false, since it asks the ad
    // object rather than the flag.
    if (interstitial) interstitial->Destroy();
    interstitial.reset();
    interstitialLoaded = false;
    std::weak_ptr<AdBase> weak = weak_from_this();
    AgeGateController::TagRequests(*network_);
    network_->Load(platform::AdFormat::Interstitial, idInterstitail,
                   [weak](std::shared_ptr<platform::FullScreenAd> ad, const platform::AdError& error) {
        // The ad is captured strongly, so it survives the move to the main thread, and is released
        // there if the item no longer exists.
        AdSdk::ExecuteInUpdate([weak, ad, error] {
            auto self = std::static_pointer_cast<AdAdmob>(weak.lock());
            if (!self) return;
            // A null ad is the sign of a failed load; error is read in this case alone.
            if (!ad) {
                self->OnIntiLoadFailed(GetErrorMsg(error));
                if (self->CanRetryIntiReq()) self->RetryLater(&AdBase::RequestInterstitial);
                return;
            }
            self->DebugLog("interstitial OnAdLoaded");
            self->interstitial = ad;
            // Clearing the counter on success makes the retry limit apply to failures in a row,
            // not to the total over the session.
            self->interstitialRetry = 0;
            self->interstitialLoaded = true;
            self->interstitialStamp = TimerUtils::GetTimeStamp();
            // onPaid below is stored in the ad itself, so it has to refer to the ad weakly or the
            // ad would own itself.
            std::weak_ptr<platform::FullScreenAd> weakAd = ad;
            ad->onPresented = [weak] {
                AdSdk::ExecuteInUpdate([weak] {
                    if (auto s = weak.lock()) {
                        s->DebugLog("interstitial OnAdOpening");
                        s->SafeCallback(AdEvent::interstitial_opened);
                    }
                });
            };
            ad->onImpression = [weak] {
                AdSdk::ExecuteInUpdate([weak] {
                    if (auto s = weak.lock()) s->DebugLog("interstitial OnAdDidRecordImpression");
                });
            };
            ad->onPaid = [weak, weakAd](const platform::AdValue& value) {
                AdSdk::ExecuteInUpdate([weak, weakAd, value] {
                    auto s = std::static_pointer_cast<AdAdmob>(weak.lock());
                    auto a = weakAd.lock();
                    if (!s) return;
                    s->DebugLog("interstitial OnPaidEvent");
                    // Unlike the banner, the payment is reported even when the ad object is
                    // already gone, as the replacement request after closing may release it before
                    // this runs.
                    s->SendPaidMsgEvent(value, a ? GetMediationAdapterClassName(a->GetResponseInfo()) : "",
                                        "interstitial");
                });
            };
            // The load had succeeded, so the replacement is requested at once, without RetryLater
            // and without counting against interstitialRetry.
            ad->onFailedToPresent = [weak](const platform::AdError& e) {
                AdSdk::ExecuteInUpdate([weak, e] {
                    auto s = std::static_pointer_cast<AdAdmob>(weak.lock());
                    if (!s) return;
                    s->DebugLog("interstitial OnAdFailedToShow error: " + e.message);
                    s->interstitialLoaded = false;
                    s->SafeCallback(AdEvent::interstitial_show_failed);
                    s->RequestInterstitial();
                });
            };
            ad->onDismissed = [weak] {
                AdSdk::ExecuteInUpdate([weak] {
                    auto s = std::static_pointer_cast<AdAdmob>(weak.lock());
                    if (!s) return;
                    s->DebugLog("interstitial OnAdClosed");
                    s->interstitialLoaded = false;
                    // The closed event precedes RequestInterstitial, so listeners hear
                    // interstitial_closed before the interstitial_request of the next ad. That
                    // request also destroys the closed ad, which happens here on the main thread
                    // and not inside the library's own callback.
                    s->SafeCallback(AdEvent::interstitial_closed);
                    s->RequestInterstitial();
                });
            };
            // Sent last because the receiver may show the ad immediately, and by then the handlers
            // for opening, payment and closing have to be attached.
            self->SafeCallback(AdEvent::interstitial_loaded);
        });
    });
}

void AdAdmob::ShowInterstitial() {
    // The check covers both a missing ad and one that can no longer be shown. Show gets no reward
    // handler since this format grants none.
    if (IsInterstitalLoaded()) interstitial->Show(nullptr);
}

// ------------------------------------------------------------------ rewarded video

void AdAdmob::OnRequestVideo() {
    if (idVideo.empty()) {
        DebugLog("rewardvideo id empty.");
        return;
    }
    if (!network_) return;
    // No loaded flag is cleared for this format: IsVideoLoaded depends on rewardVideo and its
    // CanShow alone.
    if (rewardVideo) rewardVideo->Destroy();
    rewardVideo.reset();
    // Kept for the duration logged on success: a request at 12.0 whose ad arrives at 14.5 logs
    // 2.500000.
    videoRequestTime_ = engine::Time::realtimeSinceStartup();
    std::weak_ptr<AdBase> weak = weak_from_this();
    AgeGateController::TagRequests(*network_);
    network_->Load(platform::AdFormat::Rewarded, idVideo,
                   [weak](std::shared_ptr<platform::FullScreenAd> ad, const platform::AdError& error) {
        AdSdk::ExecuteInUpdate([weak, ad, error] {
            auto self = std::static_pointer_cast<AdAdmob>(weak.lock());
            if (!self) return;
            if (!ad) {
                self->OnRewardVideoFailed(GetErrorMsg(error));
                if (self->CanRetryVideoReq()) self->RetryLater(&AdBase::RequestVideo);
                return;
            }
            self->DebugLog("rewardvideo OnAdLoaded");
            self->rewardVideo = ad;
            self->rewardVideoRetry = 0;
            self->rewardedVideoStamp = TimerUtils::GetTimeStamp();
            self->DebugLog("request video sec: " +
                           std::to_string(engine::Time::realtimeSinceStartup() - self->videoRequestTime_));
            std::weak_ptr<platform::FullScreenAd> weakAd = ad;
            ad->onFailedToPresent = [weak](const platform::AdError& e) {
                AdSdk::ExecuteInUpdate([weak, e] {
                    auto s = std::static_pointer_cast<AdAdmob>(weak.lock());
                    if (!s) return;
                    // A failed show must not leave an earlier reward standing, so the mark is
                    // cleared before listeners are told.
                    s->getReward = false;
                    s->DebugLog("rewardvideo OnAdFailedToShow error: " + e.message);
                    // The caller waiting for this video hears that it failed.
                    s->SafeCallback(AdEvent::rewardvideo_show_failed);
                    s->RequestVideo();
                });
            };
            ad->onPresented = [weak] {
                AdSdk::ExecuteInUpdate([weak] {
                    auto s = std::static_pointer_cast<AdAdmob>(weak.lock());
                    if (!s) return;
                    // Each showing starts without a reward, so one left from before cannot be paid
                    // out at the next closing.
                    s->getReward = false;
                    s->DebugLog("rewardvideo OnAdOpening");
                    s->SafeCallback(AdEvent::rewardvideo_opened);
                });
            };
            ad->onImpression = [weak] {
                AdSdk::ExecuteInUpdate([weak] {
                    if (auto s = weak.lock()) s->DebugLog("rewardvideo OnAdDidRecordImpression");
                });
            };
            ad->onPaid = [weak, weakAd](const platform::AdValue& value) {
                AdSdk::ExecuteInUpdate([weak, weakAd, value] {
                    auto s = std::static_pointer_cast<AdAdmob>(weak.lock());
                    auto a = weakAd.lock();
                    if (!s) return;
                    s->DebugLog("rewardvideo OnPaidEvent");
                    s->SendPaidMsgEvent(value, a ? GetMediationAdapterClassName(a->GetResponseInfo()) : "",
                                        "reward_video");
                });
            };
            ad->onDismissed = [weak] {
                AdSdk::ExecuteInUpdate([weak] {
                    // Closing is put off by one frame because the reward and the dismissal are
                    // queued separately. If the reward's entry comes just after the dismissal's,
                    // it still sets getReward before closed reads it; read at once, the reward
                    // would be lost. With no scheduler the closing runs immediately.
                    engine::RoutineScheduler* rs = engine::RoutineScheduler::Current();
                    auto closed = [weak] {
                        auto s = std::static_pointer_cast<AdAdmob>(weak.lock());
                        if (!s) return;
                        s->DebugLog("rewardvideo OnAdClosed");
                        // The finished event goes out before the closed one, so a listener can
                        // grant the reward before it treats the video as over. Clearing the mark
                        // afterwards makes each reward count once.
                        if (s->getReward) {
                            s->SafeCallback(AdEvent::rewardvideo_finished);
                            s->getReward = false;
                        }
                        s->SafeCallback(AdEvent::rewardvideo_closed);
                        s->RequestVideo();
                    };
                    if (rs) rs->RunNextFrame(closed);
                    else closed();
                });
            };
            self->SafeCallback(AdEvent::rewardvideo_loaded);
        });
    });
}

void AdAdmob::ShowRewardedVideo() {
    if (!IsVideoLoaded()) return;
    std::weak_ptr<AdBase> weak = weak_from_this();
    // The handler merely notes the reward; rewardvideo_finished waits for the dismissal, so the
    // player is rewarded after the video has left the screen.
    rewardVideo->Show([weak] {
        AdSdk::ExecuteInUpdate([weak] {
            auto s = std::static_pointer_cast<AdAdmob>(weak.lock());
            if (!s) return;
            s->DebugLog("rewardvideo OnAdRewarded");
            s->getReward = true;
        });
    });
}

// ------------------------------------------------------------------ rewarded interstitial

void AdAdmob::OnRequestRVInti() {
    if (idRVInti.empty()) {
        DebugLog("reward inti id empty.");
        return;
    }
    if (!network_) return;
    // IsRVInterstitalLoaded needs both this flag and the ad pointer, and both are cleared before
    // the new load starts.
    rvintiLoaded = false;
    if (rewardedInterstitialAd) rewardedInterstitialAd->Destroy();
    rewardedInterstitialAd.reset();
    std::weak_ptr<AdBase> weak = weak_from_this();
    AgeGateController::TagRequests(*network_);
    network_->Load(platform::AdFormat::RewardedInterstitial, idRVInti,
                   [weak](std::shared_ptr<platform::FullScreenAd> ad, const platform::AdError& error) {
        AdSdk::ExecuteInUpdate([weak, ad, error] {
            auto self = std::static_pointer_cast<AdAdmob>(weak.lock());
            if (!self) return;
            if (!ad) {
                // OnRVIntiFailed raises rvintiRetry before CanRetryRVIntiReq reads it, so the
                // order of these two calls matters.
                self->OnRVIntiFailed(GetErrorMsg(error));
                if (self->CanRetryRVIntiReq()) self->RetryLater(&AdBase::RequestRVInti);
                return;
            }
            self->rewardedInterstitialAd = ad;
            self->SafeCallback(AdEvent::rvinterstitial_loaded);
            std::weak_ptr<platform::FullScreenAd> weakAd = ad;
            ad->onPresented = [weak] {
                AdSdk::ExecuteInUpdate([weak] {
                    if (auto s = weak.lock()) {
                        s->DebugLog("reward inti OnAdDidPresentFullScreenContent");
                        s->SafeCallback(AdEvent::rvinterstitial_opened);
                    }
                });
            };
            ad->onDismissed = [weak] {
                AdSdk::ExecuteInUpdate([weak] {
                    auto s = std::static_pointer_cast<AdAdmob>(weak.lock());
                    if (!s) return;
                    s->DebugLog("reward inti OnAdDidDismissFullScreenContent");
                    // The ad is given up before the events go out, so a listener that asks
                    // IsRVInterstitalLoaded during them is told false.
                    s->rvintiLoaded = false;
                    s->rewardedInterstitialAd.reset();
                    // The mark is left set here; ShowRewardedInterstitial clears it before the
                    // next showing.
                    if (s->getRVIntiReward) s->SafeCallback(AdEvent::rvinterstitial_finished);
                    s->SafeCallback(AdEvent::rvinterstitial_closed);
                    s->RequestRVInti();
                });
            };
            ad->onImpression = [weak] {
                AdSdk::ExecuteInUpdate([weak] {
                    if (auto s = weak.lock()) s->DebugLog("reward inti OnAdDidRecordImpression");
                });
            };
            ad->onPaid = [weak, weakAd](const platform::AdValue& value) {
                AdSdk::ExecuteInUpdate([weak, weakAd, value] {
                    auto s = std::static_pointer_cast<AdAdmob>(weak.lock());
                    auto a = weakAd.lock();
                    if (!s) return;
                    s->DebugLog("reward inti OnPaidEvent");
                    s->SendPaidMsgEvent(value, a ? GetMediationAdapterClassName(a->GetResponseInfo()) : "",
                                        "rewarded_inti");
                });
            };
            ad->onFailedToPresent = [weak](const platform::AdError&) {
                AdSdk::ExecuteInUpdate([weak] {
                    auto s = std::static_pointer_cast<AdAdmob>(weak.lock());
                    if (!s) return;
                    s->DebugLog("reward inti OnAdFailedToPresentFullScreenContent");
                    // Reward, flag and ad are all cleared before the failure is announced, and a
                    // replacement is requested after it.
                    s->getRVIntiReward = false;
                    s->rvintiLoaded = false;
                    s->rewardedInterstitialAd.reset();
                    s->SafeCallback(AdEvent::rvinterstitial_show_failed);
                    s->RequestRVInti();
                });
            };
            self->rvintiLoaded = true;
        });
    });
}

void AdAdmob::ShowRewardedInterstitial() {
    if (!IsRVInterstitalLoaded()) return;
    // Cleared ahead of Show, so a reward from the previous showing cannot carry over. The rewarded
    // video does the same step in its onPresented handler instead.
    getRVIntiReward = false;
    std::weak_ptr<AdBase> weak = weak_from_this();
    rewardedInterstitialAd->Show([weak] {
        AdSdk::ExecuteInUpdate([weak] {
            auto s = std::static_pointer_cast<AdAdmob>(weak.lock());
            if (!s) return;
            s->getRVIntiReward = true;
            s->DebugLog(std::string("ShowRewardedInterstitial getRVIntiReward:") + "True");
        });
    });
}
