#pragma once
// The classic game: the endless round on the 9 by 9 board with squares. Around the round
// it keeps the saved game (written when the game starts, is left, ends or is revived, and
// read back by LoadGame), the phase gifts earned by classic points, the new-best moment, the
// timed ending with the result screen, and the one revive after it.
#include <cstdint>

#include "platform/engine/Animator.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "rules/GameLevelLogic.h"

class MainMap;
struct DataLevelSudokuInfo;
namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class GameSudoku : public GameLevelLogic {
public:
    static constexpr float kEndingWait = 2.5f;
    static constexpr float kBarTweenTime = 0.3f;
    static constexpr int kNewBestMinScore = 100;
    static constexpr const char* kGiftState = "Gift";
    static constexpr int kGiftLayer = 1;

    bool hasNewRecord = false;
    engine::Ref<engine::Animator> animator;

    static constexpr float kNewBestDelay = 0.5f;

    explicit GameSudoku(const RoundConnections& connections);
    ~GameSudoku() override;

    // True once the round is over, until its ending starts.
    bool CheckGameOver() override;
    // Start it through StartRoundRoutine, so that it dies with the round.
    engine::Routine DoInGameOver() override;
    void SaveData() override;
    void Update() override;
    void NewGame() override;
    void LoadGame() override;
    using GameLevelLogic::LoadGame;

    // --- on the game screen
    // The new-best tag, the best score and the gift bar at once.
    void SetUpScreen() override;
    // The count-up, then (between count-ups, unpaused) the phase gift and the new best.
    void InPlayCheck() override;
    void OnCountUpStarted() override;
    void OnCountUpEnded(int target) override;
    // The ending waits for the effects and the gift animation; so does the pause button.
    bool HoldsBackEnding() override { return IsAnimsInPlaying(); }
    bool CanPauseWhenOver() override { return !IsAnimsInPlaying(); }
    // Leaving saves a game in play, a resumed one too before its first move.
    void SaveOnLeave() override;
    // The background saves whatever the state.
    void SaveOnBackground() override { SaveGame(); }
    bool UsesProps() const override { return true; }
    bool EnlargesPickedPiece() const override { return true; }
    // Classic points also count towards the phase gifts and the player's total.
    void OnPlacementScored(int points) override;

    // Writes the round into the saved game at once.
    void SaveGame();
    // The second chance after the end: a band of rows cleared, the game playing again.
    bool Revive() override;
    void FinishClassicLevel();
    void ReportFinished() override { FinishClassicLevel(); }

    bool CanGetPhaseReward();
    // Hands out the gift the target score has earned and shows it. A phase with nothing to
    // give shows nothing and advances nothing. True when a gift was handed out.
    bool PlayGetRewardAnim(engine::Image* imgaeUI, engine::Text* textUI);
    void UpdateProgressBar(engine::GameObject* uiProgressBar, float maxBarWidth, bool isInit);
    // Records the displayed score; true once per game when it is a new best of 100 or more.
    bool IsBreakedRecord();
    void PlayNewBestAnim(engine::GameObject* parent);
    bool IsAnimsInPlaying();
    void UpdateBestScoreText(engine::Text* textUI, int socre);
    void SetHasNewRecord(bool value) { hasNewRecord = value; }

    // Whether this controller's ending has started (cleared by a revive).
    bool EndingStarted() const { return endingStarted_; }

private:
    // Board, score and tray from a saved game.
    void RestoreRound(const DataLevelSudokuInfo& record);
    engine::Routine AfterReviveClear();
    engine::Routine NewBestLater();
    void ShowNewBest();

    // The ending runs once per end of game. The stored state cannot guard it: a save while
    // the last effects play (the game sent to the background) already stores `complete`.
    bool endingStarted_ = false;
    // This round continues a saved game: until the first move it is still that game.
    bool resumed_ = false;
    // The new best of this game has been announced (its effect may follow a little later).
    bool newBestAnnounced_ = false;
    engine::RoutineId newBestRoutine_ = 0;
};
