#pragma once
// Stand-in for the interstitial pacing until the ad networks exist: requests are counted
// and nothing is shown.
#include "platform/engine/Log.h"

namespace standin {

class AdHelper {
public:
    static AdHelper& Instance() {
        static AdHelper instance;
        return instance;
    }
    bool inited = false;
    int interstitialRequests = 0;

    void Init() { inited = true; }
    void ShowInterstitial() {
        ++interstitialRequests;
        engine::Log::Info("AdHelper.ShowInterstitial: no ad network, nothing shown");
    }
};

}  // namespace standin
