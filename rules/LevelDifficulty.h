#pragma once
#include <cstdint>

// The player's skill class, fixed from the last ten classic scores.
enum class LevelDifficulty : std::int32_t {
    none = 0,
    veryEasy = 1,
    easy = 2,
    standard = 3,
    hard_1 = 4,
    hard_2 = 5,
};

// The identifier text ("hard_1"), which is also the key of the weight table.
inline const char* LevelDifficultyName(LevelDifficulty d) {
    switch (d) {
        case LevelDifficulty::veryEasy: return "veryEasy";
        case LevelDifficulty::easy: return "easy";
        case LevelDifficulty::standard: return "standard";
        case LevelDifficulty::hard_1: return "hard_1";
        case LevelDifficulty::hard_2: return "hard_2";
        default: return "none";
    }
}
