#pragma once
// A simple player of the score challenge, for the level tool's figures: it plays a real
// challenge round (the game's board, spawn plan, drop, clears and score) on an obstacle level
// and each move takes the waiting piece and cell that complete the most rows, columns and
// squares (ties drawn from the seed); when the last waiting piece fits nowhere it is parked in
// the empty hold slot. Its records live in a store of its own, never the player's.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class MainMap;
class SaveBox;

class GameScoreBot {
public:
    struct Round {
        bool won = false;
        int score = 0;
        int moves = 0;
    };
    // The most moves a round may take (a round that reaches it counts as lost).
    static constexpr int kMaxMoves = 2000;
    // Tries in a row with nothing picked up or placed before the round counts as stuck (lost).
    static constexpr int kMaxStalls = 60;

    // Needs a running engine::App; `work` holds its level copies and records.
    explicit GameScoreBot(const std::filesystem::path& work);
    ~GameScoreBot();
    GameScoreBot(const GameScoreBot&) = delete;
    GameScoreBot& operator=(const GameScoreBot&) = delete;

    // One score round on the obstacle level `levelText`, its random draws from `seed`.
    Round Play(const std::string& levelText, uint32_t seed);

private:
    std::filesystem::path work_;
    engine::Ref<engine::GameObject> root_;
    MainMap* map_ = nullptr;
    SaveBox* slot_ = nullptr;
    int levels_ = 0;
};
