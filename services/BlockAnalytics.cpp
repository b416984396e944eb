/*
 * Turns moments of play into named events and level reports and passes them to AnalyticsManager,
 * while keeping a stored count of games ended and two stored first-game marks. Init must run
 * before games are reported, since it decides whether the player is new and loads the count. The
 * start methods may set the first mark, the finish methods may set the second and raise the count,
 * and the fail methods other than the plain FailLevel pass-through only raise the count. Daily
 * levels also keep their mode and index from start to end.
 */
#include "services/BlockAnalytics.h"

#include <memory>

#include "platform/engine/Log.h"
#include "progress/PlayerManager.h"
#include "progress/ZeltoPlayerPrefs.h"
#include "services/AnalyticsManager.h"
#include "services/DidIdeRira.h"
#include "services/AnalyticsEvents.h"
#include "services/MainThreadQueue.h"
#include "services/Messenger.h"
#include "services/ZeltoGameAnalytics.h"
#include "services/ZeltoLog.h"

namespace {

std::unique_ptr<BlockAnalytics>& Slot() {
    static std::unique_ptr<BlockAnalytics> s;
    return s;
}

// Looked up on each use, so calls reach the new manager after AnalyticsManager::Reset.
AnalyticsManager& Am() { return AnalyticsManager::Instance(); }

}  // namespace

BlockAnalytics& BlockAnalytics::Instance() {
    auto& s = Slot();
    if (!s) s = std::make_unique<BlockAnalytics>();
    return *s;
}

void BlockAnalytics::Reset() {
    Slot().reset();
}

void BlockAnalytics::Init() {
    // Taken once per Init and not updated as games are played, so a new player stays new for the
    // rest of the run.
    isNewPlayer = PlayerManager::Instance().GetTotalLevelPlayTimes() <= 0;
    ZeltoLog::Debug(std::string("isNewPlayer:") + (isNewPlayer ? "True" : "False"));
    completeGame = ZeltoPlayerPrefs::GetInt(Prefs_CompleteGame, isNewPlayer ? 0 : kExistingPlayerGames);
    // Writing the value back at once fixes the starting point. Without it, a new player who left
    // before finishing a game could have play times above 0 at the next start and be given 50
    // instead of 0.
    ZeltoPlayerPrefs::SaveInt(Prefs_CompleteGame, completeGame);
    // Listeners stay for the life of the process; they reach whichever object is current.
    static bool subscribed = false;
    // The flag is set before the attempt, so a listener that fails to register is not tried again
    // in this process. The failure is logged and Init still completes. Init itself may run again,
    // for example after Reset, without adding a second listener.
    if (!subscribed) {
        subscribed = true;
        try {
            Messenger::AddListener(MessengerMessages::Msg_AdAdmob_OnPaidEvent,
                                   [](std::int64_t value, std::string network, std::string format) {
                                       BlockAnalytics::Instance().OnAdmobPaidEvent(value, network, format);
                                   });
        } catch (const std::exception& e) {
            ZeltoLog::Error(std::string("BlockAnalytics: paid impressions are not reported: ") + e.what());
        }
    }
    inited = true;
}

// ------------------------------------------------------------------ first game and count

void BlockAnalytics::FirstGameStart() {
    // Before Init isNewPlayer is false, so nothing is sent. The stored mark keeps later games and
    // later runs from sending the event again.
    if (!isNewPlayer || ZeltoPlayerPrefs::GetBool(first_game_start, false)) return;
    Am().OnEvent(AnalyticsEvents::kFirstGameStart);
    ZeltoPlayerPrefs::SaveBool(first_game_start, true);
}

void BlockAnalytics::FirstGameComplete() {
    // Tests the stored start mark and not isNewPlayer, because the first game may be completed in
    // a later run, when the player no longer counts as new. Lost daily or jigsaw games do not come
    // here, so the event marks the first completion even if earlier tries failed.
    if (!ZeltoPlayerPrefs::GetBool(first_game_start, false) || ZeltoPlayerPrefs::GetBool(first_game_complete, false))
        return;
    Am().OnEvent(AnalyticsEvents::kFirstGameComplete);
    ZeltoPlayerPrefs::SaveBool(first_game_complete, true);
}

