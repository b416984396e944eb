// The board's fit queries, answered from its bit mirror, against a walk over the live cells
// (the way the board answered before the mirror): random boards reached through the cells'
// own operations, every catalogue shape in its four turns, the classic and the jigsaw board.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "BoardFixture.h"
#include "platform/engine/Log.h"

// Found by the failure messages through the argument's namespace.
void PrintTo(const MainMap::Spot& s, std::ostream* os) { *os << "(" << s.row << "," << s.column << ": " << s.lines << ")"; }

namespace {

// The corner fit, square by square over the cells.
bool WalkFits(const MainMap& map, int r0, int c0, const BlockMatrix& m) {
    for (int i = 0; i < m.rows(); ++i)
        for (int j = 0; j < m.columns(); ++j) {
            if (m(i, j) != 1) continue;
            if (r0 + i >= map.maxRowCloumn || c0 + j >= map.maxRowCloumn) return false;
            if (map.mapBlockList[r0 + i][c0 + j]->blockState == BlockState::filled) return false;
        }
    return true;
}

// The drag's line check over the cells: rows, then columns the shadow touches, each
// complete one in two halves cut at its first shadow cell; then every full square.
MainMap::CompletedLines WalkLines(const MainMap& map, const MainMap::CellList& shadow) {
    MainMap::CompletedLines out;
    std::vector<int> rows, cols;
    for (const BlockMap* c : shadow) {
        if (std::find(rows.begin(), rows.end(), c->location.rowIndex) == rows.end()) rows.push_back(c->location.rowIndex);
        if (std::find(cols.begin(), cols.end(), c->location.cloumnIndex) == cols.end())
            cols.push_back(c->location.cloumnIndex);
    }
    auto halves = [&](const MainMap::CellList& line) {
        for (const BlockMap* c : line)
            if (c->blockState == BlockState::unfilled) return;
        int flag = -1;
        for (int k = 0; k < int(line.size()) && flag < 0; ++k)
            if (line[k]->blockState == BlockState::halfFilled) flag = k;
        if (flag < 0) return;
        MainMap::CellList first, second;
        for (int k = flag; k >= 0; --k) first.push_back(line[k]);
        for (int k = flag + 1; k < int(line.size()); ++k) second.push_back(line[k]);
        out.lists.push_back(first);
        out.lists.push_back(second);
    };
    for (int r : rows) halves(map.GetEntireRowList(r));
    for (int c : cols) halves(map.GetEntireCloumnList(c));
    if (map.hasSudoku)
        for (const MainMap::CellList& square : map.sudokuList) {
            bool full = true;
            for (const BlockMap* c : square) full = full && c->blockState != BlockState::unfilled;
            if (!full) continue;
            out.lists.push_back(square);
            out.squares = true;
        }
    return out;
}

// One random change of a cell through what the game does to cells.
void Touch(BlockMap* cell, std::mt19937& rng) {
    switch (rng() % 9) {
        case 0: cell->SetClearCount(1); break;
        case 1: cell->SetClearCount(int(rng() % 3) + 1); break;  // an obstacle
        case 2: cell->SetClearCount(0); break;
        case 3: cell->MiniusClearCount(1); break;
        case 4: cell->ShowMatchShadowImage(nullptr); break;
        case 5: cell->HideMatchingImage(); break;
        case 6: cell->ShowMatchImage(nullptr); break;
        case 7: cell->SetBlockState(BlockState::pieceFilled); break;
        case 8: cell->Reset(); break;
    }
}

std::vector<BlockMatrixPtr> AllTurns() {
    std::vector<BlockMatrixPtr> out;
    for (const BlockStyle& style : DataBlockStyles::Shared().GetAllStyles()) {
        BlockMatrixPtr m = style.matrix;
        for (int turn = 0; turn < 4 && m; ++turn) {
            out.push_back(m);
            m = BlockContainer::MatrixTransfer(m);
        }
    }
    return out;
}

using MirrorBoard = BoardFixture;

class FitMirror : public BoardFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(FitMirror, QueriesAnswerAsACellWalkDoes) {
    const bool jigsaw = GetParam();
    if (jigsaw) map->CreateJigsawMap(10);
    const int n = map->maxRowCloumn;
    const std::vector<BlockMatrixPtr> shapes = AllTurns();
    BlockContainer* piece = Piece(1);
    std::mt19937 rng(jigsaw ? 77 : 19);
    engine::LogCapture quiet;  // hinted spots never miss a cell; any error would be a fault
    int withLines = 0, hinted = 0;  // the random boards reach both cases
    for (int round = 0; round < 60; ++round) {
        // From an empty board to a nearly full one and back, by single cell changes.
        const int changes = 5 + int(rng() % 40);
        for (int k = 0; k < changes; ++k) Touch(map->mapBlockList[rng() % n][rng() % n], rng);
        // Most rounds also fill one row, column or square with blocks and shadow, so that
        // lines complete often.
        if (round % 4 != 3) {
            const int at = int(rng() % n), kind = round % 3;
            for (int k = 0; k < n; ++k) {
                const int r = kind == 0 ? at : kind == 1 ? k : (at / 3) * 3 % (n - 2) + k / 3;
                const int c = kind == 0 ? k : kind == 1 ? at : (at % 3) * 3 + k % 3;
                if (kind == 2 && k >= 9) break;
                BlockMap* cell = map->mapBlockList[r][c];
                if (rng() % 3 == 0) cell->ShowMatchShadowImage(nullptr);
                else if (cell->blockState == BlockState::unfilled) cell->SetClearCount(1);
            }
        }
        if (round % 20 == 19)
            for (auto& row : map->mapBlockList)
                for (BlockMap* c : row) c->SetClearCount(0);

        int filled = 0;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                const BlockMap* cell = map->mapBlockList[r][c];
                filled += cell->blockState == BlockState::filled;
                ASSERT_EQ(map->bits().IsFilled(r, c), cell->blockState == BlockState::filled) << r << "," << c;
                ASSERT_EQ(map->bits().IsOccupied(r, c), cell->blockState != BlockState::unfilled) << r << "," << c;
            }
        EXPECT_FLOAT_EQ(map->GetFilledPercent(), float(filled) / float(n * n));
        EXPECT_FLOAT_EQ(map->GetEmptyPercent(), float(n * n - filled) / float(n * n));

