#pragma once
// The round controller shared by every mode: the drag-and-drop handling of the tray's
// pieces, what happens after a drop (clear, sound, score, refill, fit test), the strike
// window and when the round is over. Each mode derives from it and fills in the abstract
// operations. A plain object, not a scene component: the game screen owns one per round,
// forwards pointer events to it and runs its per-frame step.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/ui/PointerEventData.h"
#include "board/MainMap.h"
#include "rules/BlockContainerManager.h"
#include "rules/GameMode.h"
#include "rules/GameScore.h"
#include "rules/GameState.h"
#include "rules/MulticastCallback.h"
#include "rules/RoundConnections.h"

class Block;
class BlockContainer;
class SaveBox;
namespace engine {
class Text;
}

class GameLevelLogic : public engine::Trackable {
public:
    using Callback = std::function<void()>;
    static constexpr float kScoreEffectDelay = 0.2f;

    MulticastCallback DelLevelLogic;
    GameState gameState = GameState::none;
    GameMode gameMode = GameMode::Classic;
    float timer = 0;  // seconds left in the strike window; 0 at creation, on purpose
    int32_t strikeTimes = 0;
    bool isStrike = false;
    bool inStriking = false;
    static constexpr float strikeTimer = 5.0f;
    bool pause = false;
    bool enableRotation = false;
    bool usingProp = false;
    engine::Ref<MainMap> mainMap;
    engine::Ref<SaveBox> extraArea;
    std::unique_ptr<GameScore> gameScore;
    engine::Ref<BlockContainer> movingContainer;
    std::unique_ptr<BlockContainerManager> containerManager;
    std::vector<engine::Ref<engine::GameObject>> spawnLocationList;
    std::vector<Block*> containerHighLightList;
    Callback beforeMatchGameCB;
    Callback afterMatchGameCB;

    GameLevelLogic();
    explicit GameLevelLogic(const RoundConnections& connections);
    ~GameLevelLogic() override;
    GameLevelLogic(const GameLevelLogic&) = delete;
    GameLevelLogic& operator=(const GameLevelLogic&) = delete;

    int32_t targetCount() const { return targetCount_; }
    void SetTargetCount(int32_t v) { targetCount_ = v; }
    int32_t progressCount() const { return progressCount_; }

    // --- the mode's own part
    virtual bool CheckGameOver() = 0;
    virtual engine::Routine DoInGameOver() = 0;
    virtual void SaveData() = 0;
    // The per-frame step; the game screen runs it while the round is playing or complete.
    virtual void Update();
    virtual void InitMainMapData(MainMap* map);
    virtual void NewGame();
    virtual void LoadGame();
    virtual void LoadGame(int levelId);
    virtual void QuitGame();
    virtual bool GetOverState();
    virtual void UpdateProgressText(engine::Text* textUI);
    virtual void UpdateProgressText(engine::Text* textUI, int num);

    // --- drag and drop
    virtual void OnPointerDown(engine::PointerEventData& eventData);
    virtual void OnPointerUp(engine::PointerEventData& eventData);
    virtual void OnBeginDrag(engine::PointerEventData& eventData) {}
    virtual void OnDrag(engine::PointerEventData& eventData);
    virtual void OnEndDrag(engine::PointerEventData& eventData) {}
    virtual void MatchLogic();
    void ContainerLightControl(bool detect);
    bool IsContainerCanClear();

    // --- after a move
    virtual void AfterMatchLogic();
    virtual void JustMoved();
    virtual void GetScoreNPlayAnim();
    virtual void SpawnContainers(int index);
    virtual bool CanSpawnNewContainers(std::vector<BlockContainer*>& containerList);
    virtual bool CheckIsNoSpace(std::vector<BlockContainer*>& containerList);
    virtual void NextRound();

