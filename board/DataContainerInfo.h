#pragma once
// One piece named by a level file: a catalogue id and the cell its author meant it for.
#include <cstdint>

#include "board/Location.h"

struct DataContainerInfo {
    int32_t styleId = 0;
    Location idealMatchLocation;

    DataContainerInfo() = default;
    explicit DataContainerInfo(int32_t id) : styleId(id) {}
    DataContainerInfo(int32_t id, Location loc) : styleId(id), idealMatchLocation(loc) {}
};
