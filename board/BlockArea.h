#pragma once
#include <cstdint>

// Where a block lives.
enum class BlockArea : int32_t {
    containerArea = 0,  // a piece waiting in the tray
    extraArea = 1,      // a piece parked in the hold slot
    mainMapArea = 2,    // a board cell
};
