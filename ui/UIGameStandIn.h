#pragma once
#include "services/DateTime.h"
// What the screens and dialogs ask of the game screen (UIGame): start, continue, quit and
// revive a round, pause it, and read its mode, state and score. The game screen plugs itself
// in when it is built (Set); until then GetUIGame() of the screen control gives none and the
// dialogs skip these calls.
//
// Pause, mode, state and score are answered from the current round controller, so that a
// pause asked for with no round does nothing and a missing round reads as classic, state
// none, score 0.
#include "rules/GameLevelLogic.h"
#include "rules/GameMode.h"
#include "rules/GameState.h"

class ZeltoView;

class UIGameStandIn {
public:
    virtual ~UIGameStandIn() = default;

    // The game screen's view (null when it is gone).
    virtual ZeltoView* View() = 0;
    // The current round controller, or null.
    virtual GameLevelLogic* GetLevelLogic() = 0;

    virtual void StartNewGame(GameMode gameMode) = 0;
    // A daily challenge of that day and level number.
    virtual void StartChallengeGame(GameMode gameMode, const DateTime& date, int levelIndex) { StartNewGame(gameMode); }
    virtual void ContinueGame() = 0;
    virtual void QuitGame(bool reset) = 0;
    virtual void Revive() = 0;

    virtual void SetPause(bool pause) {
        if (GameLevelLogic* logic = GetLevelLogic()) logic->SetPause(pause);
    }
    GameMode GetGameMode() {
        GameLevelLogic* logic = GetLevelLogic();
        return logic ? logic->gameMode : GameMode::Classic;
    }
    GameState GetGameState() {
        GameLevelLogic* logic = GetLevelLogic();
        return logic ? logic->gameState : GameState::none;
    }
    int GetCurrentScore() {
        GameLevelLogic* logic = GetLevelLogic();
        return logic ? logic->GetCurrentScore() : 0;
    }
};