        // The drag's line check, for the shadow on the board and for a part of it.
        MainMap::CellList shadow;
        for (auto& row : map->mapBlockList)
            for (BlockMap* c : row)
                if (c->blockState == BlockState::halfFilled) shadow.push_back(c);
        for (int part = 0; part < 2; ++part) {
            if (part == 1 && shadow.size() > 2) shadow.resize(shadow.size() / 2);
            const MainMap::CompletedLines want = WalkLines(*map, shadow);
            const MainMap::CompletedLines got = map->CheckFullFilled(shadow);
            ASSERT_EQ(got.lists, want.lists) << "round " << round << ", shadow of " << shadow.size();
            ASSERT_EQ(got.squares, want.squares) << "round " << round;
            withLines += !want.lists.empty();
        }
        map->StopHighLight();

        for (const BlockMatrixPtr& m : shapes) {
            std::vector<const BlockMap*> spots;
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) {
                    const bool fits = WalkFits(*map, r, c, *m);
                    if (fits) spots.push_back(map->mapBlockList[r][c]);
                    ASSERT_EQ(map->CheckCanMatchByMatrix(map->mapBlockList[r][c], *m), fits)
                        << m->ToString() << " at " << r << "," << c << ", round " << round;
                }
            ASSERT_EQ(map->CheckContainerCanPlaceByMatrix(*m), !spots.empty()) << m->ToString() << ", round " << round;

            piece->transferMatrix = m;
            map->CheckContainerCanMatch(*piece);
            ASSERT_EQ(piece->canPlace, !spots.empty()) << m->ToString() << ", round " << round;
            ASSERT_EQ(piece->canTip, spots.size() == 1) << m->ToString() << ", round " << round;
            const MainMap::CellList want =
                spots.size() == 1 ? map->GetCanMatchListByMatrix(spots[0], *m) : MainMap::CellList{};
            ASSERT_EQ(piece->tipCanMatchList, want) << m->ToString() << ", round " << round;
            hinted += spots.size() == 1;
        }
    }
    EXPECT_FALSE(quiet.ContainsAt(engine::LogLevel::Error, "Can't match"));
    EXPECT_GT(withLines, 5);
    EXPECT_GT(hinted, 5);
}

INSTANTIATE_TEST_SUITE_P(ClassicAndJigsaw, FitMirror, ::testing::Values(false, true));

