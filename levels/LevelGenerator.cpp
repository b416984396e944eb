/*
 * Makes random levels for the three sets and returns only those that pass every test. Generate
 * seeds the map generator, lets one of the Make functions build a level on the board, and copies
 * cells and piece ids into a record. The record is then written as text, read back, checked and
 * solved. Generator and solver share one board, so the copy has to be taken before the board is
 * cleared for solving. A failed attempt returns nullopt, and another attempt number gives a
 * different seed to try.
 */
#include "levels/LevelGenerator.h"

#include <algorithm>

#include "board/BlockMap.h"
#include "levels/LevelCheck.h"
#include "levels/LevelConfigOperator.h"
#include "platform/engine/Log.h"

namespace {
// Every step can be undone (an addition, xors with a right shift, products with odd numbers), so
// different inputs keep different results. The addition keeps 0 from mapping to itself.
uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
}  // namespace

// The generator is given the solver's own board, so solver_ has to be constructed before it and
// outlive it.
LevelGenerator::LevelGenerator() : mapGenerator(&solver_.board()) {}

// Values are folded in one after another, so id 2 with attempt 3 does not mix like id 3 with
// attempt 2. Only the low 32 bits are kept, so two different inputs can still share a seed.
uint32_t LevelGenerator::LevelSeed(uint32_t seed, LevelSet set, int id, int attempt) {
    uint64_t h = Mix(seed);
    h = Mix(h ^ uint64_t(set));
    h = Mix(h ^ uint64_t(uint32_t(id)));
    h = Mix(h ^ uint64_t(uint32_t(attempt)));
    return uint32_t(h);
}

// mapMatrix must already be at least as large as the board, since cells are assigned by index and
// not appended.
void LevelGenerator::CaptureBoard(DataDailyLevelInfo& level) const {
    MainMap& map = *mapGenerator.mainMap;
    for (int r = 0; r < map.maxRowCloumn; ++r)
        for (int c = 0; c < map.maxRowCloumn; ++c) level.mapInfo.mapMatrix[size_t(r)][size_t(c)] = map.mapBlockList[r][c]->clearCount;
}

bool LevelGenerator::MakeObstacle(DataDailyLevelInfo& level) {
    if (!mapGenerator.GenerateLevel(GameMode::ObstacleChallenge, 3)) return false;
    CaptureBoard(level);
    level.mapInfo.containersId = mapGenerator.containerIds;
    return true;
}

bool LevelGenerator::MakeCollect(DataDailyLevelInfo& level) {
    std::mt19937& rng = mapGenerator.random();
    // Draws from 0 to n - 1; n must be at least 1, or the distribution's range is invalid.
    auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const bool mirrorColumns = below(10) > 2;
    static constexpr float kShares[] = {0.2f, 0.3f, 0.4f};
    mapGenerator.FillBlocksInRange(mirrorColumns, kShares[below(3)]);
    // Draws 0 to 6 give three pieces, 7 to 9 give two.
    const int pieces = below(10) < 7 ? 3 : 2;
    std::vector<int32_t> ids;
    std::vector<Location> locs;
    std::vector<std::vector<Location>> cleared;
    if (!mapGenerator.GenerateCanClearContainers(pieces, ids, locs, &cleared)) return false;
    // Items lie on cells that the pieces clear in turn; some levels take them all from the
    // later pieces' clears, so that the order matters.
    std::vector<Location> candidates;
    const size_t from = pieces == 3 && below(3) == 0 ? 1 : 0;
    // A cell cleared by more than one piece enters once, so two items cannot land on it.
    for (size_t k = from; k < cleared.size(); ++k)
        for (const Location& l : cleared[k])
            if (std::find(candidates.begin(), candidates.end(), l) == candidates.end()) candidates.push_back(l);
    if (candidates.empty()) return false;
    std::shuffle(candidates.begin(), candidates.end(), rng);
    // With three candidates this draws 1 to 3 items; with five or more, 1 to 5. The empty case has
    // to be turned away before this.
    const int items = 1 + below(std::min<int>(5, int(candidates.size())));
    candidates.resize(size_t(items));
    // The shuffle chose the items; sorting only sets the order in which they are written.
    std::sort(candidates.begin(), candidates.end(), [](const Location& a, const Location& b) {
        return a.rowIndex != b.rowIndex ? a.rowIndex < b.rowIndex : a.cloumnIndex < b.cloumnIndex;
    });
    CaptureBoard(level);
    level.mapInfo.containersId = ids;
    // A two-piece level sometimes gets a spare piece that need not be used.
    if (pieces == 2 && below(2) == 0) level.mapInfo.containersId.push_back(1 + below(DataBlockStyles::kMaxId));
    // Without this a spare piece would stand last whenever there is one.
    std::shuffle(level.mapInfo.containersId.begin(), level.mapInfo.containersId.end(), rng);
    level.collectItemLocation.emplace();
    // Board indexes count from 0 and the level text from 1: cell (0,8) is written (1,9).
    for (const Location& l : candidates) level.collectItemLocation->emplace_back(l.rowIndex + 1, l.cloumnIndex + 1);
    return true;
}

