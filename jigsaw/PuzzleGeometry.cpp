/*
 * Fixes where a picture lies on the board and converts between lists of cells and piece shapes.
 * Place scales the picture, centres it with the puzzle's offsets and then looks up the cells under
 * two of its corners. A shape carries no position of its own: it is tied to the board by its top
 * row's first 1, which GetMatrix leaves in place and CellsAt lines up with the target.
 */
#include "jigsaw/PuzzleGeometry.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "jigsaw/DataPuzzleLevel.h"

namespace puzzle {

double EnlargeFactor(int w, int h, double boxW, double boxH) {
    if (w <= 0 || h <= 0 || boxW <= 0 || boxH <= 0) return 0;
    // A 1000 by 700 picture in a 1440 box gives 1.44, rounded to 1.4. A huge picture can round to
    // 0, which Place treats as no placement.
    const double raw = w > h ? boxW / w : boxH / h;
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(raw * 10.0) / 10.0;
}

namespace {

// Cell edges count on both sides, so the direction settles ties: the point (144, 0) is column 0
// from the front and column 1 from the end.
std::optional<Location> CellAt(double x, double y, bool fromEnd) {
    // Same scan as a row-by-row walk over the cells: from the first cell, or back from the last.
    for (int i = 0; i < kBoardSize * kBoardSize; ++i) {
        const int k = fromEnd ? kBoardSize * kBoardSize - 1 - i : i;
        const int r = k / kBoardSize, c = k % kBoardSize;
        const double x0 = c * kCell, y0 = r * kCell;
        if (x >= x0 && x <= x0 + kCell && y >= y0 && y <= y0 + kCell) return Location(r, c);
    }
    return std::nullopt;
}

}  // namespace

std::optional<Placement> Place(const DataPuzzleLevel& level, int textureWidth, int textureHeight) {
    Placement p;
    p.factor = EnlargeFactor(textureWidth, textureHeight, level.MaskSizeX, level.MaskSizeY);
    if (p.factor <= 0) return std::nullopt;
    p.textureWidth = textureWidth;
    p.textureHeight = textureHeight;
    p.width = std::floor(p.factor * textureWidth);
    p.height = std::floor(p.factor * textureHeight);
    if (p.width <= 0 || p.height <= 0) return std::nullopt;
    const double half = kBoardSize * kCell / 2.0;
    const double cx = half + (level.MaskOffsetX - level.BoardOffsetX);
    // Offsets grow upward while board y grows downward, hence the minus: a mask offset 72 above
    // the board's puts the centre at 720 - 72 = 648.
    const double cy = half - (level.MaskOffsetY - level.BoardOffsetY);
    p.left = cx - p.width / 2.0;
    p.top = cy - p.height / 2.0;
    p.firstCell = CellAt(p.left, p.top, false);
    p.lastCell = CellAt(p.left + p.width, p.top + p.height, true);
    if (!p.firstCell || !p.lastCell) p.firstCell = p.lastCell = std::nullopt;
    return p;
}

std::vector<std::vector<int32_t>> GetMatrix(std::vector<Location> cells) {
    if (cells.empty()) return {};
    std::sort(cells.begin(), cells.end());
    // Reading the row range from the two ends needs Location to sort by row first. Columns are not
    // in order across rows, so they are scanned.
    const int r0 = cells.front().rowIndex, r1 = cells.back().rowIndex;
    int c0 = cells.front().cloumnIndex, c1 = c0;
    for (const Location& l : cells) {
        c0 = std::min(c0, l.cloumnIndex);
        c1 = std::max(c1, l.cloumnIndex);
    }
    std::vector<std::vector<int32_t>> shape(static_cast<size_t>(r1 - r0 + 1),
                                            std::vector<int32_t>(static_cast<size_t>(c1 - c0 + 1), 0));
    for (const Location& l : cells) shape[static_cast<size_t>(l.rowIndex - r0)][static_cast<size_t>(l.cloumnIndex - c0)] = 1;
    return shape;
}

int FirstColumnOfTopRow(const std::vector<std::vector<int32_t>>& shape) {
    if (shape.empty()) return -1;
    for (size_t j = 0; j < shape[0].size(); ++j)
        if (shape[0][j] == 1) return static_cast<int>(j);
    return -1;
}

// With {{0, 1}, {1, 1}} and target row 2, column 3, first is 1 and the cells are (2, 3), (3, 2)
// and (3, 3).
std::vector<Location> CellsAt(const std::vector<std::vector<int32_t>>& shape, Location target) {
    std::vector<Location> out;
    const int first = FirstColumnOfTopRow(shape);
    if (first < 0) return out;
    for (size_t i = 0; i < shape.size(); ++i)
        for (size_t j = 0; j < shape[i].size(); ++j)
            if (shape[i][j] == 1)
                out.emplace_back(target.rowIndex + static_cast<int>(i), target.cloumnIndex + static_cast<int>(j) - first);
    return out;
}

}  // namespace puzzle
