#pragma once
// One puzzle file: the picture, how it lies over the 10 by 10 jigsaw board, which cells it
// covers (0) and which are walls (1), and its pieces.
#include <cstdint>
#include <string>
#include <vector>

#include "jigsaw/DataPuzzlePiece.h"

struct DataPuzzleLevel {
    using Grid = std::vector<std::vector<int32_t>>;

    int32_t LevelId = -1;
    std::string MaskPath;  // sprite of the picture shown over the board (the silhouette)
    float MaskSizeX = 0;   // box, in reference pixels, the picture is fitted into
    float MaskSizeY = 0;
    float MaskOffsetX = 0;  // picture centre, in reference pixels, from the board's centre
    float MaskOffsetY = 0;  // (y up), less the board offset below
    float BoardOffsetX = 0;
    float BoardOffsetY = 0;
    int32_t BoardXLength = 0;
    int32_t BoardYLength = 0;
    Grid BoardInfo;  // [row][column]
    std::vector<DataPuzzlePiece> PiecesInfo;

    // A new record for an n by n board: no picture, every cell a picture cell, no pieces.
    static DataPuzzleLevel New(int n) {
        DataPuzzleLevel level;
        level.BoardInfo.assign(static_cast<size_t>(n), std::vector<int32_t>(static_cast<size_t>(n), 0));
        return level;
    }

    bool operator==(const DataPuzzleLevel&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("LevelId", self.LevelId);
        v("MaskPath", self.MaskPath);
        v("MaskSizeX", self.MaskSizeX);
        v("MaskSizeY", self.MaskSizeY);
        v("MaskOffsetX", self.MaskOffsetX);
        v("MaskOffsetY", self.MaskOffsetY);
        v("BoardOffsetX", self.BoardOffsetX);
        v("BoardOffsetY", self.BoardOffsetY);
        v("BoardXLength", self.BoardXLength);
        v("BoardYLength", self.BoardYLength);
        v("BoardInfo", self.BoardInfo);
        v("PiecesInfo", self.PiecesInfo);
    }
};

struct DataPuzzleLevelList {
    std::vector<DataPuzzleLevel> puzzleLevels;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("puzzleLevels", self.puzzleLevels);
    }
};
