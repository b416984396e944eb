#pragma once
// Counting the board's cells by what they show, for tests of boards and rounds.
#include "board/BlockMap.h"
#include "board/MainMap.h"

namespace nf_test {

inline int CountState(const MainMap& map, BlockState s) {
    int n = 0;
    for (auto& row : map.mapBlockList)
        for (BlockMap* c : row) n += c->blockState == s;
    return n;
}

inline int CountHighLights(const MainMap& map) {
    int n = 0;
    for (auto& row : map.mapBlockList)
        for (BlockMap* c : row) n += c->HighLightShown();
    return n;
}

}  // namespace nf_test
