#pragma once
// One piece of a puzzle file: its identity, its place in the file's shuffled order, its shape
// (the bounding box of its cells, 1 where it has a cell) and where its first cell belongs.
#include <cstdint>
#include <vector>

#include "board/Location.h"

struct DataPuzzlePiece {
    using Shape = std::vector<std::vector<int32_t>>;

    int32_t id = -1;
    int32_t type = -1;
    float MaskOffsetX = 0;
    float MaskOffsetY = 0;
    Shape pieceShape;
    // Board cell of the first 1 of the shape's top row when the piece lies in its place.
    Location targetMatchLoc;

    bool operator==(const DataPuzzlePiece&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("id", self.id);
        v("type", self.type);
        v("MaskOffsetX", self.MaskOffsetX);
        v("MaskOffsetY", self.MaskOffsetY);
        v("pieceShape", self.pieceShape);
        v("targetMatchLoc", self.targetMatchLoc);
    }
};
