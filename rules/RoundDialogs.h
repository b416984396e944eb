#pragma once
// The dialogs a round and its prop buttons open: the result screens, the rating prompt and
// the message tip. The scene's entry object (UIControl) implements it; a round made without
// one logs each call and opens nothing, so it never waits for a screen that does not exist.
#include <functional>
#include <string>

#include "progress/DataReward.h"

class RoundDialogs {
public:
    virtual ~RoundDialogs() = default;
    // The end of a classic game: the result screen, with the trophy rank newly won (-1 none).
    virtual void ShowUIWin(int gettingTrophyId, bool hasNewRecord);
    // The end of a daily challenge: its result dialog; `callback` runs when it closes.
    virtual void ShowUITipWin(int modeId, int collectedCount, int targetCount, bool isWin, const DataReward& reward,
                              std::function<void()> callback);
    // The end of a jigsaw level: its result over the game screen.
    virtual void ShowUITipJigsawAccount(int levelId, bool firstWin);
    // The rating prompt; `cb` receives the stars the player gave.
    virtual void ShowUITipRate(std::function<void(int)> cb);
    // A short message over the game (no coins, for one).
    virtual void ShowUITipMessage(const std::string& message);
};
