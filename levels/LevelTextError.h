#pragma once
// One fault of a level text: the 1-based line it stands on and what is wrong with it.
#include <string>

struct LevelTextError {
    int line = 0;
    std::string message;
};
