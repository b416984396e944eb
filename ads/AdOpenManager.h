#pragma once
// One app-open ad from the advertising library, shown as the resume ad when the player comes
// back after a long absence ("resume_ad" 3 with the mediation start-up). The library's
// callbacks are moved to the main thread before they touch anything.
#include <functional>
#include <memory>
#include <string>

#include "ads/AdBase.h"
#include "platform/services/AdNetwork.h"
#include "ui/Singleton.h"

class AdOpenManager : public engine::ComponentT<AdOpenManager, Singleton<AdOpenManager>> {
public:
    static constexpr const char* kTypeName = "AdOpenManager";
    static constexpr const char* AdOpenEvent_Req = "AdOpenEvent_Req";
    static constexpr const char* AdOpenEvent_Loaded = "AdOpenEvent_Loaded";
    static constexpr const char* AdOpenEvent_LoadFailed = "AdOpenEvent_LOadFailed";
    static constexpr const char* AdOpenEvent_Show = "AdOpenEvent_Show";

    std::function<bool()> checkShowCallback;
    std::string adUnitId;
    std::shared_ptr<platform::FullScreenAd> ad;
    bool isShowingAd = false;
    bool ready = false;

    bool IsAdAvailable() const { return ad != nullptr; }
    void Init();
    void OnAdMediationReady(AdBase* item, AdBase::AdEvent adEvent);
    void OnInitOpenAd();
    void LoadAd();
    void AdOpenShowCallback() { ShowAdIfAvailable(); }
    void ShowAdIfAvailable();
    void OnAdOpenCallback(const std::string& adEvent);

private:
    // Runs fn on the main thread in the next frame, if the manager still exists then.
    static void OnMain(std::function<void(AdOpenManager&)> fn);
};
