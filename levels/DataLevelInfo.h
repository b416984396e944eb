#pragma once
// One level as read from its text: the map and the pieces in the order they are dealt.
#include <cstdint>

#include "board/DataContainerInfo.h"
#include "levels/DataMap.h"
#include "services/OrderedMap.h"

struct DataLevelInfo {
    DataMap dataMap;
    // Keys 0, 1, 2 ... in file order.
    OrderedMap<int32_t, DataContainerInfo> containerInfos;

    explicit DataLevelInfo(int32_t size = DataMapInfo::kBoardSize) : dataMap(size) {}
};
