#pragma once
#include <cstdint>

// The life of one round; saved games store it as its integer.
enum class GameState : std::int32_t {
    none = 0,      // no round
    start = 1,     // set up, no move made yet
    playing = 2,   // at least one move made
    complete = 3,  // over
};
