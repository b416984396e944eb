#pragma once
// The map part of a level text: clear counts by [row][column] and the collect cells in file
// order, kept exactly as written (1-based row and column).
#include <cstdint>

#include "board/Location.h"
#include "levels/DataMapInfo.h"
#include "services/OrderedMap.h"

struct DataMap {
    DataMapInfo::Matrix mapInfo;
    OrderedMap<int32_t, Location> collectLocInfos;

    explicit DataMap(int32_t size = DataMapInfo::kBoardSize) : mapInfo(DataMapInfo::EmptyMatrix(size)) {}
};
