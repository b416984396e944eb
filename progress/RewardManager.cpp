/*
 * Decides which gifts the player gets for score phases and daily challenges, and when a best score
 * wins a trophy rank. The phase table and the current phase live here; scores, stocks and ranks
 * are read and changed through PlayerManager, whose records must be loaded before Init. A phase
 * gift runs from HandOutPhaseReward, which tests the target score, through GetPhaseReward, which
 * draws and books the gift, to a check for the next phase.
 */
#include "progress/RewardManager.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Text.h"
#include "progress/DataConfig.h"
#include "progress/PlayerManager.h"
#include "progress/RewardType.h"
#include "services/DateTime.h"
#include "services/TimerUtils.h"
#include "services/Utils.h"

RewardManager& RewardManager::Instance() {
    static RewardManager manager;
    return manager;
}

RewardManager::RewardManager() = default;

RewardManager::RewardManager(PlayerManager& records) : records_(&records) {}

// Looked up at each use, so a manager built without records follows the shared PlayerManager.
PlayerManager& RewardManager::Records() const { return records_ ? *records_ : PlayerManager::Instance(); }

// ---------------------------------------------------------------- start-up

void RewardManager::Init() {
    LoadRewardConfig();
    InitMedalsPhase();
    PlayerManager& records = Records();
    if (!records.IsLoaded()) engine::Log::Error("RewardManager: Init before the player's records are loaded");

    const int stored = GetCurrentPhase();
    // The table must be loaded by now, as its size is the upper bound. The inner max keeps that
    // bound at 1 or more, because std::clamp needs low <= high. With 5 phases a stored 0 plays as
    // 1 and a stored 9 as 5.
    currentRewardPhase = std::clamp(stored, 1, std::max(1, PhaseCount()));
    if (currentRewardPhase != stored)
        engine::Log::Warning("RewardManager: stored reward phase " + std::to_string(stored) +
                             " is outside the table's 1 to " + std::to_string(PhaseCount()) + "; playing phase " +
                             std::to_string(currentRewardPhase));
    // ReachNextPhase records the phase being left, so after a move from 2 to 3 the stored phase is
    // 2. This check steps up to 3 again while the total score still reaches that phase's score.
    if (records.IsLoaded()) CheckReachNextPhase(records.GetRewardScoreInToal());
    engine::Log::Info("CurrentRewardPhase: " + std::to_string(currentRewardPhase));
}

void RewardManager::SetTable(const std::vector<PhaseRewardConfig>& table) {
    rewardConfig.Clear();
    // Phases count from 1: table[0] becomes phase 1.
    for (size_t i = 0; i < table.size(); ++i) rewardConfig[static_cast<int>(i) + 1] = table[i];
}

void RewardManager::LoadRewardConfig() {
    // A table given through SetTable before Init is kept; an empty one is replaced by the
    // resource.
    if (!rewardConfig.empty()) return;
    const std::string path = DataConfig::Res_PhaseRewardConfigPath;
    std::string why;
    std::optional<std::vector<PhaseRewardConfig>> table;
    if (auto text = engine::Resources::TryLoadText(path); !text)
        why = "the resource is missing";
    else if (text->find_first_not_of(" \t\r\n") == std::string::npos)
        why = "the resource is empty";
    else
        table = PhaseRewardConfig::ReadTable(*text, why);

    if (!table) {
        // Without phases the classic game would never hand out a gift.
        engine::Log::Error("Phase reward table \"" + path + "\": " + why + "; using the built-in table");
        table = PhaseRewardConfig::BuiltInTable();
    }
    SetTable(*table);
}

void RewardManager::InitMedalsPhase() {
    const DateTime now = TimerUtils::Now();
    const int days = DateTime::DaysInMonth(now.Year(), now.Month());
    // 28 days give a last step of 84, 29 give 87, and 30 or 31 give 90. The month is the one at
    // the time of the call.
    medalsPhase = {15, 45, days < 30 ? 3 * days : 90};
}

void RewardManager::InitMedalPrgressText(const std::vector<engine::Text*>& text) const {
    const size_t n = std::min(text.size(), medalsPhase.size());
    for (size_t i = 0; i < n; ++i)
        if (text[i]) text[i]->text = std::to_string(medalsPhase[i]);
}

// ---------------------------------------------------------------- phases

int RewardManager::GetCurrentPhase() const { return Records().playerRewardInfo.currentPhase; }

const PhaseRewardConfig* RewardManager::PhaseInUse() const {
    // Without this, an empty table would call std::clamp with a high bound below the low one.
    if (rewardConfig.empty()) return nullptr;
    return rewardConfig.Find(std::clamp(currentRewardPhase, 1, PhaseCount()));
}

bool RewardManager::CheckReachNextPhase(int score) {
    // The last phase has no successor and stays in use. Otherwise a call moves up one phase at
    // most, however high the score is.
    if (currentRewardPhase >= PhaseCount()) return false;
    const PhaseRewardConfig* next = rewardConfig.Find(currentRewardPhase + 1);
    if (!next || score < next->score) return false;
    ReachNextPhase();
    return true;
}

void RewardManager::ReachNextPhase() {
    Records().SetRewardPhase(currentRewardPhase);
    ++currentRewardPhase;
}

