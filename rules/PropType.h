#pragma once
#include <cstdint>

// The two props; the values are the player's prop stock keys.
enum class PropType : std::int32_t {
    undefine = 0,
    rotate = 1,
    refresh = 2,
};