    // --- what the game screen asks of the mode (the screen itself knows no mode)
    // When the screen runs its in-play and game-over checks.
    enum class CheckTime { EveryFrame, AfterPlacement };
    // Starts the round; `continueSaved` asks for the saved one where the mode keeps one.
    virtual void StartRound(bool continueSaved);
    // The labels, best score and bars of the mode, once the round has started.
    virtual void SetUpScreen();
    virtual CheckTime InPlayCheckTime() const { return CheckTime::EveryFrame; }
    virtual CheckTime GameOverCheckTime() const { return CheckTime::EveryFrame; }
    // The screen's in-play check: by default the progress number follows progressCount.
    virtual void InPlayCheck();
    // The shown score starts counting up / has reached `target`.
    virtual void OnCountUpStarted() {}
    virtual void OnCountUpEnded(int target) {}
    // Effects the ending waits for; while true, the game-over check waits.
    virtual bool HoldsBackEnding() { return false; }
    // Whether the pause button still acts once the round is over.
    virtual bool CanPauseWhenOver() { return false; }
    // The player leaves the round / the app goes to the background.
    virtual void SaveOnLeave() {}
    virtual void SaveOnBackground() {}
    // The second chance the result screen offers; false when the mode has none.
    virtual bool Revive() { return false; }
    // The round has prop buttons (rotate, refresh).
    virtual bool UsesProps() const { return false; }
    // The player left the result screen: the finished game is reported.
    virtual void ReportFinished() {}
    // The mode's hint, paid for by a rewarded video.
    virtual void Tip() {}
    // After the screen forwarded a press or a release.
    virtual void AfterPointerEvent() {}

    // --- the mode's part in the shared steps
    // A picked-up piece grows to the larger size.
    virtual bool EnlargesPickedPiece() const { return false; }
    // Where a placement's points go beyond the round's own score.
    virtual void OnPlacementScored(int points) {}
    // Whether turning a piece in rotation mode costs a prop or coins.
    virtual bool ChargesRotation() const { return true; }
    bool AfterRotateCanPlace(const std::vector<BlockContainer*>& containerList);
    void DoClearBlocks();
    void PlayClearAudioCilpByType();

    // --- rotation mode and the refresh of the tray
    void SetRotationOn(bool isOn);
    virtual void UseProp(BlockContainer* container);
    // The refresh prop's new tray by plan `spawnPlanIndex`; false while a refresh still runs.
    bool ReloadContainerList(int spawnPlanIndex);
    // The band clear of a revive: a random band of rows as tall as the tallest tray piece
    // (at least 3) loses two layers from every filled cell. Scores nothing.
    void ClearBlocksRandomlyReward();

    // --- state
    void InitGame();
    void Timer();
    void SetGameMode(GameMode mode) { gameMode = mode; }
    void SetGameState(GameState state) { gameState = state; }
    void SetPause(bool p) { pause = p; }
    bool GetPuase() const { return pause; }
    void SetProgressCount(int32_t count) { progressCount_ = count; }
    void SetCount(int32_t progress, int32_t target) {
        progressCount_ = progress;
        targetCount_ = target;
    }
    float LeftSpacesInMainMap() const;
    void SetStrikeState(int clearCount);
    int GetCurrentScore() const { return gameScore ? gameScore->GetCurrentScore() : 0; }
    std::vector<BlockContainer*>* Tray() { return containerManager ? &containerManager->GetExistContainers() : nullptr; }

    // A routine that belongs to this round (the mode's ending, for one): it is stopped
    // when the round quits or the controller goes away.
    engine::RoutineId StartRoundRoutine(engine::Routine routine);
    // Timed sequences the round started and that have not ended yet.
    size_t RunningSequenceCount() const;

    const RoundConnections& Connections() const { return links_; }
    // The lines the piece under the finger would complete where it is now.
    const MainMap::CompletedLines& DragLines() const { return dragLines_; }
    // What the last placement cleared (valid from its clear to the next placement).
    const MainMap::Cleared& LastClear() const { return lastClear_; }

protected:
    RoundConnections links_;
    MainMap::CompletedLines dragLines_;
    MainMap::Cleared lastClear_;

    // Links a sequence to this round, so that it dies with it.
    engine::Sequence& TrackSequence(engine::Sequence& s);
    // Ends the current touch on `piece` without placing it: shadow, hints and lit squares
    // go, the piece returns to normal size in its slot.
    void CancelTouch(BlockContainer* piece);
    void StopRoundWork();

private:
    bool OwnsTouch(const engine::PointerEventData& eventData) const;
    BlockContainer* PieceUnder(const engine::PointerEventData& eventData) const;
    void FitTestAndCheck();

    int32_t targetCount_ = 0;
    int32_t progressCount_ = 0;
    int movingPointerId_ = 0;
    std::vector<engine::Ref<engine::Sequence>> sequences_;
    std::vector<engine::RoutineId> routines_;
};
