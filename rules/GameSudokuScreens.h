#pragma once
// The dialogs the classic game and the prop buttons open: the result screen, the rating
// prompt and the message tip. The scene's entry object (UIControl) plugs itself in when it
// starts; until then the calls are logged and nothing opens, so a round never waits for a
// screen that does not exist.
#include <functional>
#include <string>

#include "platform/engine/Log.h"

class GameSudokuScreens {
public:
    virtual ~GameSudokuScreens() = default;
    // The end of a classic game: the result screen, with the trophy rank newly won (-1 none).
    virtual void ShowUIWin(int gettingTrophyId, bool hasNewRecord) {
        engine::Log::Info("ShowUIWin(" + std::to_string(gettingTrophyId) + ", " + (hasNewRecord ? "true" : "false") +
                          "): no screen to open it");
    }
    // The rating prompt; `cb` receives the stars the player gave.
    virtual void ShowUITipRate(std::function<void(int)> cb) {
        engine::Log::Info("ShowUITipRate: no screen to open it");
    }
    // A short message over the game (no coins, for one).
    virtual void ShowUITipMessage(const std::string& message) {
        engine::Log::Info("ShowUITipMessage(" + message + "): no screen to open it");
    }

    static GameSudokuScreens& Get() {
        static GameSudokuScreens none;
        return current_ ? *current_ : none;
    }
    // Returns the previous one so it can be put back.
    static GameSudokuScreens* Set(GameSudokuScreens* screens) {
        GameSudokuScreens* old = current_;
        current_ = screens;
        return old;
    }

private:
    static inline GameSudokuScreens* current_ = nullptr;
};
