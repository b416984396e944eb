// The obstacle board generator and the solver, checked against the board itself.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "board/BlockMap.h"
#include "board/DataBlockStyles.h"
#include "levels/LevelSolver.h"
#include "levels/MapGenerator.h"
#include "platform/engine/Log.h"
#include "tests/levels/LevelFixtures.h"

// Checks generated boards and solver verdicts by playing them on the live 9 by 9 board of the
// fixture. Generator tests fill that board, read its clear counts and then place the pieces found.
// Solver tests build random levels, compare the verdict with a plain recursive search, and replay
// each winning sequence. The board is shared state: Plain overwrites every cell before it searches
// and puts the counts back after each trial. Fixed seeds make the runs repeatable.
class MapGeneratorBoard : public LevelBoard {};

TEST_F(MapGeneratorBoard, BoardsAreMirroredHaveNoFullLineAndPiecesThatClear) {
    MapGenerator gen(map);
    int mirroredColumns = 0, mirroredRowsOnly = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        gen.Seed(seed);
        gen.ClearMap();
        // A seed may give no board and is skipped. The mirror counts at the end keep the test from
        // passing when every seed fails.
        if (!gen.GenerateLevel(GameMode::ObstacleChallenge, 3)) continue;
        auto counts = Counts(map);
        bool byColumn = true, byRow = true;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                // Column 1 is compared with column 7, column 2 with 6, and so on. Column 4 is its
                // own mirror and needs no check.
                if (c != 4) byColumn = byColumn && counts[r][c] == counts[r][8 - c];
                if (r != 4) byRow = byRow && counts[r][c] == counts[8 - r][c];
            }
        EXPECT_TRUE(byColumn || byRow);
        mirroredColumns += byColumn;
        // A board mirrored both ways counts for the columns only, so the two totals never share a
        // board.
        mirroredRowsOnly += byRow && !byColumn;
        int filled = 0, obstacles = 0;
        for (int i = 0; i < 9; ++i) {
            bool row = true, col = true, square = true;
            for (int k = 0; k < 9; ++k) {
                row = row && counts[i][k] > 0;
                col = col && counts[k][i] > 0;
                // Walks the 3 by 3 square number i with k. For i = 5 the square starts at row 3,
                // column 6, and k = 7 adds 2 rows and 1 column, which gives cell (5, 7).
                square = square && counts[(i / 3) * 3 + k / 3][(i % 3) * 3 + k % 3] > 0;
                filled += counts[i][k] > 0;
                obstacles += counts[i][k] > 1;
            }
            EXPECT_FALSE(row || col || square) << "line " << i;
        }
        // In whole numbers 81 * 2 / 10 is 16, so at least 15 cells must be filled. Half of them or
        // more must need more than one clear: with 15 filled, at least 8.
        EXPECT_GE(filled, 81 * 2 / 10 - 1);
        EXPECT_GE(float(obstacles), 0.5f * filled) << filled;
        for (int v : std::vector<int>(counts[0].begin(), counts[0].end())) EXPECT_LE(v, 3);
        // Each piece, played in turn where it was found, clears something.
        ASSERT_EQ(gen.containerIds.size(), 3u);
        // The order matters: each placement changes the board, and a later target is only promised
        // to fit and clear after the earlier pieces were played.
        for (size_t k = 0; k < 3; ++k) {
            const BlockStyle* style = DataBlockStyles::Shared().FindStyle(gen.containerIds[k]);
            ASSERT_TRUE(style);
            BlockMap* at = map->GetCell(gen.targetLoc[k].rowIndex, gen.targetLoc[k].cloumnIndex);
            ASSERT_TRUE(map->CheckCanMatchByMatrix(at, *style->matrix));
            std::vector<MainMap::CellList> lines;
            EXPECT_TRUE(map->FindMakeClearBlock(at, *style->matrix, 1, &lines));
            EXPECT_FALSE(lines.empty());
        }
    }
    // Both mirrors occur, across the middle column more often.
    EXPECT_GT(mirroredRowsOnly, 0);
    EXPECT_GT(mirroredColumns, mirroredRowsOnly);
}

