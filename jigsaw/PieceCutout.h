#pragma once
// A piece's own picture: the finished picture's pixels inside the piece's cells, with the
// picture's own transparency, baked once on the CPU into a texture of its own. Cut in board
// units from the puzzle's placement, so the result does not depend on the window.
#include <memory>
#include <string>

#include "jigsaw/DataPuzzlePiece.h"
#include "jigsaw/PuzzleGeometry.h"

namespace engine {
class Texture;
}

namespace puzzle {

// Texture pixels per board cell for a placement (the picture's own resolution, at least 1).
int PixelsPerCell(const Placement& placement);

// The cut-out of `piece` (shape and target) from `finished`, sized shape columns by rows cells of
// PixelsPerCell pixels; pixels outside the piece's cells or the picture are transparent.
std::shared_ptr<engine::Texture> CutPiecePicture(const engine::Texture& finished, const Placement& placement,
                                                 const DataPuzzlePiece& piece, std::string name);

}  // namespace puzzle