// Works backwards from full lines: pieces are cut out of them, and the holes are what the player
// has to fill.
bool LevelGenerator::MakeClear(DataDailyLevelInfo& level) {
    std::mt19937& rng = mapGenerator.random();
    auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    MainMap& map = *mapGenerator.mainMap;
    const int n = map.maxRowCloumn;
    mapGenerator.ClearMap();
    // One to three whole lines (rows or columns, different ones).
    const int lineCount = 1 + below(3);
    std::vector<std::pair<bool, int>> lines;  // (is a row, index)
    // A line drawn twice is drawn again, so the count is exact.
    while (int(lines.size()) < lineCount) {
        std::pair<bool, int> l{below(2) == 0, below(n)};
        if (std::find(lines.begin(), lines.end(), l) == lines.end()) lines.push_back(l);
    }
    // The count is set, not added, so the cell where two lines cross stays at 1 and does not
    // become an obstacle.
    for (const auto& [isRow, i] : lines)
        for (int k = 0; k < n; ++k) (isRow ? map.mapBlockList[i][k] : map.mapBlockList[k][i])->SetClearCount(1);
    // Cut the pieces out of the filled cells: each one a shape whose every square lies on a
    // filled cell.
    const int pieces = 1 + below(3);
    const auto& styles = mapGenerator.dataBlockStyles.GetAllStyles();
    std::vector<int32_t> ids;
    for (int p = 0; p < pieces; ++p) {
        bool cut = false;
        // Space shrinks with each cut, so the tries are bounded. When one piece finds no place,
        // the level goes on with those already cut.
        for (int tries = 0; tries < 200 && !cut; ++tries) {
            const BlockStyle& style = styles[size_t(below(int(styles.size())))];
            const BlockMatrix& m = *style.matrix;
            // The corner range keeps the whole shape on the board: for 2 rows by 3 columns and n =
            // 9, r0 is 0 to 7 and c0 is 0 to 6.
            const int r0 = below(n - m.rows() + 1), c0 = below(n - m.columns() + 1);
            bool onFilled = true;
            for (int i = 0; i < m.rows() && onFilled; ++i)
                for (int j = 0; j < m.columns(); ++j)
                    if (m(i, j) == 1 && map.mapBlockList[r0 + i][c0 + j]->clearCount == 0) onFilled = false;
            if (!onFilled) continue;
            // Emptying the cells at once keeps later pieces from being cut out of the same place.
            for (int i = 0; i < m.rows(); ++i)
                for (int j = 0; j < m.columns(); ++j)
                    if (m(i, j) == 1) map.mapBlockList[r0 + i][c0 + j]->SetClearCount(0);
            ids.push_back(style.id);
            cut = true;
        }
        if (!cut) break;
    }
    if (ids.empty()) return false;
    if (int(ids.size()) < 3 && below(3) == 0) ids.push_back(1 + below(DataBlockStyles::kMaxId));
    std::shuffle(ids.begin(), ids.end(), rng);
    CaptureBoard(level);
    level.mapInfo.containersId = ids;
    // The cuts may have taken every filled cell, and a level with nothing to clear is refused.
    return map.GetFilledMapBlocks().size() > 0;
}

std::optional<LevelGenerator::Made> LevelGenerator::Generate(LevelSet set, int id, uint32_t seed, int attempt) {
    const uint32_t s = LevelSeed(seed, set, id, attempt);
    mapGenerator.Seed(s);
    mapGenerator.ClearMap();
    mapGenerator.mainMap->hasSudoku = true;
    DataDailyLevelInfo level;
    bool made = false;
    switch (set) {
        case LevelSet::obstacle:
            made = MakeObstacle(level);
            break;
        case LevelSet::collect:
            made = MakeCollect(level);
            break;
        case LevelSet::clear:
            made = MakeClear(level);
            break;
    }
    // The solver is about to use this board; the level already lives in its own record.
    mapGenerator.ClearMap();
    if (!made) {
        engine::Log::Error("Create Level" + std::to_string(id) + " Error ,Check In mapGenerator.GenerateLevel()");
        return std::nullopt;
    }
    Made out;
    out.text = LevelConfigOperator::LevelText(level);
    DataLevelInfo read;
    std::vector<LevelTextError> errors;
    // Solving what was read back, not the record, tests the very text that is returned.
    if (!LevelConfigOperator::ReadLevelText(out.text, read, errors)) return std::nullopt;
    errors = LevelCheck::Check(out.text, read, set);
    if (!errors.empty()) return std::nullopt;
    out.solved = solver_.Solve(read, set, s);
    // An obstacle level only needs its tray to be placeable; collect and clear levels must be
    // winnable.
    if (set == LevelSet::obstacle ? !out.solved.trayPlaceable : !out.solved.winnable) return std::nullopt;
    return out;
}
