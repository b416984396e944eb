#pragma once
// The dispatcher's own names: ad actions and ad-error kinds; the event names themselves come
// from AnalyticsEvents.h.
#include <optional>
#include <string>
#include <string_view>

#include "services/AnalyticsEvents.h"

struct EventDefine {
    // ad forms and actions (the dispatcher's mapping of ad events)
    static constexpr const char* ADBanner = AnalyticsEvents::kAdBanner;
    static constexpr const char* ADInterstitial = AnalyticsEvents::kAdInterstitial;
    static constexpr const char* ADRewardVideo = AnalyticsEvents::kAdRewardVideo;
    static constexpr const char* AdActionRequest = "Request";
    static constexpr const char* AdActionLoaded = "Loaded";
    static constexpr const char* AdActionOpen = "Open";
    static constexpr const char* AdActionFail = "Fail";
    static constexpr const char* AdActionFinished = "Finished";
    static constexpr const char* AdActionClick = "Click";

    // house-ad clicks
    static constexpr const char* AD_RECOMMEND_QUIT = AnalyticsEvents::kAdRecommendQuit;
    static constexpr const char* AD_RECOMMEND_ICON = AnalyticsEvents::kAdRecommendIcon;
    static constexpr const char* AD_RECOMMEND_INTERSTITIAL = AnalyticsEvents::kAdRecommendInterstitial;

    // ad errors, sent as "SdkError:{0}"
    static constexpr const char* SdkError_Remoteconfig_Fetch = "Remoteconfig_Fetch";
    static constexpr const char* SdkError_ShowInti_Nofill = "ShowInti_Nofill";
    static constexpr const char* SdkError_ShowRewardVideo_Nofill = "ShowRewardVideo_Nofill";
    // The event of an ad error by its name ("interstitial_show_nofill"); none for the others.
    static std::optional<std::string> SdkErrorEventKey(std::string_view error);

};

inline std::optional<std::string> EventDefine::SdkErrorEventKey(std::string_view error) {
    const char* key = nullptr;
    if (error == "fetch_remoteconfig_error") key = SdkError_Remoteconfig_Fetch;
    else if (error == "interstitial_show_nofill") key = SdkError_ShowInti_Nofill;
    else if (error == "rewardvideo_show_nofill") key = SdkError_ShowRewardVideo_Nofill;
    if (!key) return std::nullopt;
    return AnalyticsEvents::SdkError(key);
}
