#pragma once
#include <cstdint>

// State of a board cell. A shadow (halfFilled) counts as occupied when lines are
// tested for completeness, but as free when a piece asks whether it fits.
enum class BlockState : int32_t {
    unfilled = 0,
    halfFilled = 1,
    pieceFilled = 2,  // covered by a placed jigsaw piece
    filled = 3,
};
