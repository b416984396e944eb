#pragma once
// The one check of a puzzle, used by the game when it loads a level and by the cutter before it
// writes a file. A puzzle with an error is not played; warnings are logged only.
#include <string>
#include <string_view>
#include <vector>

#include "jigsaw/DataPuzzleLevel.h"

namespace engine {
class Texture;
}

enum class PuzzleRule {
    Readable,    // the file is JSON of a puzzle
    LevelId,     // LevelId is the number in the file name
    Board,       // 10 by 10 of 0 and 1, at least one picture cell
    Picture,     // the picture exists and has a size; the box sizes are above 0
    PieceCount,  // 1 to 15 pieces
    PieceIds,    // no id twice
    PieceShape,  // a tight rectangle of 0 and 1
    PieceOnWall, // at its target a piece lies on picture cells inside the board
    Coverage,    // the targets do not overlap and cover the picture cells exactly
    Corners,     // the picture's corners lie on board cells
    Connected,   // warning: a piece in more than one part
    Visible,     // warning: a piece that shows almost nothing of the picture
};

const char* PuzzleRuleName(PuzzleRule rule);

struct PuzzleIssue {
    PuzzleRule rule;
    bool warning = false;
    std::string text;
};

struct PuzzleCheck {
    std::vector<PuzzleIssue> issues;
    bool Ok() const;
    bool Has(PuzzleRule rule) const;
    // Writes every issue to the log, naming the file: errors as errors, warnings as warnings.
    void Log(std::string_view file) const;
};

// The pictures a puzzle uses: the one shown on the board (MaskPath) and the finished picture the
// pieces are cut from. A null picture counts as missing; pixels are read only for the warnings.
struct PuzzlePictures {
    const engine::Texture* shown = nullptr;
    const engine::Texture* finished = nullptr;
};

PuzzleCheck ValidatePuzzle(const DataPuzzleLevel& level, int fileId, const PuzzlePictures& pictures);