bool RewardManager::CanGetReward(int socre) const {
    const PhaseRewardConfig* phase = PhaseInUse();
    return phase && socre >= phase->target;
}

std::optional<DataReward> RewardManager::ChoosePhaseGift(const PhaseRewardConfig& phase, int firstDraw, int secondDraw) {
    int type = RewardType::Coin;
    const char* kind = PhaseRewardConfig::kCoinKey;
    // Draws 3 and 5 give Prop_Rotate, 3 and 4 give Prop_Refresh; a first draw of 4 gives coins and
    // the second is ignored. The amount depends on coin or prop, not on which prop.
    if (firstDraw <= 3) {
        type = secondDraw > 4 ? RewardType::Prop_Rotate : RewardType::Prop_Refresh;
        kind = PhaseRewardConfig::kPropKey;
    }
    auto amount = phase.Amount(kind);
    if (!amount) return std::nullopt;
    return DataReward(type, *amount);
}

// Does not test the score itself; HandOutPhaseReward does that first.
std::optional<DataReward> RewardManager::GetPhaseReward() {
    const PhaseRewardConfig* phase = PhaseInUse();
    if (!phase || phase->rewards.empty()) {
        engine::Log::Error("config.rewards.Count=0,error");
        return std::nullopt;
    }
    const int first = Utils::GetRandomInt(10);
    // The limit 3 must match the one in ChoosePhaseGift, or a prop would be chosen with a second
    // draw that was never made.
    const int second = first <= 3 ? Utils::GetRandomInt(10) : 0;
    auto gift = ChoosePhaseGift(*phase, first, second);
    // Tested before any record changes, so a failed gift costs the player no target score.
    if (!gift || gift->count < 1) {
        engine::Log::Error("RewardManager: phase " + std::to_string(currentRewardPhase) +
                           " has no usable amount for this gift; nothing given");
        return std::nullopt;
    }
    PlayerManager& records = Records();
    records.AddReward(*gift, true);
    // Takes off the target instead of clearing the score: 130 points against a target of 100 leave
    // 30 towards the next gift.
    records.MinusTargetScore(phase->target);
    return gift;
}

std::optional<DataReward> RewardManager::HandOutPhaseReward() {
    PlayerManager& records = Records();
    if (!CanGetReward(records.GetTargetScore())) return std::nullopt;
    auto gift = GetPhaseReward();
    // Runs after the gift, so that the amount and the target taken off belong to the phase whose
    // target was tested.
    if (gift) CheckReachNextPhase(records.GetRewardScoreInToal());
    return gift;
}

float RewardManager::GetProgress(int score) const {
    const PhaseRewardConfig* phase = PhaseInUse();
    // The target test also prevents a division by zero. A score of 25 against a target of 100
    // gives 0.25, and scores above the target stay at 1.
    if (!phase || phase->target <= 0 || score <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(score) / static_cast<float>(phase->target));
}

// ---------------------------------------------------------------- daily challenges

std::optional<DataReward> RewardManager::GetDailyLevelReward(int modeId, int finishTimes) {
    std::optional<DataReward> reward;
    if (modeId == DataConfig::Id_ScoreMode)
        reward = DataReward(RewardType::Coin, coinsReward);
    else if (modeId == DataConfig::Id_CollectMode)
        reward = DataReward(RewardType::Prop_Rotate, rotateReward);
    else if (modeId == DataConfig::Id_ClearMode)
        reward = DataReward(RewardType::Prop_Refresh, refreshReward);
    // Leaves before the repeat-win rule below, so an unknown mode does not earn the few coins
    // either.
    if (!reward) {
        engine::Log::Warning("RewardManager: daily mode " + std::to_string(modeId) + " has no reward");
        return std::nullopt;
    }
    // Only the first win of a mode on a day pays its own reward; later ones a few coins.
    if (finishTimes >= 2) reward = DataReward(RewardType::fewCoins, fewCoinsReward);
    // A negative amount would take from the player's stock.
    if (reward->count < 1) {
        engine::Log::Error("RewardManager: daily reward amount " + std::to_string(reward->count) + " for mode " +
                           std::to_string(modeId) + " is not positive; nothing given");
        return std::nullopt;
    }
    Records().AddReward(*reward, true);
    return reward;
}

// ---------------------------------------------------------------- trophy rank

int RewardManager::BreakRecordWinNewTrophy() {
    // The new best must already be stored, since it is read from the records and not passed in.
    PlayerManager& records = Records();
    const std::vector<int>& thresholds = records.mTrophyRankScoreList;
    const int best = records.GetPlayerBestScore();
    // Rank 0 is where every player starts: it is never won.
    const int lowest = std::max(records.playerInfo.mTrophyToScoreRank + 1, 1);
    // Goes from the top down, so a jump over several ranks wins the highest one at once. With
    // thresholds 0, 100, 300, 600, rank 1 held and a best of 650, it returns 3 and rank 2 is not
    // reported. The size is cast before the subtraction, so an empty list starts at -1 and the
    // loop is skipped.
    for (int i = static_cast<int>(thresholds.size()) - 1; i >= lowest; --i) {
        if (best >= thresholds[static_cast<size_t>(i)]) {
            records.SetPlayerScoreRank(i);
            return i;
        }
    }
    // No rank above the held one was reached; the stored rank is unchanged.
    return -1;
}
