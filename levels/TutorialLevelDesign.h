#pragma once
// The four tutorial levels, made from what each step teaches: the piece, how often the
// player turns it, where it goes, and the lines and squares that drop completes. The board
// is exactly those lines with the piece's cells left empty, so the one intended drop clears
// every filled cell. `ninefold-levels tutorial DIR` writes the texts.
#include <string>
#include <vector>

#include "board/BlockMatrix.h"
#include "board/Location.h"
#include "levels/DataDailyLevelInfo.h"

class TutorialLevelDesign {
public:
    static constexpr int kStepCount = 4;
    static constexpr const char* kFilePrefix = "TutorialsLevel";

    struct Step {
        int shapeId = 0;
        int clockwiseTurns = 0;  // taps the player makes before the drop
        Location topLeft;        // where the turned shape's matrix starts on the board
        std::vector<int> rows, columns, squares;  // squares 0-8, row-major
    };

    static const std::vector<Step>& Steps();
    // The shape's matrix after the step's turns, as the game turns a piece.
    static BlockMatrixPtr TurnedMatrix(const Step& step);
    // The board cells the step's piece covers when dropped as intended.
    static std::vector<Location> TargetCells(const Step& step);
    // Step `index` (0-based) as a level: its board and its one piece.
    static DataDailyLevelInfo Level(int index);
    static std::string Text(int index);
    // Writes TutorialsLevel1.txt ... into `folder` (replacing them). False, with a message
    // in `why`, when a file cannot be written.
    static bool WriteAll(const std::string& folder, std::string& why);
};
