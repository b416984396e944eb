#pragma once
// The rules a shipped challenge level must keep beyond being readable: at most three pieces,
// no full row, column or 3 by 3 square at the start, and for a collect level items only on
// ordinary filled cells, at least one of them. Each fault names the line it stands on.
#include <string_view>
#include <vector>

#include "levels/DataLevelInfo.h"
#include "levels/LevelSolver.h"
#include "levels/LevelTextError.h"

class LevelCheck {
public:
    static constexpr int kMaxPieces = 3;
    // `text` is the level text `level` was read from (for the line numbers).
    static std::vector<LevelTextError> Check(std::string_view text, const DataLevelInfo& level, LevelSet set);
    // The set a level file belongs to, from its name (CollectLevel7.txt ...), else from its
    // content (a collect section makes a collect level, otherwise obstacle).
    static LevelSet SetOfFile(std::string_view fileName, const DataLevelInfo& level);
};