// Counts games ended, lost daily and jigsaw games included. It is saved on each step, so the count
// does not depend on a pause or a clean exit.
void BlockAnalytics::SetCompleteGame() {
    ++completeGame;
    ZeltoLog::Debug("SetComplteGame: " + std::to_string(completeGame));
    ZeltoPlayerPrefs::SaveInt(Prefs_CompleteGame, completeGame);
}

// ------------------------------------------------------------------ classic

void BlockAnalytics::StartClassicLevel() {
    Am().OnEvent(AnalyticsEvents::kLevelStart);
    FirstGameStart();
}

void BlockAnalytics::FinishClassicLevel(int score) {
    Am().OnEvent(AnalyticsEvents::kLevelComplete, static_cast<float>(score));
    // Only the highest band reached is sent: 1200 gives kScore1000 alone, and 551 to 999 gives
    // kScore550. A score of 550 or less sends no band event.
    if (score >= 1500) Am().OnEvent(AnalyticsEvents::kScore1500);
    else if (score >= 1000) Am().OnEvent(AnalyticsEvents::kScore1000);
    else if (score >= 551) Am().OnEvent(AnalyticsEvents::kScore550);
    FirstGameComplete();
    SetCompleteGame();
}

void BlockAnalytics::LogBestScoreRecord(int sectionMinScore) {
    // The section is taken to be 100 points wide, so 300 is sent as "300_400".
    Am().OnEvent(AnalyticsEvents::kBestScore, std::to_string(sectionMinScore) + "_" + std::to_string(sectionMinScore + 100));
}

// ------------------------------------------------------------------ the dispatcher's part of the door

void BlockAnalytics::OnEvent(const std::string& eventName) { Am().OnEvent(eventName); }
void BlockAnalytics::OnEvent(const std::string& eventName, float value) { Am().OnEvent(eventName, value); }
void BlockAnalytics::OnEvent(const std::string& eventName, const std::string& value) { Am().OnEvent(eventName, value); }
void BlockAnalytics::OnEvent(const std::string& eventName, const Values& values) {
    Am().OnEvent(eventName, AnalyticsValues(values.begin(), values.end()));
}
void BlockAnalytics::StartLevel(const std::string& level01, const std::string& level02) { Am().StartLevel(level01, level02); }
void BlockAnalytics::FinishLevel(const std::string& level01, const std::string& level02, int score) {
    // A score of 0 is a completion without a score.
    if (score == 0) Am().FinishLevel(level01, level02);
    else Am().FinishLevel(level01, level02, score);
}
void BlockAnalytics::FailLevel(const std::string& level01, const std::string& level02) { Am().FailLevel(level01, level02); }
// The seconds passed in are ignored. The manager compares the game clock with its marks, so extra
// calls in a frame do not add time.
void BlockAnalytics::LogGameTimeSpan(float) { Am().LogGameTimeSpan(); }
void BlockAnalytics::OnPause() { Am().OnPause(); }
void BlockAnalytics::OnResume() { Am().OnResume(); }
void BlockAnalytics::OnAdEvent(const std::string& adItemName, const std::string& adEvent) {
    Am().OnAdEvent(adItemName, adEvent);
}
void BlockAnalytics::OnAdSdkErrorEvent(const std::string& error) { Am().OnAdSdkErrorEvent(error); }
void BlockAnalytics::OnAdRecommendEvent(const std::string& eventName, const std::string& campaignId) {
    Am().OnAdRecommendEvent(eventName, campaignId);
}

// ------------------------------------------------------------------ daily challenge

std::string BlockAnalytics::LevelIndex(int id) { return ZeltoGameAnalytics::LevelIndexKey(id); }

