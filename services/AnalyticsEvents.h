#pragma once
// Every analytics event name of the game, in one place. Names with ":" reach only the
// game-analytics back-end; the others reach both. Builders make the names that carry a
// level, page or placement.
#include <string>

namespace AnalyticsEvents {

// Classic game.
inline constexpr const char* kLevelStart = "Level_Start";
inline constexpr const char* kLevelComplete = "Level_Complete";  // value: score
inline constexpr const char* kScore550 = "Score550";
inline constexpr const char* kScore1000 = "Score1000";
inline constexpr const char* kScore1500 = "Score1500";
inline constexpr const char* kBestScore = "BestScore";  // text: "{section}_{section + 100}"

// Daily challenge.
inline constexpr const char* kDailyStart = "Daily_Start";
inline constexpr const char* kDailyComplete = "Daily_Complete";
inline constexpr const char* kDailyFail = "Daily_Fail";
inline constexpr const char* kDailyTipClickTimes = "DailyTipClickTimes";

// Jigsaw.
inline std::string JigsawStart(int id) { return "Jigsaw_Start:" + std::to_string(id); }
inline std::string JigsawFinish(int id) { return "Jigsaw_Finish:" + std::to_string(id); }
inline std::string JigsawFail(int id) { return "Jigsaw_Fail:" + std::to_string(id); }
inline constexpr const char* kJigsawTipFuncUsedTimes = "JigsawTipFuncUsedTimes";

// Guide (tutorial pages).
inline std::string GuideStart(int page) { return "Guide_" + std::to_string(page) + ":Start"; }
inline std::string GuideComplete(int page) { return "Guide_" + std::to_string(page) + ":Complete"; }
inline constexpr const char* kGuideSkip = "Guide_Skip";  // value: page index

// Rewarded videos: "{placement}:Watch" when asked, "{placement}:Finished" when paid out.
inline constexpr const char* kTagRevive = "RVRive";
inline constexpr const char* kTagJigsawTip = "JigsawTip";
inline constexpr const char* kTagRotateProp = "RVRotateProp";
inline constexpr const char* kTagRefreshProp = "RVRefreshProp";
inline constexpr const char* kTagCoins = "RVCoins";
inline constexpr const char* kWatch = "Watch";
inline constexpr const char* kFinished = "Finished";
inline std::string RewardedVideo(const std::string& placement, const std::string& action) {
    return placement + ":" + action;
}
inline std::string RVRevive(const std::string& action) { return "RVRevive:" + action; }

// Options.
inline std::string VideoReviveOption(bool on) { return std::string("VideoRevive:") + (on ? "True" : "False"); }

// First game of the install.
inline constexpr const char* kFirstGameStart = "first_game_start";
inline constexpr const char* kFirstGameComplete = "first_game_complete";

// Ad revenue (app-analytics back-end only).
inline constexpr const char* kIaaRevenue = "iaa_revenue";
inline constexpr const char* kTotalIaaRevenue001 = "total_iaa_revenue_001";

// Play time of one session.
inline constexpr const char* kGameTimeMore20Min = "GameTimeMore20Min";
inline constexpr const char* kGameTimeMore30Min = "GameTimeMore30Min";
inline constexpr const char* kGameTimeMore40Min = "GameTimeMore40Min";

// Device class.
inline constexpr const char* kTablet = "Tablet";
inline constexpr const char* kPhone = "Phone";

// Ad forms: "{form}:{action}:{item}".
inline constexpr const char* kAdBanner = "ADBanner";
inline constexpr const char* kAdInterstitial = "ADInterstitial";
inline constexpr const char* kAdRewardVideo = "ADRewardVideo";
inline constexpr const char* kAdOpen = "ADOpen";  // app-open ads
inline std::string AdForm(const std::string& form, const std::string& action, const std::string& item) {
    return form + ":" + action + ":" + item;
}
inline std::string SdkError(const std::string& error) { return "SdkError:" + error; }

// House ads (text: campaign id without dots).
inline constexpr const char* kAdRecommendQuit = "AD_RECOMMEND_QUIT";
inline constexpr const char* kAdRecommendIcon = "AD_RECOMMEND_ICON";
inline constexpr const char* kAdRecommendInterstitial = "AD_RECOMMEND_INTERSTITIAL";

// Ad click guards.
inline constexpr const char* kBannerAdmobBlock = "Event_ADBanner_Admob_Block";
inline constexpr const char* kInterstitialAdmobBlock = "Event_ADInterstitial_Admob_Block";
inline constexpr const char* kBannerAdmobClick = "ADBanner_Admob_Click";
inline constexpr const char* kInterstitialAdmobClick = "ADInterstitial_Admob_Click";

// Notifications.
inline constexpr const char* kNotificationInitFailed = "Notification:InitFailed";
inline constexpr const char* kNotificationClicked = "Notification:OnNotificationClicked";
inline constexpr const char* kNotificationsReceived = "Notification:OnNotificationsReceived";
inline std::string NotificationState(bool on) { return std::string("Notification:") + (on ? "NtfOn" : "NtfOff"); }

// Leaderboard.
inline constexpr const char* kLeaderboardShow = "Leaderboard:Show";
inline constexpr const char* kLeaderboardReportScore = "Leaderboard:ReportScore";

// Store page (value: 1 when it opened).
inline constexpr const char* kOpenGooglePlayAppDetail = "OpenGooglePlayAppDetail";

// Predictions of the remote configuration.
inline constexpr const char* kPredictionsDailyChallenge = "predictions_daily_challenge";
inline constexpr const char* kPredictionsPlay30min = "predictions_play30min";

}  // namespace AnalyticsEvents
