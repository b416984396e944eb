#pragma once
// A seeded player of whole classic games, for the memory check (`ninefold --bot N`) and the
// benchmarks. It only ever uses the pointer and the back key, like a finger: it taps the
// home screen's play button, drags tray pieces onto cells where they fit over several
// frames, and at the result screen starts the next game (every other time by way of the
// home screen). Call Step() before each frame; it queues that frame's input.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

class BlockContainer;

class ClassicBot {
public:
    struct Move {
        int slot = 0;  // 0, 1, 2 or ScriptGameProbe::kHold
        int row = 0;
        int column = 0;
        int lines = 0;  // rows, columns and squares the drop completes
        bool toHold = false;  // park the piece in the empty hold slot instead
    };

    // Moves of the finger between the press and the release of a drag.
    static constexpr int kDragMoves = 4;
    // Game time with nothing to do after which the bot gives up (a stuck game).
    static constexpr float kStallSeconds = 30.0f;

    explicit ClassicBot(uint32_t seed, int games);

    // Queues this frame's input; false once `games` games reached the result screen, or
    // when the game stalled (logged).
    bool Step(float dt);

    int gamesFinished() const { return gamesFinished_; }
    int piecesPlaced() const { return piecesPlaced_; }
    bool stalled() const { return stalled_; }
    // Called as each game's result screen opens, with the number of games finished so far.
    std::function<void(int)> onGameEnd;

    // The move the bot would make now: most lines completed first, ties broken by the seed;
    // a piece that fits nowhere goes to the empty hold slot when it is the last one
    // waiting; nullopt when there is nothing to do (or there is no round).
    std::optional<Move> Choose();

private:
    enum class Phase { Idle, Drag, Tap };
    bool Idle();
    void Tap(engine::Vec2 at);

    std::mt19937 random_;
    int games_;
    int gamesFinished_ = 0;
    int piecesPlaced_ = 0;
    Phase phase_ = Phase::Idle;
    Move move_;
    int dragStep_ = 0;
    int cooldown_ = 0;
    engine::Vec2 pointer_;
    float idleTime_ = 0;
    bool stalled_ = false;
    engine::Ref<engine::Component> countedResult_;  // the result screen already counted
};
