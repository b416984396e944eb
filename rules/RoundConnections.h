#pragma once
// Everything a round controller is connected to, handed over when it is made: the board it
// plays on (its tray slots and hold slot come with it), what it plays and opens (effects,
// sounds, dialogs), where it reports and saves, the screen and the screen's widgets the mode
// writes to. Nothing here is global: a test or a tool makes a round with its own. Any of it
// may be null; the accessors below answer a null service with a silent one, the controller
// checks the widgets.
#include "services/DateTime.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine
class Analytics;
class LevelManager;
class MainMap;
class RoundDialogs;
class RoundEffects;
class RoundScreen;
class RoundSounds;

struct RoundConnections {
    MainMap* board = nullptr;
    // The screen's animator: "Gift" on layer 1, the hold slot's "hinting" flag.
    engine::Animator* animator = nullptr;
    RoundScreen* screen = nullptr;

    // --- what the round plays, opens, reports to and saves through; not owned
    RoundEffects* effects = nullptr;
    RoundSounds* sounds = nullptr;  // the pieces' sounds too: the round hands them to the board
    RoundDialogs* dialogs = nullptr;
    Analytics* analytics = nullptr;  // null: the service hub's
    LevelManager* levels = nullptr;  // writes the board and tray into the saved form; null: the game's

    RoundEffects& Effects() const;
    RoundSounds& Sounds() const;
    RoundDialogs& Dialogs() const;
    Analytics& Reports() const;
    LevelManager& Levels() const;

    // --- the screen's widgets
    engine::Text* progressText = nullptr;   // the number of the mode's label
    engine::Text* bestScoreText = nullptr;
    engine::GameObject* bestScoreTag = nullptr;
    engine::GameObject* progressBar = nullptr;  // the phase-gift bar
    float progressBarWidth = 0;                 // its full width
    engine::Image* rewardIcon = nullptr;        // the next phase gift
    engine::Text* rewardCount = nullptr;
    engine::GameObject* effectParent = nullptr;  // where screen-wide effects (the new best) go
    engine::GameObject* collectTarget = nullptr;  // where collected items fly ("ImgCherry")

    // --- a daily challenge: the calendar day and its level number (zero date: today's)
    DateTime day;
    int levelIndex = 0;

    // --- jigsaw play: the level last chosen in the jigsaw browser (1 before any)
    int jigsawLevel = 1;
    engine::Image* pictureMask = nullptr;
    engine::GameObject* placedPieces = nullptr;
    engine::ScrollRect* pieceShelf = nullptr;
};