// The mode picks the prefix and the id fills the two-digit number. For a mode without a format the
// callers still send their report, with an empty group name.
std::string BlockAnalytics::ChallengeGroup(GameMode mode, int id) {
    const char* format = nullptr;
    switch (mode) {
        case GameMode::ScoreChallenge: format = "C1_%02d"; break;
        case GameMode::CollectChallenge: format = "C2_%02d"; break;
        case GameMode::ClearChallenge: format = "C3_%02d"; break;
        default: break;
    }
    if (!format) {
        engine::Log::Error(std::string("ChallengeGroup Error! mode: ") + GameModeName(mode));
        return "";
    }
    return ZeltoGameAnalytics::LevelGroupKey(id, format);
}

void BlockAnalytics::StartDailyLevel(int gameMode, int levelIndex) {
    // Kept for FinishDailyLevel and FailDailyLevel, which take no arguments. The values are not
    // cleared afterwards, so each daily game must begin here or its end is reported under the
    // previous level. The cast is unchecked; a number that is no challenge mode ends in the error
    // branch of ChallengeGroup.
    dailyMode_ = static_cast<GameMode>(gameMode);
    dailyIndex_ = levelIndex;
    Am().OnEvent(AnalyticsEvents::kDailyStart);
    Am().StartLevel(ChallengeGroup(dailyMode_, dailyIndex_), LevelIndex(dailyIndex_));
    FirstGameStart();
}

void BlockAnalytics::FinishDailyLevel() {
    Am().OnEvent(AnalyticsEvents::kDailyComplete);
    Am().FinishLevel(ChallengeGroup(dailyMode_, dailyIndex_), LevelIndex(dailyIndex_));
    FirstGameComplete();
    SetCompleteGame();
}

void BlockAnalytics::FailDailyLevel() {
    Am().OnEvent(AnalyticsEvents::kDailyFail);
    Am().FailLevel(ChallengeGroup(dailyMode_, dailyIndex_), LevelIndex(dailyIndex_));
    // A lost daily game raises the count but leaves the first-completion mark alone.
    SetCompleteGame();
}

// ------------------------------------------------------------------ jigsaw

void BlockAnalytics::StartJigsawLevel(int id) {
    // Jigsaw games carry the id in the event itself and send no level report, so nothing has to be
    // remembered between start and end.
    Am().OnEvent(AnalyticsEvents::JigsawStart(id));
    FirstGameStart();
}

void BlockAnalytics::FinishJigsawLevel(int id) {
    Am().OnEvent(AnalyticsEvents::JigsawFinish(id));
    FirstGameComplete();
    SetCompleteGame();
}

void BlockAnalytics::FailJigsawLevel(int id) {
    Am().OnEvent(AnalyticsEvents::JigsawFail(id));
    SetCompleteGame();
}

void BlockAnalytics::LogJigsawTipFuncUsedTimes() { Am().OnEvent(AnalyticsEvents::kJigsawTipFuncUsedTimes); }

// ------------------------------------------------------------------ guide and options

void BlockAnalytics::LogGuideStart(int id) { Am().OnEvent(AnalyticsEvents::GuideStart(id)); }
void BlockAnalytics::LogGuideComplete(int id) { Am().OnEvent(AnalyticsEvents::GuideComplete(id)); }
void BlockAnalytics::LogRVRevive(const std::string& action) {
    Am().OnEvent(AnalyticsEvents::RVRevive(action));
}
// The key is used as the event name unchanged.
void BlockAnalytics::LogOptionSetting(const std::string& key) { Am().OnEvent(key); }
void BlockAnalytics::LogDailyTipClickTimes() { Am().OnEvent(AnalyticsEvents::kDailyTipClickTimes); }

// ------------------------------------------------------------------ revenue

void BlockAnalytics::OnAdmobPaidEvent(std::int64_t adValue, const std::string& adNetwork, const std::string& adFormat) {
    // The report may come on the ad library's thread; the stored total is read and written on
    // the main thread only.
    const double dollars = static_cast<double>(adValue) / 1'000'000.0;
    // The strings are captured by copy because the task may run after this call has returned. It
    // does not capture this, so a Reset in between does no harm. The division above is done in
    // double: 2500 millionths arrive as 0.0025, where whole-number division would give 0.
    MainThreadQueue::RunOnMain([dollars, adNetwork, adFormat] { DidIdeRira::OnAdRevenuePaid(dollars, adNetwork, adFormat); });
}
