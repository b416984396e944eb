#pragma once
// The outside services the screens call, answered by the stand-ins of this build: banners
// and interstitials go to the stand-in coordinator and pacing, remote settings read their
// defaults, gameplay events go to the stand-in dispatcher, there is no leaderboard, and
// "to the background" only logs (a desktop game has nowhere to go).
#include <string>

#include "platform/engine/Log.h"
#include "shell/standin/AdConfig.h"
#include "shell/standin/AdHelper.h"
#include "shell/standin/AdSdk.h"
#include "shell/standin/AnalyticsManager.h"
#include "ui/ScreenServicesStandIn.h"

namespace standin {

class ShellScreenServices : public ScreenServicesStandIn {
public:
    static ShellScreenServices& Instance() {
        static ShellScreenServices instance;
        return instance;
    }
    void ShowBanner() override { AdSdk::Instance().ShowBanner(); }
    void HideBanner() override { AdSdk::Instance().HideBanner(); }
    void ShowInterstitial() override { AdHelper::Instance().ShowInterstitial(); }
    bool GetRemoteBool(const std::string& key) override { return AdConfig::Instance().BoolValue(key); }
    void ReportGameplayEvent(const std::string& event) override { AnalyticsManager::Instance().OnEvent(event); }
    void MoveAppToBackground() override { engine::Log::Info("MoveAppToBackground: nothing to do on this platform"); }
};

}  // namespace standin
