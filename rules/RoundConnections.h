#pragma once
#include "services/DateTime.h"
// Everything a round controller is connected to, handed over when it is made: the board it
// plays on (its tray slots and hold slot come with it), the screen and the screen's widgets
// the mode writes to. Any widget may be null (tests, tools); the controller checks.
namespace engine {
class Animator;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine
class MainMap;
class RoundScreen;

struct RoundConnections {
    MainMap* board = nullptr;
    // The screen's animator: "Gift" on layer 1, the hold slot's "hinting" flag.
    engine::Animator* animator = nullptr;
    RoundScreen* screen = nullptr;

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

    // --- jigsaw play
    engine::Image* pictureMask = nullptr;
    engine::GameObject* placedPieces = nullptr;
    engine::ScrollRect* pieceShelf = nullptr;
};
