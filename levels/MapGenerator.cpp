/*
 * Fills a board at random with mirrored cells, raises some of them to obstacles and then looks for
 * pieces that can each clear something on it. Full lines and squares are thinned while the pattern
 * grows, so the fill does not leave finished ones standing. The search for pieces plays on the
 * same board and puts the counts back afterwards, so a successful GenerateLevel leaves the
 * starting pattern on mainMap and the pieces in containerIds and targetLoc. Random choices come
 * from random_ and from the board's own generator, so call Seed first for a repeatable result.
 */
#include "levels/MapGenerator.h"

#include <algorithm>

#include "board/BlockMap.h"
#include "platform/engine/Log.h"

// Both generators must be seeded, because the placement search draws from the board's. The XOR
// gives the two different seeds, so they do not start from the same state.
void MapGenerator::Seed(uint32_t seed) {
    random_.seed(seed);
    mainMap->SetRandomSeed(seed ^ 0x9e3779b9u);
}

// Start with an empty board, since cells already filled count towards the share. On failure the
// board is emptied, but containerIds and targetLoc keep the pieces found so far, so use them only
// after true.
bool MapGenerator::GenerateLevel(GameMode mode, int count) {
    if (mode != GameMode::ObstacleChallenge) return false;
    GenerateMap(true);
    if (!GenerateCanClearContainers(count, containerIds, targetLoc)) {
        ClearMap();
        return false;
    }
    return true;
}

void MapGenerator::GenerateMap(bool addObstacle) {
    const bool mirrorColumns = Below(10) > 2;
    FillBlocksInRange(mirrorColumns);
    if (addObstacle) AddObstacleInRange(mirrorColumns);
}

// On a board nine wide, column 2 pairs with column 6. The middle column 4 is its own mirror and
// gives null, which CopyBlockState ignores.
BlockMap* MapGenerator::MirrorCopyY(BlockMap* cell) const {
    const int n = mainMap->maxRowCloumn;
    if (!cell || cell->location.cloumnIndex == n / 2) return nullptr;
    return mainMap->GetCell(cell->location.rowIndex, n - 1 - cell->location.cloumnIndex);
}

BlockMap* MapGenerator::MirrorCopyX(BlockMap* cell) const {
    const int n = mainMap->maxRowCloumn;
    if (!cell || cell->location.rowIndex == n / 2) return nullptr;
    return mainMap->GetCell(n - 1 - cell->location.rowIndex, cell->location.cloumnIndex);
}

void MapGenerator::CopyBlockState(const BlockMap* from, BlockMap* to) {
    if (from && to) to->SetClearCount(from->clearCount);
}

namespace {
bool Full(const MainMap::CellList& line) {
    if (line.empty()) return false;
    for (const BlockMap* c : line)
        if (c->clearCount <= 0) return false;
    return true;
}
// A cell where a full row and a full column cross is lowered once for each, so a count of 3
// becomes 1, yet it is listed in touched only once.
void TakeOne(const MainMap::CellList& line, MainMap::CellList& touched) {
    for (BlockMap* c : line) {
        c->SetClearCount(c->clearCount - 1);
        if (std::find(touched.begin(), touched.end(), c) == touched.end()) touched.push_back(c);
    }
}
}  // namespace

MainMap::CellList MapGenerator::ClearFilledBlocksInMainMap() {
    // Full lines are found first and then thinned, so a row and a column that cross both lose one.
    std::vector<MainMap::CellList> full;
    for (int i = 0; i < mainMap->maxRowCloumn; ++i) {
        MainMap::CellList row = mainMap->GetEntireRowList(i), column = mainMap->GetEntireCloumnList(i);
        if (Full(row)) full.push_back(std::move(row));
        // Columns too: a full column would stand on the board for good just as a row would.
        if (Full(column)) full.push_back(std::move(column));
    }
    MainMap::CellList touched;
    for (const auto& line : full) TakeOne(line, touched);
    return touched;
}

MainMap::CellList MapGenerator::ClearFilledBlocksInSudoku() {
    if (mainMap->sudokuList.empty()) mainMap->InitSudokuList();
    std::vector<MainMap::CellList> full;
    for (const auto& square : mainMap->sudokuList)
        if (Full(square)) full.push_back(square);
    MainMap::CellList touched;
    for (const auto& square : full) TakeOne(square, touched);
    return touched;
}

