#pragma once
// Where the jigsaw level table comes from. The player records keep a copy of it; the reader of
// the shipped table implements this, and until one is installed the stored copy stands.
#include <optional>
#include <vector>

#include "progress/DataJigaswLevelIDIndex.h"

class JigsawLevelTable {
public:
    virtual ~JigsawLevelTable() = default;
    // The table's rows in file order; nullopt when the table could not be read.
    virtual std::optional<std::vector<DataJigaswLevelIDIndex>> GetLevelIdIndexInFile() = 0;
};
