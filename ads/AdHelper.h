#pragma once
// When the game asks for an interstitial (only after a configured number of finished games),
// and two click guards that hide banners or flag interstitials for a while when an ad item is
// clicked too often. Block times are Unix seconds in 64 bits and survive restarts.
#include <cstdint>
#include <functional>
#include <string>

#include "ads/AdBase.h"
#include "platform/engine/App.h"
#include "services/AnalyticsEvents.h"
#include "ui/Singleton.h"

class AdHelper : public engine::ComponentT<AdHelper, Singleton<AdHelper>> {
public:
    static constexpr const char* kTypeName = "AdHelper";
    static constexpr const char* Prefs_UnblockBannerTime = "UnblockBannerTime";
    static constexpr const char* Prefs_UnblockIntiTime = "UnblockIntiTime";
    static constexpr const char* Event_ADBanner_Admob_Click = AnalyticsEvents::kBannerAdmobClick;
    static constexpr const char* Event_ADInterstitial_Admob_Click = AnalyticsEvents::kInterstitialAdmobClick;
    static constexpr const char* Event_ADBanner_Admob_Block = AnalyticsEvents::kBannerAdmobBlock;
    static constexpr const char* Event_ADInterstitial_Admob_Block = AnalyticsEvents::kInterstitialAdmobBlock;

    struct AdChecker {
        bool on = false;
        int checkMin = 5;
        int clickMax = 1;
        int blockMin = 5;
        int click = 0;
        std::int64_t unBlockTime = 0;
        bool blockAd = false;

        // A guard from a configuration value: a JSON object with these field names, missing
        // fields 0 or false. False (guard unchanged) for text that is not such an object.
        static bool FromJson(const std::string& text, AdChecker& out);
        bool IsCheckBlockAdTime(int second) const;
        bool CheckBlockAd();
        bool CheckUnBlockAd();
        void SetUnBlockTime(std::int64_t time);
    };

    AdChecker bannerChecker, intiChecker;
    float countTimer = 1;
    int bannerSecondTimer = 0, intiSecondTimer = 0;
    bool startChecker = false;
    bool inited = false;

    // Finished games; the analytics service's count unless replaced (tests).
    static inline std::function<int()> completeGameCount;

    void Init();
    bool ShowInterstitial();
    int GetShowIntiAfterComplete();
    int GetShowBannerAfterComplete();
    bool IsBlockBanner();
    void AddBannerClick() { ++bannerChecker.click; }
    void AddIntiClick() { ++intiChecker.click; }
    void CheckBlockBanner();
    void CheckBlockInti();
    void AutoCheckBlockBanner();
    void AutoCheckBlockInti();
    void OnAdEvent(AdBase* ad, AdBase::AdEvent adEvent);
    void OnAdConfigReady();
    void Save();
    void OnApplicationPause(bool paused);
    static int CompleteGames();

protected:
    void Update() override;

private:
    static void Send(const std::string& name);
};