void MapGenerator::FillBlocksInRange(bool mirrorColumns, float share) {
    if (share < 0) share = filledSpacesPercent[Below(int(filledSpacesPercent.size()))];
    MainMap::CellList empty = mainMap->GetEmptyMapBlocks();
    // On a 9 by 9 board a share of 0.3 is met at 25 filled cells, as 24 / 81 is about 0.296 and 25
    // / 81 about 0.309. A mirrored step can add two cells and so end one above.
    const float cells = float(mainMap->maxRowCloumn * mainMap->maxRowCloumn);
    // Each step fills at least one cell unless a full line takes it back; the bound only guards
    // against a share that cannot be reached.
    for (int guard = 0; guard < 10000 && !empty.empty() && 1.0f - float(empty.size()) / cells < share; ++guard) {
        BlockMap* cell = empty[size_t(Below(int(empty.size())))];
        cell->SetClearCount(1);
        CopyBlockState(cell, mirrorColumns ? MirrorCopyY(cell) : MirrorCopyX(cell));
        // Rows and columns go first, so a square counts as full only if it still is after they
        // have been thinned.
        ClearFilledBlocksInMainMap();
        ClearFilledBlocksInSudoku();
        // Listed afresh each time, because the step filled one or two cells and the clears may
        // have emptied others.
        empty = mainMap->GetEmptyMapBlocks();
    }
}

void MapGenerator::AddObstacleInRange(bool mirrorColumns) {
    const float s = Uniform(obstacleFilledPercent[0], obstacleFilledPercent[1]);
    const MainMap::CellList filled = mainMap->GetFilledMapBlocks();
    if (filled.empty()) return;
    // With 40 filled cells and s = 0.5 this is 21, so the loop stops at the 21st obstacle.
    const float needed = s * float(filled.size()) + 1;
    auto obstacles = [&] {
        int n = 0;
        for (const BlockMap* c : filled) n += c->clearCount > 1;
        return n;
    };
    // Every filled cell may become an obstacle, so the share is always reachable unless it
    // exceeds them all; then every one is.
    for (int guard = 0; guard < 10000 && float(obstacles()) < needed && obstacles() < int(filled.size()); ++guard) {
        // May hit a cell that is already an obstacle and draw its count again without adding one,
        // which is why the loop counts obstacles and not steps.
        BlockMap* cell = filled[size_t(Below(int(filled.size())))];
        cell->SetClearCount(Below(10) < 4 ? 3 : 2);
        CopyBlockState(cell, mirrorColumns ? MirrorCopyY(cell) : MirrorCopyX(cell));
    }
}

bool MapGenerator::GenerateCanClearContainers(int count, std::vector<int32_t>& ids, std::vector<Location>& locs,
                                              std::vector<std::vector<Location>>* clearedByPiece) {
    const int n = mainMap->maxRowCloumn;
    std::vector<int32_t> start(size_t(n * n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) start[size_t(r * n + c)] = mainMap->mapBlockList[r][c]->clearCount;
    ids.clear();
    locs.clear();
    if (clearedByPiece) clearedByPiece->clear();
    MainMap::CellList empty = mainMap->GetEmptyMapBlocks();
    const auto& styles = dataBlockStyles.GetAllStyles();
    for (int k = 0; k < count; ++k) {
        // A shuffled list of indexes tries the shapes in random order without repeating one for
        // the same piece.
        std::vector<size_t> order(styles.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), random_);
        std::vector<int32_t> before(size_t(n * n));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) before[size_t(r * n + c)] = mainMap->mapBlockList[r][c]->clearCount;
        BlockMap* found = nullptr;
        const BlockStyle* style = nullptr;
        for (size_t i : order) {
            style = &styles[i];
            if (!style->matrix) continue;
            // A successful search changes the board, so the counts in before have to be taken
            // ahead of it. style keeps pointing at the shape that was found once the loop breaks.
            found = mainMap->FindPlaceBlockRandomly(*style->matrix, empty, true);
            if (found) break;
        }
        if (!found) {
            engine::Log::Error("No shape clears anything on this board (piece " + std::to_string(k + 1) + " of " +
                               std::to_string(count) + ")");
            break;
        }
        ids.push_back(style->id);
        locs.push_back(found->location);
        if (clearedByPiece) {
            std::vector<Location> cleared;
            // Lists cells that were filled at the start and have just lost a clear; an obstacle
            // going from 3 to 2 counts. Cells that were empty before this piece are left out, even
            // if it filled and cleared them.
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c)
                    if (start[size_t(r * n + c)] > 0 && before[size_t(r * n + c)] > 0 &&
                        mainMap->mapBlockList[r][c]->clearCount < before[size_t(r * n + c)])
                        cleared.emplace_back(r, c);
            clearedByPiece->push_back(std::move(cleared));
        }
        empty = mainMap->GetEmptyMapBlocks();
    }
    // Runs after a failed search too, so the caller gets its starting board back either way.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) mainMap->mapBlockList[r][c]->SetClearCount(start[size_t(r * n + c)]);
    return int(ids.size()) == count;
}

void MapGenerator::ClearMap() {
    for (auto& row : mainMap->mapBlockList)
        for (BlockMap* c : row) c->SetClearCount(0);
}
