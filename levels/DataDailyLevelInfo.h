#pragma once
// A challenge level ready to play: its board and pieces, and for collect levels the cells
// that carry a collect item (1-based, as a level text writes them).
#include <optional>
#include <vector>

#include "board/Location.h"
#include "levels/DataMapInfo.h"

struct DataDailyLevelInfo {
    DataMapInfo mapInfo;
    // Present only for collect levels.
    std::optional<std::vector<Location>> collectItemLocation;

    // Score, clear and obstacle levels: a fresh board only.
    DataDailyLevelInfo() = default;
    // Collect levels: also an empty list of collect cells.
    static DataDailyLevelInfo CreateWithCollectItems() {
        DataDailyLevelInfo info;
        info.collectItemLocation.emplace();
        return info;
    }
};
