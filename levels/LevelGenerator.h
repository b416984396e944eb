#pragma once
// Makes one level text of a set from a seed on a board of its own. Obstacle boards come from
// MapGenerator; collect levels put their items on cells that the generated pieces clear in
// turn; clear levels fill one to three lines whole and cut the dealt pieces out of them, so
// that putting the pieces back clears the board. Every level it hands out has passed
// LevelCheck, and collect and clear levels the solver as well.
#include <cstdint>
#include <optional>
#include <string>

#include "levels/DataDailyLevelInfo.h"
#include "levels/LevelSolver.h"
#include "levels/MapGenerator.h"

class LevelGenerator {
public:
    struct Made {
        std::string text;
        SolveResult solved;
    };

    // Needs a running engine::App.
    LevelGenerator();

    // Level `id` of `set`, attempt `attempt` (a new board for every attempt), all from `seed`.
    // Empty when that attempt gives no usable level (logged).
    std::optional<Made> Generate(LevelSet set, int id, uint32_t seed, int attempt);

    static uint32_t LevelSeed(uint32_t seed, LevelSet set, int id, int attempt);

    MainMap& mainMap() { return solver_.board(); }

private:
    bool MakeObstacle(DataDailyLevelInfo& level);
    bool MakeCollect(DataDailyLevelInfo& level);
    bool MakeClear(DataDailyLevelInfo& level);
    void CaptureBoard(DataDailyLevelInfo& level) const;

    LevelSolver solver_;  // its board is the one the generators draw on
    MapGenerator mapGenerator;
};
