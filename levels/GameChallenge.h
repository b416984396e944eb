#pragma once
// The round controller of the daily challenges: a round that starts from a fixed level and is
// won by reaching a target. Score rounds (target 500, new trays as in the classic game, always
// dealt by plan 2) play on the obstacle set's boards; collect rounds count the marked items that
// cleared lines take; clear rounds count nine for each cleared line against the filled cells
// at the start plus every block placed, and squares do not clear. Obstacle rounds (offered
// nowhere) have no target and never end.
//
// The round is given its date and level number when it starts and keeps them: whatever
// happens on the calendar meanwhile, the result is recorded for the day that was played.
#include <cstdint>
#include <functional>
#include <memory>

#include "board/MainMap.h"
#include "platform/engine/Routine.h"
#include "progress/DataReward.h"
#include "rules/GameLevelLogic.h"
#include "rules/RoundConnections.h"
#include "rules/RoundScreen.h"
#include "services/DateTime.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class GameChallenge : public GameLevelLogic {
public:
    static constexpr int kScoreTarget = 500;
    static constexpr float kResultDelay = 0.5f;
    // The result waits for collected items still flying to their counter, but no longer than this.
    static constexpr float kMaxFlightWait = 1.5f;
    static constexpr const char* kCollectSprite = "block_cherry_x144";
    static constexpr const char* kCollectTargetName = "ImgCherry";
    static constexpr int kSpawnPlan = 2;

    DateTime date;
    int modeId = -1;
    bool isWin = false;
    MainMap::CellList mapBlocks;
    // Where collected items fly to (the game screen's "ImgCherry"); none: no flight.
    engine::Ref<engine::GameObject> collectTarget;
    // The game screen's end check, run once per frame while the round is playing or complete.
    std::function<void()> endCheck;

    GameChallenge(const RoundConnections& connections, GameMode mode);
    // A round on a board alone (tests, tools).
    GameChallenge(int modeId, MainMap* board);
    ~GameChallenge() override;

    // Sets the round up from level `levelIndex` of the mode's set and keeps `day`.
    void LoadGame(const DateTime& day, int levelIndex);
    // Today and today's level number.
    void LoadGame() override;
    void LoadGame(int levelIndex) override;

    bool CheckGameOver() override;
    // Records the result and pays a win's reward at once; the result dialog follows 0.5 s later.
    engine::Routine DoInGameOver() override;
    void SaveData() override;
    void Update() override;
    void QuitGame() override;
    // The day and level the connections name (today's when none).
    void StartRound(bool continueSaved) override;
    void InPlayCheck() override;
    // Pause and the back key act in a challenge as in the classic game, also once it is over.
    bool CanPauseWhenOver() override { return true; }
    // The score challenge deals new trays as the classic game does, and has its props; the
    // other challenges play only the level's pieces.
    bool UsesProps() const override;
    void UpdateProgressText(engine::Text* textUI) override;
    void UpdateProgressText(engine::Text* textUI, int num) override;
    void GetScoreNPlayAnim() override;
    void SpawnContainers(int index) override;
    bool CanSpawnNewContainers(std::vector<BlockContainer*>& containerList) override;

    bool IsWin() const { return isWin; }
    void AddProgressCount(int n) { SetProgressCount(progressCount() + n); }
    void AddTargetCount(int n) { SetTargetCount(targetCount() + n); }
    static void PlayAfterCollectingAnim(engine::GameObject* target);

    int levelIndex() const { return levelIndex_; }
    // The reward the win paid (none before a win or after a loss).
    const DataReward& reward() const { return reward_; }
    bool EndingStarted() const { return endingStarted_; }

private:
    void InitTarget();

    int levelIndex_ = 0;
    DataReward reward_;
    bool endingStarted_ = false;
    // Set while collected items fly to their counter; the effects' arrival callback clears it
    // (shared, so a callback that lands after the round is gone writes nowhere harmful).
    std::shared_ptr<bool> flying_ = std::make_shared<bool>(false);
    bool saved_ = false;
};
