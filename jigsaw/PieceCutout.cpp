/*
 * Bakes a piece's cut-out by copying one source pixel for each output pixel, without blending.
 * Board units tie the two textures together: an output pixel becomes a board position, and that
 * becomes a pixel of the finished picture. Columns and rows map independently of each other, so
 * both are worked out up front and the copy loop only looks them up.
 */
#include "jigsaw/PieceCutout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/engine/Texture.h"

namespace puzzle {

int PixelsPerCell(const Placement& placement) {
    if (placement.width <= 0) return 1;
    // A 720 pixel wide picture shown 1440 units wide gives 144 * 720 / 1440 = 72 pixels per cell.
    return std::max(1, static_cast<int>(std::lround(kCell * placement.textureWidth / placement.width)));
}

std::shared_ptr<engine::Texture> CutPiecePicture(const engine::Texture& finished, const Placement& placement,
                                                 const DataPuzzlePiece& piece, std::string name) {
    const auto& shape = piece.pieceShape;
    const int rows = static_cast<int>(shape.size());
    const int cols = rows ? static_cast<int>(shape[0].size()) : 0;
    const int per = PixelsPerCell(placement);
    const int outW = std::max(1, cols * per), outH = std::max(1, rows * per);
    auto out = std::make_shared<engine::Texture>(std::move(name), outW, outH);
    // The target names the cell of the top row's first 1, not the shape's corner. For {{0, 1}, {1,
    // 1}} with its target at row 2, column 3, first is 1, so the corner is column 2 and originX is
    // 288.
    const int first = FirstColumnOfTopRow(shape);
    if (rows == 0 || cols == 0 || first < 0 || placement.width <= 0 || placement.height <= 0) return out;

    // Board position of the shape's top-left corner.
    const double originX = (piece.targetMatchLoc.cloumnIndex - first) * static_cast<double>(kCell);
    const double originY = piece.targetMatchLoc.rowIndex * static_cast<double>(kCell);
    const int srcW = finished.width(), srcH = finished.height();
    const double toSrcX = srcW / placement.width, toSrcY = srcH / placement.height;
    const double unit = kCell / per;  // board units per output pixel

    // Source column and row of every output column and row (-1 off the picture), so the inner loop
    // is a plain copy of four bytes.
    std::vector<int> srcX(static_cast<size_t>(outW)), srcY(static_cast<size_t>(outH));
    for (int x = 0; x < outW; ++x) {
        // The 0.5 samples at the pixel's centre; its left edge can sit exactly on a source pixel's
        // border, where rounding could pick the wrong column.
        const double bx = originX + (x + 0.5) * unit;
        const int sx = static_cast<int>(std::floor((bx - placement.left) * toSrcX));
        srcX[x] = sx >= 0 && sx < srcW ? sx : -1;
    }
    for (int y = 0; y < outH; ++y) {
        const double by = originY + (y + 0.5) * unit;
        const int sy = static_cast<int>(std::floor((by - placement.top) * toSrcY));
        srcY[y] = sy >= 0 && sy < srcH ? sy : -1;
    }

    const uint8_t* src = finished.rgba().data();
    uint8_t* dst = out->MutableRgba().data();  // already transparent
    for (int y = 0; y < outH; ++y) {
        if (srcY[y] < 0) continue;
        const std::vector<int32_t>& shapeRow = shape[static_cast<size_t>(y / per)];
        const uint8_t* srcRow = src + static_cast<size_t>(srcY[y]) * srcW * 4;
        uint8_t* dstRow = dst + static_cast<size_t>(y) * outW * 4;
        for (int j = 0; j < cols; ++j) {
            if (shapeRow[static_cast<size_t>(j)] != 1) continue;
            for (int x = j * per, end = x + per; x < end; ++x)
                if (srcX[x] >= 0) std::memcpy(dstRow + x * 4, srcRow + srcX[x] * 4, 4);
        }
    }
    return out;
}

}  // namespace puzzle
