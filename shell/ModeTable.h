#pragma once
// How each mode is played on the game screen: its round controller and where on the screen
// it goes. Starting a game is a look-up here; a new mode is one controller class and one row.
#include <memory>

#include "rules/GameMode.h"

class GameLevelLogic;
struct RoundConnections;

struct ModeEntry {
    using Factory = std::unique_ptr<GameLevelLogic> (*)(const RoundConnections& connections, GameMode mode);

    GameMode mode;
    const char* boardArea;      // "Center" (9 x 9 with the gift boxes), "Center1" (9 x 9), "Center2" (10 x 10)
    const char* progressLabel;  // the label whose number shows the progress; null keeps the one shown before
    bool giftBoxes;             // the phase-gift boxes of the area show
    bool trophyLabels;          // the labels named "Trophy" (or with no name) show
    bool fixedTrayLayout;       // the tray's positions stay where the layout first put them
    bool keepsContent;          // starting the mode again over its own round leaves the screen as it is
    bool interstitialAtStart;   // a paced interstitial when a game starts (never on the very first play)
    bool targetTip;             // the tip with the round's target opens as it starts
    bool continued;             // "continue" on the home screen resumes this mode's saved game
    Factory make;               // null: the mode is not in this build
};

// The row of `mode`, or null for a value outside the table.
const ModeEntry* FindMode(GameMode mode);
// The mode whose saved game "continue" resumes.
const ModeEntry* ContinuedMode();
