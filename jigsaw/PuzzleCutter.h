#pragma once
// Makes a puzzle from a finished picture: the cells the picture covers are the picture cells, the
// rest walls, and a seeded split of the picture cells into connected pieces of a few cells. The
// same picture and seed give the same puzzle.
#include <cstdint>
#include <optional>
#include <string>

#include "jigsaw/DataPuzzleLevel.h"

namespace engine {
class Texture;
}

struct PuzzleCutOptions {
    int fileId = 0;
    uint64_t seed = 0;
    int pieces = 0;  // 0: about one piece per five cells, at most 15
    // Share of a cell the picture must cover to make it a picture cell.
    double coverage = 0.3;
};

class PuzzleCutter {
public:
    // Cells of the board whose share of opaque picture is at least `coverage` (by sampling).
    static DataPuzzleLevel::Grid BoardOf(const engine::Texture& finished, const DataPuzzleLevel& placement, double coverage);
    // The puzzle, or nullopt with `error` saying why (no picture cell, more parts than pieces).
    static std::optional<DataPuzzleLevel> Cut(const engine::Texture& finished, const PuzzleCutOptions& options, std::string& error);
};
