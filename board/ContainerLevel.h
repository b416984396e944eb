#pragma once
#include <cstdint>

// Difficulty class of a shape, as the spawner weighs them.
enum class ContainerLevel : int32_t {
    undefine = 0,
    easy = 1,
    medium = 2,
    hard = 3,
};
