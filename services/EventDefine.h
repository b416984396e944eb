#pragma once
// The dispatcher's own names: ad forms and actions and the ad-error events. Every other event
// name is in AnalyticsEvents.h.
#include <optional>
#include <string>
#include <string_view>

struct EventDefine {
    // ad forms and actions (the dispatcher's mapping of ad events)
    static constexpr const char* ADBanner = "ADBanner";
    static constexpr const char* ADInterstitial = "ADInterstitial";
    static constexpr const char* ADRewardVideo = "ADRewardVideo";
    static constexpr const char* AdActionRequest = "Request";
    static constexpr const char* AdActionLoaded = "Loaded";
    static constexpr const char* AdActionOpen = "Open";
    static constexpr const char* AdActionFail = "Fail";
    static constexpr const char* AdActionFinished = "Finished";
    static constexpr const char* AdActionClick = "Click";

    // house-ad clicks
    static constexpr const char* AD_RECOMMEND_QUIT = "AD_RECOMMEND_QUIT";
    static constexpr const char* AD_RECOMMEND_ICON = "AD_RECOMMEND_ICON";
    static constexpr const char* AD_RECOMMEND_INTERSTITIAL = "AD_RECOMMEND_INTERSTITIAL";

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
    return std::string("SdkError:") + key;
}
