/*
 * Keeps one app-open ad loaded and shows it on request. Init subscribes to the ad events, and the
 * mediation_inited event leads to OnInitOpenAd, which reads the unit id, hooks the show callback
 * into AdSdk and starts the first load. Every handler set on the library's ad goes through OnMain
 * into the AdSdk queue, so ad and isShowingAd change there and not inside the library's own call.
 * A dismissed or failed ad is dropped and the next one requested.
 */
#include "ads/AdOpenManager.h"

#include "ads/AdConfig.h"
#include "ads/AdSdk.h"
#include "services/AgeGateController.h"
#include "services/AnalyticsEvents.h"
#include "services/Messenger.h"
#include "services/ServiceHub.h"
#include "services/ZeltoLog.h"

// AdSdk::Update drains this queue, so nothing posted here runs until an AdSdk updates. The manager
// is looked up when the action runs, not when it is posted.
void AdOpenManager::OnMain(std::function<void(AdOpenManager&)> fn) {
    AdSdk::ExecuteInUpdate([fn = std::move(fn)] {
        if (AdOpenManager* self = AdOpenManager::Existing()) fn(*self);
    });
}

void AdOpenManager::Init() {
    if (ready) return;
    // The flag outlives the manager: a later instance that calls Init adds no second listener, and
    // the existing one finds the new instance through Existing().
    static bool subscribed = false;
    if (!subscribed) {
        subscribed = true;
        Messenger::AddListener(MessengerMessages::MESSAGE_ADSDK_EVENT, [](AdBase* item, AdBase::AdEvent e) {
            if (AdOpenManager* self = AdOpenManager::Existing()) self->OnAdMediationReady(item, e);
        });
    }
    ready = true;
}

void AdOpenManager::OnAdMediationReady(AdBase* item, AdBase::AdEvent adEvent) {
    if (ready && adEvent == AdBase::AdEvent::mediation_inited) OnInitOpenAd();
}

void AdOpenManager::OnInitOpenAd() {
    AdConfig* config = AdConfig::Existing();
    // AdSdk::OnResume calls adOpenShowCallback for the same value 3, so in other modes there is no
    // need to load an ad.
    if (!config || config->adResume != 3) return;
    AdConfig::Opts ids = config->GetOpts("openad_id");
    if (auto it = ids.find("admob"); it != ids.end()) {
        adUnitId = it->second;
        ZeltoLog::Debug("AdOpenManager adUnitId:" + adUnitId);
    }
    if (adUnitId.empty()) {
        ZeltoLog::Debug("AdOpenManager Load Ad Error! adUnitId is empty!");
        return;
    }
    if (AdSdk* sdk = AdSdk::Existing())
        sdk->adOpenShowCallback = [] {
            if (AdOpenManager* self = AdOpenManager::Existing()) self->AdOpenShowCallback();
        };
    LoadAd();
}

void AdOpenManager::LoadAd() {
    platform::AdNetwork* net = platform::Ads();
    if (!net || adUnitId.empty()) return;
    // Runs before each Load, the reloads after a dismissal or a failed show included.
    AgeGateController::TagRequests(*net);
    net->Load(platform::AdFormat::AppOpen, adUnitId,
              [](std::shared_ptr<platform::FullScreenAd> loaded, const platform::AdError& error) {
        OnMain([loaded, error](AdOpenManager& self) {
            if (!loaded) {
                self.OnAdOpenCallback(AdOpenEvent_LoadFailed);
                ZeltoLog::Debug("AdOpenManager Failed to load the ad. (reason: " + error.message + ")");
                return;
            }
            self.ad = loaded;
            self.OnAdOpenCallback(AdOpenEvent_Loaded);
        });
    });
}

void AdOpenManager::ShowAdIfAvailable() {
    if (!ad) {
        ZeltoLog::Debug("AdOpenManager Show, no ad to show!");
        return;
    }
    if (isShowingAd) {
        ZeltoLog::Debug("AdOpenManager Show, isShowingAd:True");
        return;
    }
    if (checkShowCallback && !checkShowCallback()) {
        ZeltoLog::Debug("AdOpenManager Show, checkShowCallback:False");
        return;
    }
    // These handlers capture nothing, above all not the ad: a shared pointer to it held in its own
    // handlers would keep it alive for good.
    ad->onPresented = [] {
        OnMain([](AdOpenManager& self) {
            self.OnAdOpenCallback(AdOpenEvent_Show);
            self.isShowingAd = true;
        });
    };
    ad->onDismissed = [] {
        OnMain([](AdOpenManager& self) {
            ZeltoLog::Debug("AdOpenManager Closed app open ad");
            // The ad is released in the queued action, so it is not destroyed from within its own
            // callback. isShowingAd goes back to false here, or the next show would be refused.
            self.ad.reset();
            self.isShowingAd = false;
            self.LoadAd();
        });
    };
    ad->onFailedToPresent = [](const platform::AdError& e) {
        OnMain([e](AdOpenManager& self) {
            ZeltoLog::Debug("AdOpenManager Failed to present the ad (reason: " + e.message + ")");
            self.ad.reset();
            self.isShowingAd = false;
            self.LoadAd();
        });
    };
    ad->onImpression = [] { OnMain([](AdOpenManager&) { ZeltoLog::Debug("AdOpenManager HandleAdDidRecordImpression"); }); };
    ad->onPaid = [](const platform::AdValue& v) {
        OnMain([v](AdOpenManager&) {
            ZeltoLog::Debug("AdOpenManager Received paid event. (currency: " + v.currencyCode +
                            ", value: " + std::to_string(v.valueMicros));
        });
    };
    ZeltoLog::Debug("AdOpenManager Show app open ad");
    // Showing from the moment it is asked: a resume before the library reports the ad on
    // screen must not show it a second time.
    isShowingAd = true;
    ad->Show(nullptr);
}

// Only the four known events reach analytics; another string is logged and ends here. For example,
// AdOpenEvent_LoadFailed is reported as "Fail".
void AdOpenManager::OnAdOpenCallback(const std::string& adEvent) {
    ZeltoLog::Debug("AdOpenManager AdOpenCallback: " + adEvent);
    std::string action;
    if (adEvent == AdOpenEvent_Req) action = "Request";
    else if (adEvent == AdOpenEvent_Loaded) action = "Loaded";
    else if (adEvent == AdOpenEvent_LoadFailed) action = "Fail";
    else if (adEvent == AdOpenEvent_Show) action = "Open";
    else return;
    ZeltoLog::Debug("OnAdEvent adForm: ADOpen,adAction:" + action + ",adType:admob");
    Services().analytics->OnEvent(AnalyticsEvents::AdForm(AnalyticsEvents::kAdOpen, action, "admob"));
}
