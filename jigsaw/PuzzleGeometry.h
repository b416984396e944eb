#pragma once
// Where a puzzle's picture lies on the jigsaw board, in board units (reference pixels, origin at
// the board's top-left corner, y down, one cell 144 by 144). Play, the piece cut-outs, the
// validator and the cutter all use this one placement, so a cut is the same at every window size.
#include <cstdint>
#include <optional>
#include <vector>

#include "board/Location.h"

struct DataPuzzleLevel;

namespace puzzle {

constexpr int kBoardSize = 10;
constexpr float kCell = 144.0f;
constexpr int kMaxPieces = 15;

// The factor that fits a w by h picture into a box: by width for a wide picture, else by height,
// rounded to one decimal place (halves to even). 0 when a size is not above 0.
double EnlargeFactor(int w, int h, double boxW, double boxH);

struct Placement {
    double factor = 0;          // shown size / texture size, as EnlargeFactor gives it
    double width = 0, height = 0;  // shown size, whole reference pixels
    double left = 0, top = 0;   // shown top-left corner on the board
    int textureWidth = 0, textureHeight = 0;
    // Cells holding the picture's top-left and bottom-right corners (edges count), or nullopt
    // when a corner lies off the board.
    std::optional<Location> firstCell, lastCell;
    bool CornersFound() const { return firstCell && lastCell; }
};

// The placement of a picture of the given texture size for this puzzle; nullopt when the puzzle's
// box or the picture has no size.
std::optional<Placement> Place(const DataPuzzleLevel& level, int textureWidth, int textureHeight);

// The shape of a group of cells: the rows from the first to the last cell's row, the columns from
// the smallest to the largest column, 1 where a cell lies. Empty for no cells.
std::vector<std::vector<int32_t>> GetMatrix(std::vector<Location> cells);
// The board cells a shape covers with its first top-row 1 at `target` (may leave the board).
std::vector<Location> CellsAt(const std::vector<std::vector<int32_t>>& shape, Location target);
// Column of the shape's first 1 in its top row; -1 for a shape without one.
int FirstColumnOfTopRow(const std::vector<std::vector<int32_t>>& shape);

}  // namespace puzzle
