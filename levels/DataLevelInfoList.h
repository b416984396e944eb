#pragma once
// A catalogue of levels by number (declared for authoring; the game fills none).
#include <cstdint>

#include "levels/DataLevelInfo.h"
#include "services/OrderedMap.h"

struct DataLevelInfoList {
    OrderedMap<int32_t, DataLevelInfo> levelInfosDic;
};