TEST_F(MapGeneratorBoard, ABoardWhereNothingClearsFailsAtOnce) {
    MapGenerator gen(map);
    gen.Seed(3);
    gen.ClearMap();  // an empty board: no shape of five squares or fewer fills a line of nine
    std::vector<int32_t> ids;
    std::vector<Location> locs;
    engine::LogCapture log;
    EXPECT_FALSE(gen.GenerateCanClearContainers(3, ids, locs));
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(log.Contains("No shape clears anything on this board"));
    // The failed search must also leave no trial piece behind on the board.
    EXPECT_EQ(map->GetFilledMapBlocks().size(), 0u);
    EXPECT_FALSE(gen.GenerateLevel(GameMode::CollectChallenge, 3)) << "only obstacle boards are generated";
}

// The solver against a plain search that plays every order and every cell with the board's
// own placement, without the solver's short cuts.
class SolverAgainstPlainSearch : public LevelBoard {
protected:
    // Says whether any order and placement of the pieces wins the level. It overwrites all 81
    // counts first, so nothing from an earlier level remains.
    bool Plain(const DataLevelInfo& level, LevelSet set) {
        map->hasSudoku = set != LevelSet::clear;
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) Cell(r, c)->SetClearCount(level.dataMap.mapInfo[r][c]);
        std::vector<bool> items(81, false);
        int target = 0;
        // Item locations count from 1 and the board from 0, so Location(4, 5) is cell (3, 4) with
        // index 3 * 9 + 4 = 31. Items on empty cells are left out, and a cell named twice counts
        // once.
        for (const auto& [k, l] : level.dataMap.collectLocInfos)
            if (Cell(l.rowIndex - 1, l.cloumnIndex - 1)->IsFilled() && !items[(l.rowIndex - 1) * 9 + l.cloumnIndex - 1]) {
                items[(l.rowIndex - 1) * 9 + l.cloumnIndex - 1] = true;
                ++target;
            }
        // A clear level starts with its filled squares as target. Each placed piece adds its
        // squares to the target and each line adds 9 to the progress. A row of 8 finished by a
        // single square gives 9 of 9, a win. A cell where two lines cross counts in both.
        if (set == LevelSet::clear) target = int(map->GetFilledMapBlocks().size());
        std::vector<int> ids;
        for (const auto& [k, p] : level.containerInfos) ids.push_back(p.styleId);
        // Bit i of used marks piece i as placed. The board and items are shared by all depths and
        // must be put back after each trial, while progress and target are passed by value and
        // need no undoing.
        std::function<bool(unsigned, int, int)> go = [&](unsigned used, int progress, int tgt) {
            auto counts = Counts(map);
            auto itemsBefore = items;
            for (size_t i = 0; i < ids.size(); ++i) {
                if (used & (1u << i)) continue;
                const BlockMatrix& m = *DataBlockStyles::Shared().FindStyle(ids[i])->matrix;
                for (int r = 0; r < 9; ++r)
                    for (int c = 0; c < 9; ++c) {
                        if (!map->CheckCanMatchByMatrix(Cell(r, c), m)) continue;
                        std::vector<MainMap::CellList> lines;
                        map->FindMakeClearBlock(Cell(r, c), m, 0, &lines);
                        int p = progress, t = tgt;
                        if (set == LevelSet::clear) {
                            t += m.BlockCount();
                            p += 9 * int(lines.size());
                        } else {
                            for (auto& l : lines)
                                for (BlockMap* cell : l)
                                    if (items[cell->location.rowIndex * 9 + cell->location.cloumnIndex]) {
                                        // Dropping the flag makes an item on two crossing lines
                                        // count only once.
                                        items[cell->location.rowIndex * 9 + cell->location.cloumnIndex] = false;
                                        ++p;
                                    }
                        }
                        // The win is tested before going deeper, so a level can be won with pieces
                        // left over.
                        const bool won = (t > 0 && p >= t) || go(used | (1u << i), p, t);
                        // The board is restored before the return as well, so a win leaves it as
                        // it was before the move.
                        for (int rr = 0; rr < 9; ++rr)
                            for (int cc = 0; cc < 9; ++cc) Cell(rr, cc)->SetClearCount(counts[rr][cc]);
                        items = itemsBefore;
                        if (won) return true;
                    }
            }
            return false;
        };
        // With nothing to clear or collect the level counts as not winnable, the same verdict the
        // solver must give.
        return target > 0 && go(0, 0, target);
    }
};

