#pragma once
// Stand-in for the ad coordinator until the ad networks exist. No rewarded video is ever
// ready in the game; tests may make one ready and finish it by hand.
#include <functional>
#include <string>

#include "platform/engine/Log.h"

namespace standin {

enum class AdBannerPosition { Top = 0, Bottom = 1, Custom = 2 };

class AdSdk {
public:
    using AdCheckShowBannerCallback = std::function<bool()>;

    static AdSdk& Instance() {
        static AdSdk instance;
        return instance;
    }
    static inline AdBannerPosition BANNER_POSITION = AdBannerPosition::Bottom;

    AdCheckShowBannerCallback checkShowBannerCallback;
    std::function<void(bool)> rewardedVideoCallback;
    bool isShowBanner = false;
    bool videoReady = false;  // tests only
    int bannerShows = 0, bannerHides = 0;

    void ShowBanner() {
        isShowBanner = true;
        ++bannerShows;
    }
    void HideBanner() {
        isShowBanner = false;
        ++bannerHides;
    }
    bool IsVideoReady() const { return videoReady; }
    void ShowRewardedVideo(std::function<void(bool)> callback) {
        if (!videoReady) return;
        rewardedVideoCallback = std::move(callback);
    }
    // Tests: the pending video ends, with or without its reward.
    void FinishRewardedVideo(bool rewarded) {
        auto cb = std::move(rewardedVideoCallback);
        rewardedVideoCallback = nullptr;
        if (cb) cb(rewarded);
    }
    void Reset() {
        checkShowBannerCallback = nullptr;
        rewardedVideoCallback = nullptr;
        isShowBanner = false;
        videoReady = false;
        bannerShows = bannerHides = 0;
    }
};

}  // namespace standin
