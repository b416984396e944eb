#pragma once
// Analytics: the dispatcher to the back-ends (AnalyticsManager) and the game's own reports
// built on it (BlockAnalytics), behind one door. Event names are in AnalyticsEvents.h.
// Until the back-ends exist nothing is reported.
#include <map>
#include <string>

class Analytics {
public:
    using Values = std::map<std::string, std::string>;

    virtual ~Analytics() = default;

    // --- the dispatcher
    virtual void OnEvent(const std::string& eventName) {}
    virtual void OnEvent(const std::string& eventName, float value) {}
    virtual void OnEvent(const std::string& eventName, const std::string& value) {}
    virtual void OnEvent(const std::string& eventName, const Values& values) {}
    virtual void StartLevel(const std::string& level01, const std::string& level02 = {}) {}
    virtual void FinishLevel(const std::string& level01, const std::string& level02 = {}, int score = 0) {}
    virtual void FailLevel(const std::string& level01, const std::string& level02 = {}) {}
    // Once per frame of play with the frame time (session play-time milestones).
    virtual void LogGameTimeSpan(float seconds) {}
    // The app going to the background and back.
    virtual void OnPause() {}
    virtual void OnResume() {}
    // An ad event by its name ("interstitial_opened") for the ad item named `adItemName`.
    virtual void OnAdEvent(const std::string& adItemName, const std::string& adEvent) {}
    // An ad error by its name ("interstitial_show_nofill").
    virtual void OnAdSdkErrorEvent(const std::string& error) {}
    // A click on a house ad: the placement's event and the campaign.
    virtual void OnAdRecommendEvent(const std::string& eventName, const std::string& campaignId) {}

    // --- the game's reports
    virtual void Init() {}
    virtual void StartClassicLevel() {}
    virtual void FinishClassicLevel(int score) {}
    virtual void LogBestScoreRecord(int sectionMinScore) {}
    // `gameMode` is the challenge mode's number (score 1, collect 2, clear 3, obstacle 4);
    // `levelIndex` the level the round plays (the one picked on the calendar page).
    virtual void StartDailyLevel(int gameMode, int levelIndex) {}
    virtual void FinishDailyLevel() {}
    virtual void FailDailyLevel() {}
    virtual void StartJigsawLevel(int id) {}
    virtual void FinishJigsawLevel(int id) {}
    virtual void FailJigsawLevel(int id) {}
    virtual void LogJigsawTipFuncUsedTimes() {}
    virtual void LogGuideStart(int page) {}
    virtual void LogGuideComplete(int page) {}
    // "Watch" when the revive video is asked for, "Finished" when it paid out.
    virtual void LogRVRevive(const std::string& action) {}
    virtual void LogOptionSetting(const std::string& key) {}
    virtual void LogDailyTipClickTimes() {}
    // Games finished or left since install (ad pacing reads it).
    virtual int GetCompleteGame() { return 0; }
};
