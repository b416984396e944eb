#include "progress/DataLevelSudokuInfo.h"

bool DataLevelSudokuInfo::Validate(std::string& why) const {
    const int state = static_cast<int>(gameState);
    if (state < static_cast<int>(GameState::none) || state > static_cast<int>(GameState::complete)) {
        why = "gameState " + std::to_string(state) + " is not a round state";
        return false;
    }
    // The grid's shape is the map record's own check; the counts are what a classic board holds.
    const auto& grid = mapInfo.mapMatrix;
    for (size_t r = 0; r < grid.size(); ++r) {
        for (int count : grid[r]) {
            if (count < 0 || count > 3) {
                why = "mapInfo.mapMatrix row " + std::to_string(r) + " holds clear count " + std::to_string(count);
                return false;
            }
        }
    }
    return true;
}