// Where the bots may put a piece, found square by square over the cells the way they looked
// before: the anchor square on (row, column), every square on a cell that is not filled, then
// the rows, columns and squares full of filled cells and the piece.
std::vector<MainMap::Spot> WalkSpots(const MainMap& map, const BlockContainer& piece) {
    std::vector<MainMap::Spot> out;
    const int n = map.maxRowCloumn;
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column) {
            std::vector<char> full(size_t(n * n), 0);
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) full[size_t(r * n + c)] = map.GetCell(r, c)->IsFilled();
            bool fits = true;
            for (const Block* b : piece.blocks) {
                const int r = row + b->location.rowIndex - piece.firstBlock->location.rowIndex;
                const int c = column + b->location.cloumnIndex - piece.firstBlock->location.cloumnIndex;
                fits = fits && map.InBoard(r, c) && !full[size_t(r * n + c)];
                if (fits) full[size_t(r * n + c)] = 1;
            }
            if (!fits) continue;
            int lines = 0;
            for (int i = 0; i < n; ++i) {
                bool rowFull = true, columnFull = true;
                for (int k = 0; k < n; ++k) {
                    rowFull = rowFull && full[size_t(i * n + k)];
                    columnFull = columnFull && full[size_t(k * n + i)];
                }
                lines += rowFull + columnFull;
            }
            for (int sr = 0; map.hasSudoku && sr < n; sr += 3)
                for (int sc = 0; sc < n; sc += 3) {
                    bool square = true;
                    for (int k = 0; k < 9; ++k) square = square && full[size_t((sr + k / 3) * n + sc + k % 3)];
                    lines += square;
                }
            out.push_back({row, column, lines});
        }
    return out;
}

// Every catalogue piece in each of its turns (turned as the player turns it), on random boards
// with shadows, obstacles and nearly complete lines.
TEST_F(MirrorBoard, SpotsForThePlayersAnswerAsTheSquaresDo) {
    std::vector<BlockContainer*> pieces;
    for (const BlockStyle& style : DataBlockStyles::Shared().GetAllStyles())
        for (int turn = 0; turn < 4; ++turn) {
            BlockContainer* p = Piece(style.id);
            for (int k = 0; k < turn; ++k) {
                p->RotateInClockWise(BlockSounds::Silent());
                RunSeconds(BlockContainer::kRotateTime + 0.05f);
            }
            pieces.push_back(p);
        }
    std::mt19937 rng(23);
    int scoring = 0, none = 0;  // spots that complete lines, pieces that fit nowhere
    std::vector<MainMap::Spot> got;
    for (int round = 0; round < 30; ++round) {
        for (int k = 0, changes = 5 + int(rng() % 40); k < changes; ++k) Touch(Cell(rng() % 9, rng() % 9), rng);
        // A row and a column filled but for a cell or two, so that drops complete lines.
        const int at = int(rng() % 9);
        FillRow(at, {int(rng() % 9), int(rng() % 9)});
        FillColumn(int(rng() % 9), {at});
        if (round % 10 == 9)
            for (auto& row : map->mapBlockList)
                for (BlockMap* c : row) c->SetClearCount(0);
        for (BlockContainer* p : pieces) {
            const std::vector<MainMap::Spot> want = WalkSpots(*map, *p);
            map->SpotsFor(*p, got);
            ASSERT_EQ(got, want) << p->transferMatrix->ToString() << ", round " << round;
            for (const MainMap::Spot& s : want) scoring += s.lines > 0;
            none += want.empty();
        }
    }
    EXPECT_GT(scoring, 100);
    EXPECT_GT(none, 10);
}

TEST_F(MirrorBoard, ANewBoardStartsFromAnEmptyMirror) {
    Fill(4, 4);
    Cell(0, 0)->ShowMatchShadowImage(nullptr);
    map->CreateMap(9, true);
    EXPECT_EQ(map->bits().FilledCount(), 0);
    EXPECT_EQ(map->bits().occupied(), BitBoard::Bits(0));
    Fill(8, 8);
    EXPECT_TRUE(map->bits().IsFilled(8, 8));
    EXPECT_FALSE(map->CheckCanMatchByMatrix(Cell(8, 8), *DataBlockStyles::Shared().FindStyle(1)->matrix));
}

TEST_F(MirrorBoard, ABoardTooLargeForTheMirrorSaysSoAndFitsNothing) {
    engine::LogCapture log;
    map->CreateJigsawMap(12);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "larger than the fit tests take"));
    EXPECT_FALSE(map->CheckContainerCanPlaceByMatrix(*DataBlockStyles::Shared().FindStyle(1)->matrix));
}

}  // namespace
