#pragma once
// The reward rules: the classic game's phase gifts (a gift every `target` points, the target
// rising phase by phase as the total classic score grows), the fixed rewards of won daily
// challenges, the three medal thresholds of the month and the trophy rank reached by the best
// score. Every payout goes into the player's records at once (PlayerManager::AddReward).
//
// The phase in use is kept here; the player's reward record stores the phase before it, and
// Init brings the phase in use up again by one check against the stored total score.
#include <optional>
#include <string>
#include <vector>

#include "progress/DataReward.h"
#include "progress/PhaseRewardConfig.h"
#include "services/OrderedMap.h"

class PlayerManager;
namespace engine {
class Text;
}

class RewardManager {
public:
    // The game's manager, paying into PlayerManager::Instance().
    static RewardManager& Instance();
    RewardManager();
    // Tests pay into their own records. Not owned.
    explicit RewardManager(PlayerManager& records);

    // Daily challenge rewards; tunable.
    int coinsReward = 10;     // first win of a score challenge: coins
    int rotateReward = 1;     // first win of a collect challenge: rotate props
    int refreshReward = 1;    // first win of a clear challenge: refresh props
    int fewCoinsReward = 5;   // any later win of the same mode that day: coins
    // The medal thresholds of the month's daily challenges.
    std::vector<int> medalsPhase;
    // The classic game's phase in use, 1 to the number of phases.
    int currentRewardPhase = 1;
    // Phase number (from 1) -> phase.
    OrderedMap<int, PhaseRewardConfig> rewardConfig;

    // Once at start-up, after the player's records are loaded.
    void Init();
    // Loads the phase table unless one is loaded; a missing or unusable resource is logged and
    // the built-in table is used instead.
    void LoadRewardConfig();
    // 15, 45 and three times the days of this month, at most 90.
    void InitMedalsPhase();
    // Writes the thresholds into the labels, one each, in order.
    void InitMedalPrgressText(const std::vector<engine::Text*>& text) const;

    // The phase stored in the player's reward record.
    int GetCurrentPhase() const;
    int PhaseCount() const { return static_cast<int>(rewardConfig.size()); }
    // Moves on by one phase when the total score has reached the next phase's score.
    bool CheckReachNextPhase(int score);
    void ReachNextPhase();

    // Whether the target score has earned the current phase's gift.
    bool CanGetReward(int socre) const;
    // The current phase's gift, paid into the records, its target taken off the target score.
    // None (with an error) when the phase has nothing to give; then nothing changes.
    std::optional<DataReward> GetPhaseReward();
    // The gift for two draws from 0 to 9: a first draw above 3 gives coins, else a second draw
    // above 4 gives rotate props, else refresh props. None when the phase lacks that amount.
    static std::optional<DataReward> ChoosePhaseGift(const PhaseRewardConfig& phase, int firstDraw, int secondDraw);
    // The whole step of the classic game: when the target score has earned a gift, pays it and
    // checks the next phase against the total score. A phase that gives nothing advances nothing.
    std::optional<DataReward> HandOutPhaseReward();
    // Share of the current phase's target reached, 0 to 1.
    float GetProgress(int score) const;

    // The reward of a won daily challenge, paid into the records. finishTimes counts this win.
    std::optional<DataReward> GetDailyLevelReward(int modeId, int finishTimes);

    // The trophy rank newly reached by the best score (and stored), or -1.
    int BreakRecordWinNewTrophy();

private:
    PlayerManager& Records() const;
    const PhaseRewardConfig* PhaseInUse() const;
    void SetTable(const std::vector<PhaseRewardConfig>& table);

    PlayerManager* records_ = nullptr;
};
