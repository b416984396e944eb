#pragma once
// The game's own analytics vocabulary: classic, daily, jigsaw and guide moments become events
// and progression reports on AnalyticsManager. It also counts finished games for the ad
// pacing ("Prefs_CompleteGame"; an existing player starts at 50), marks the first game once
// per installation, and hands paid ad impressions to DidIdeRira on the main thread. It is the
// game's analytics door: the dispatcher's calls go straight through to AnalyticsManager.
#include <cstdint>
#include <functional>
#include <string>

#include "rules/GameMode.h"
#include "services/Analytics.h"

class BlockAnalytics : public Analytics {
public:
    static constexpr const char* first_game_start = "first_game_start";
    static constexpr const char* first_game_complete = "first_game_complete";
    static constexpr const char* Prefs_CompleteGame = "Prefs_CompleteGame";
    static constexpr int GameMode_Classic = 1;
    static constexpr int GameMode_Daily_500 = 11;
    static constexpr int GameMode_Daily_CollectFlower = 12;
    static constexpr int GameMode_Daily_ClearBlock = 13;
    // The count an existing player starts from when this record is new.
    static constexpr int kExistingPlayerGames = 50;

    static BlockAnalytics& Instance();
    // A fresh object (tests, a new run in the same process).
    static void Reset();

    void Init() override;
    bool inited = false;
    bool isNewPlayer = false;

    // dispatcher
    void OnEvent(const std::string& eventName) override;
    void OnEvent(const std::string& eventName, float value) override;
    void OnEvent(const std::string& eventName, const std::string& value) override;
    void OnEvent(const std::string& eventName, const Values& values) override;
    void StartLevel(const std::string& level01, const std::string& level02 = {}) override;
    void FinishLevel(const std::string& level01, const std::string& level02 = {}, int score = 0) override;
    void FailLevel(const std::string& level01, const std::string& level02 = {}) override;
    void LogGameTimeSpan(float seconds) override;
    void OnPause() override;
    void OnResume() override;
    void OnAdEvent(const std::string& adItemName, const std::string& adEvent) override;
    void OnAdSdkErrorEvent(const std::string& error) override;
    void OnAdRecommendEvent(const std::string& eventName, const std::string& campaignId) override;

    // classic
    void StartClassicLevel() override;
    void FinishClassicLevel(int score) override;
    void LogBestScoreRecord(int sectionMinScore) override;

    // daily challenge: finish and fail report the level that was started.
    void StartDailyLevel(int gameMode, int levelIndex) override;
    void StartDailyLevel(GameMode gameMode, int levelIndex) { StartDailyLevel(static_cast<int>(gameMode), levelIndex); }
    void FinishDailyLevel() override;
    void FailDailyLevel() override;

    // jigsaw
    void StartJigsawLevel(int id) override;
    void FinishJigsawLevel(int id) override;
    void FailJigsawLevel(int id) override;
    void LogJigsawTipFuncUsedTimes() override;

    // guide, rewarded revive, options
    void LogGuideStart(int id) override;
    void LogGuideComplete(int id) override;
    void LogRVRevive(const std::string& action) override;
    void LogOptionSetting(const std::string& key) override;
    void LogDailyTipClickTimes() override;

    void FirstGameStart();
    void FirstGameComplete();
    void SetCompleteGame();
    int GetCompleteGame() override { return completeGame; }

    static std::string LevelIndex(int id);
    // "C1_01" and so on; "" (with an error line) for a mode without daily levels.
    static std::string ChallengeGroup(GameMode mode, int id);

    // One paid impression; value in millionths. Any thread.
    void OnAdmobPaidEvent(std::int64_t adValue, const std::string& adNetwork, const std::string& adFormat);

private:
    int completeGame = 0;
    GameMode dailyMode_ = GameMode::none;
    int dailyIndex_ = 0;
};