TEST_F(SolverAgainstPlainSearch, SameVerdictOnRandomLevels) {
    LevelSolver solver;
    std::mt19937 random(20261224);
    int won = 0, lost = 0;
    for (int k = 0; k < 160; ++k) {
        const LevelSet set = k % 2 ? LevelSet::clear : LevelSet::collect;
        DataLevelInfo level;
        // Dense rows and columns with a few holes, so that small pieces can finish them.
        const int lines = 1 + int(random() % 3);
        for (int l = 0; l < lines; ++l) {
            const bool row = random() % 2;
            const int i = int(random() % 9);
            for (int j = 0; j < 9; ++j) (row ? level.dataMap.mapInfo[i][j] : level.dataMap.mapInfo[j][i]) = 1;
        }
        // The six draws can repeat or hit cells that are already empty, so six is the most holes a
        // level gets.
        for (int h = 0; h < 6; ++h) level.dataMap.mapInfo[random() % 9][random() % 9] = 0;
        // Two pieces at most keep the plain search small: 2 orders times 81 times 81 cells is
        // 13122 pairs of placements at the very most.
        const int pieces = 1 + int(random() % 2);
        for (int p = 0; p < pieces; ++p) level.containerInfos.Add(p, DataContainerInfo(1 + int(random() % 8)));
        int items = 0;
        // The loop does nothing for clear levels. For collect levels about one filled cell in four
        // gets an item, stored counting from 1, and a level that gets none must be judged lost by
        // both searches.
        for (int r = 0; r < 9 && set == LevelSet::collect; ++r)
            for (int c = 0; c < 9; ++c)
                if (level.dataMap.mapInfo[r][c] && random() % 4 == 0) level.dataMap.collectLocInfos.Add(items++, Location(r + 1, c + 1));
        SCOPED_TRACE(k);
        const SolveResult r = solver.Solve(level, set, 1, 10);
        const bool plain = Plain(level, set);
        EXPECT_EQ(r.winnable, plain);
        if (r.winnable) {
            std::string why;
            // Replaying the moves checks the sequence itself, which an equal verdict alone would
            // not prove.
            EXPECT_TRUE(solver.Replay(level, set, r.sequence, &why)) << why;
            ++won;
        } else {
            ++lost;
        }
    }
    // Both verdicts were exercised.
    EXPECT_GT(won, 10);
    // Together the two limits rule out a solver and search that agree only because they give the
    // same answer to everything.
    EXPECT_GT(lost, 10);
}

TEST_F(SolverAgainstPlainSearch, ReplayRefusesWrongMoves) {
    LevelSolver solver;
    DataLevelInfo level;
    // Row 3 has 8 squares and a hole at column 4, which the single square of style 1 completes.
    for (int c = 0; c < 9; ++c) level.dataMap.mapInfo[3][c] = c == 4 ? 0 : 1;
    level.containerInfos.Add(0, DataContainerInfo(1));
    level.containerInfos.Add(1, DataContainerInfo(1));
    struct Case {
        std::vector<SolverMove> moves;
        bool wins;
        const char* problem;
    };
    // A move is piece, style, row and column, all but the style counted from 0. A square at (0, 0)
    // clears nothing but raises the target from 8 to 9, hence "0 of 9". Cell (3, 3) is already
    // filled, so nothing fits there. A move after the winning one is refused, even though the
    // moves before it win.
    const Case cases[] = {
        {{{0, 1, 3, 4}}, true, ""},
        {{{1, 1, 3, 4}}, true, ""},
        {{{0, 1, 0, 0}}, false, "the moves end at 0 of 9"},
        {{{0, 1, 3, 3}}, false, "does not fit"},
        {{{0, 1, 3, 4}, {1, 1, 0, 0}}, false, "already won"},
        {{{0, 1, 0, 0}, {0, 1, 3, 4}}, false, "already placed"},
        {{{2, 1, 3, 4}}, false, "no piece 2"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(solver.Replay(level, LevelSet::clear, c.moves, &why), c.wins) << why;
        if (!c.wins) EXPECT_NE(why.find(c.problem), std::string::npos) << why;
    }
    // A collect level whose items are all off filled cells has nothing to win.
    level.dataMap.collectLocInfos.Add(0, Location(1, 1));
    // Location(1, 1) is the corner cell (0, 0), which is empty here because only row 3 is filled,
    // so the item does not count and the target stays 0.
    EXPECT_FALSE(solver.Solve(level, LevelSet::collect).winnable);
}
