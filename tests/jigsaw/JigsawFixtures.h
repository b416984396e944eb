#pragma once
// Small puzzles and pictures made in the test, so each case shows one fault.
#include <memory>
#include <string>
#include <vector>

#include "jigsaw/DataPuzzleLevel.h"
#include "jigsaw/PuzzleGeometry.h"
#include "platform/engine/Texture.h"

namespace jigsaw_test {

// A picture whose pixel (x, y) (top-down) has red = x % 256, green = y % 256, blue = x / 256 +
// 16 * (y / 256), and alpha 255 except inside `hole` (a rectangle of texture pixels, alpha 0).
struct Hole {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
inline std::shared_ptr<engine::Texture> CodedPicture(int w, int h, Hole hole = {}, std::string name = "coded") {
    auto tex = std::make_shared<engine::Texture>(std::move(name), w, h);
    auto& px = tex->MutableRgba();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x % 256);
            p[1] = static_cast<uint8_t>(y % 256);
            p[2] = static_cast<uint8_t>(x / 256 + 16 * (y / 256));
            p[3] = x >= hole.x0 && x < hole.x1 && y >= hole.y0 && y < hole.y1 ? 0 : 255;
        }
    return tex;
}

// A playable puzzle on the whole board: rows 0 and 9 and column 0 are walls; the picture cells
// are split into pieces of two cells side by side (rows 1-8, columns 1-8), and column 9 of rows
// 1-8 into two vertical pieces of four.
inline DataPuzzleLevel TwoCellPuzzle(int id = 7) {
    DataPuzzleLevel level = DataPuzzleLevel::New(puzzle::kBoardSize);
    level.LevelId = id;
    level.MaskPath = "jigsaw_img_" + std::to_string(id);
    level.MaskSizeX = level.MaskSizeY = 1440;
    level.BoardXLength = level.BoardYLength = 10;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) level.BoardInfo[r][c] = (r == 0 || r == 9 || c == 0) ? 1 : 0;
    int nextId = 0;
    // Only 15 pieces fit: rows 1-8 of columns 1-8 as pieces of four (2 by 2), column 9 as two.
    for (int r = 1; r <= 7; r += 2)
        for (int c = 1; c <= 7; c += 2) {
            if (nextId >= 13) break;
            DataPuzzlePiece p;
            p.id = nextId;
            p.type = nextId;
            p.pieceShape = {{1, 1}, {1, 1}};
            p.targetMatchLoc = Location(r, c);
            level.PiecesInfo.push_back(p);
            ++nextId;
        }
    // The rest of columns 1-8 (row 7, columns 3-8 and row 8, columns 3-8) and column 9.
    DataPuzzlePiece tail;
    tail.id = nextId++;
    tail.type = tail.id;
    tail.pieceShape = {{1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}};
    tail.targetMatchLoc = Location(7, 3);
    level.PiecesInfo.push_back(tail);
    DataPuzzlePiece side;
    side.id = nextId++;
    side.type = side.id;
    side.pieceShape = {{1}, {1}, {1}, {1}, {1}, {1}, {1}, {1}};
    side.targetMatchLoc = Location(1, 9);
    level.PiecesInfo.push_back(side);
    return level;
}

}  // namespace jigsaw_test
