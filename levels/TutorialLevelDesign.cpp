#include "levels/TutorialLevelDesign.h"

#include <filesystem>
#include <fstream>

#include "board/BlockContainer.h"
#include "board/DataBlockStyles.h"
#include "levels/LevelConfigOperator.h"

const std::vector<TutorialLevelDesign::Step>& TutorialLevelDesign::Steps() {
    // The guide's hints fix the targets: step 0 is shown by the dragging hand, steps 1 and 2
    // light the centre cell, step 3 lights the L of rows 3-5 in column 3 and row 5.
    static const std::vector<Step> steps = {
        // A bar of three closes the middle row.
        {3, 0, Location(4, 3), {4}, {}, {}},
        // One block at the centre closes a row and a column at once.
        {1, 0, Location(4, 4), {4}, {4}, {}},
        // A cross at the centre closes its row, its column and the centre square.
        {11, 0, Location(3, 3), {4}, {4}, {4}},
        // One turn makes the L that closes the centre square, row 5 and column 3.
        {21, 1, Location(3, 3), {5}, {3}, {4}},
    };
    return steps;
}

BlockMatrixPtr TutorialLevelDesign::TurnedMatrix(const Step& step) {
    const BlockStyle* style = DataBlockStyles::Shared().FindStyle(step.shapeId, "the tutorial design");
    BlockMatrixPtr m = style ? style->matrix : nullptr;
    for (int i = 0; i < step.clockwiseTurns && m; ++i) m = BlockContainer::MatrixTransfer(m);
    return m;
}

std::vector<Location> TutorialLevelDesign::TargetCells(const Step& step) {
    std::vector<Location> cells;
    BlockMatrixPtr m = TurnedMatrix(step);
    if (!m) return cells;
    for (int r = 0; r < m->rows(); ++r)
        for (int c = 0; c < m->columns(); ++c)
            if ((*m)(r, c)) cells.emplace_back(step.topLeft.rowIndex + r, step.topLeft.cloumnIndex + c);
    return cells;
}

DataDailyLevelInfo TutorialLevelDesign::Level(int index) {
    DataDailyLevelInfo info;
    if (index < 0 || index >= int(Steps().size())) return info;
    const Step& step = Steps()[index];
    DataMapInfo::Matrix& board = info.mapInfo.mapMatrix;
    for (int row : step.rows)
        for (int c = 0; c < DataMapInfo::kBoardSize; ++c) board[row][c] = 1;
    for (int column : step.columns)
        for (int r = 0; r < DataMapInfo::kBoardSize; ++r) board[r][column] = 1;
    for (int square : step.squares)
        for (int r = 3 * (square / 3); r < 3 * (square / 3) + 3; ++r)
            for (int c = 3 * (square % 3); c < 3 * (square % 3) + 3; ++c) board[r][c] = 1;
    for (const Location& cell : TargetCells(step)) board[cell.rowIndex][cell.cloumnIndex] = 0;
    info.mapInfo.containersId = {step.shapeId};
    return info;
}

std::string TutorialLevelDesign::Text(int index) { return LevelConfigOperator::LevelText(Level(index)); }

bool TutorialLevelDesign::WriteAll(const std::string& folder, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int i = 0; i < int(Steps().size()); ++i) {
        const std::filesystem::path file = std::filesystem::path(folder) / (kFilePrefix + std::to_string(i + 1) + ".txt");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << Text(i);
        if (!out) {
            why = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}
