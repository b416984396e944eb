#pragma once
// The outside services the screens call, answered by the stand-ins of this build: banners
// and interstitials go to the ad coordinator and pacing, remote settings to the configuration, gameplay events go to the stand-in dispatcher, there is no leaderboard, and
// "to the background" only logs (a desktop game has nowhere to go).
#include <string>

#include "platform/engine/Log.h"
#include "ads/AdConfig.h"
#include "ads/AdHelper.h"
#include "ads/AdSdk.h"
#include "shell/standin/AnalyticsManager.h"
#include "ui/ScreenServicesStandIn.h"

namespace standin {

class ShellScreenServices : public ScreenServicesStandIn {
public:
    static ShellScreenServices& Instance() {
        static ShellScreenServices instance;
        return instance;
    }
    void ShowBanner() override {
        if (::AdSdk* sdk = ::AdSdk::Existing()) sdk->ShowBanner();
    }
    void HideBanner() override {
        if (::AdSdk* sdk = ::AdSdk::Existing()) sdk->HideBanner();
    }
    void ShowInterstitial() override {
        if (::AdHelper* helper = ::AdHelper::Existing()) helper->ShowInterstitial();
    }
    bool GetRemoteBool(const std::string& key) override {
        ::AdConfig* config = ::AdConfig::Existing();
        return config && config->BoolValue(key);
    }
    void ReportGameplayEvent(const std::string& event) override { AnalyticsManager::Instance().OnEvent(event); }
    void MoveAppToBackground() override { engine::Log::Info("MoveAppToBackground: nothing to do on this platform"); }
};

}  // namespace standin
