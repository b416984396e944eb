// The bit mirror against a plain walk over a grid of cell states: the same fits, the same
// complete lines, on random boards of every size the game uses, for every catalogue shape
// in every quarter turn and for odd matrices (empty rows and columns, shapes larger than
// the board).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "board/BitBoard.h"
#include "board/BlockContainer.h"
#include "board/DataBlockStyles.h"

namespace {

// Reference model the bit board is compared with: a plain vector of states in row-major order. It
// has no bounds checks, so callers must pass row and column within 0 to size - 1.
struct Grid {
    int size;
    std::vector<BlockState> cells;
    // One operand is widened to size_t before the multiplication, so the product is not computed
    // in int. A new grid is entirely unfilled.
    explicit Grid(int n) : size(n), cells(size_t(n) * n, BlockState::unfilled) {}
    BlockState& at(int r, int c) { return cells[size_t(r) * size + c]; }
    BlockState at(int r, int c) const { return cells[size_t(r) * size + c]; }

    // The fit by corner, square by square.
    bool Fits(const BlockMatrix& m, int r0, int c0) const {
        for (int i = 0; i < m.rows(); ++i)
            for (int j = 0; j < m.columns(); ++j) {
                // Empty matrix squares are skipped before the bounds test, so blank rows and
                // columns may hang over the edge. A matrix without a single 1 therefore fits at
                // each corner.
                if (m(i, j) != 1) continue;
                if (r0 + i >= size || c0 + j >= size) return false;
                // Only filled blocks a piece. A cell holding a shadow (halfFilled) or pieceFilled
                // still accepts it.
                if (at(r0 + i, c0 + j) == BlockState::filled) return false;
            }
        return true;
    }
    bool NoneUnfilled(const std::vector<std::pair<int, int>>& line) const {
        for (auto [r, c] : line)
            if (at(r, c) == BlockState::unfilled) return false;
        // An empty line is not complete, the same answer Complete gives for an empty mask.
        return !line.empty();
    }
};

// One draw from 0 to 99 picks the state by adjoining ranges. With fillPercent 50: 0-49 filled,
// 50-55 halfFilled, 56-58 pieceFilled, 59-99 unfilled. From 91 upward nothing is left for
// unfilled.
BlockState RandomState(std::mt19937& rng, int fillPercent) {
    std::uniform_int_distribution<int> pct(0, 99);
    const int p = pct(rng);
    if (p < fillPercent) return BlockState::filled;
    if (p < fillPercent + 6) return BlockState::halfFilled;
    if (p < fillPercent + 9) return BlockState::pieceFilled;
    return BlockState::unfilled;
}

// Every catalogue shape in its four quarter turns, plus matrices the catalogue lacks.
std::vector<BlockMatrix> Shapes() {
    std::vector<BlockMatrix> out;
    for (const BlockStyle& style : DataBlockStyles::Shared().GetAllStyles()) {
        if (!style.matrix) continue;
        BlockMatrixPtr m = style.matrix;
        for (int turn = 0; turn < 4; ++turn) {
            // The copy is stored before turning, so the first entry is the catalogue's own
            // orientation. Shapes that look the same after a turn appear more than once, which
            // costs time but changes no result.
            out.push_back(*m);
            m = BlockContainer::MatrixTransfer(m);
        }
    }
    out.push_back(BlockMatrix{"000", "010", "000"});  // a dot inside empty rows and columns
    out.push_back(BlockMatrix{"0000", "0000"});       // no square at all
    // Ten squares in a row fit only from column 0 on a 10 board, and from columns 0 and 1 on an 11
    // board.
    out.push_back(BlockMatrix{"1111111111"});         // longer than a 9 board
    out.push_back(BlockMatrix{"1000000000000", "1000000000000"});  // wider than any board, one column used
    // Twelve rows, taller than the largest board tested here, with squares only in the top one. It
    // must fit wherever two free cells lie side by side.
    out.push_back(BlockMatrix{"11", "00", "00", "00", "00", "00", "00", "00", "00", "00", "00", "00"});
    return out;
}

class BitBoardAgainstGrid : public ::testing::TestWithParam<int> {};

TEST_P(BitBoardAgainstGrid, FitsAndCompleteLinesMatchACellWalk) {
    const int n = GetParam();
    const std::vector<BlockMatrix> shapes = Shapes();
    // The fixed seed repeats the same generator sequence on each run, and each size gets its own.
    // A failure can then be found again from the size and round in its message.
    std::mt19937 rng(1000 + n);
    for (int round = 0; round < 120; ++round) {
        Grid grid(n);
        BitBoard bits(n);
        // 7 and 95 share no factor, so the first 95 rounds go through each percentage from 0 to 94
        // once: 0, 7, 14 and so on, wrapping from 91 to 3.
        const int fill = (round * 7) % 95;  // empty to nearly full
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                grid.at(r, c) = RandomState(rng, fill);
                bits.Set(r, c, grid.at(r, c));
            }
        // A few later changes, as cells fill and clear during play.
        for (int k = 0; k < 10; ++k) {
            // The same cell may be drawn again, and on a board of size 1 it always is. Set must
            // then replace the earlier state instead of adding to it.
            const int r = int(rng() % n), c = int(rng() % n);
            grid.at(r, c) = RandomState(rng, 50);
            bits.Set(r, c, grid.at(r, c));
        }
        int filled = 0;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                filled += grid.at(r, c) == BlockState::filled;
                ASSERT_EQ(bits.IsFilled(r, c), grid.at(r, c) == BlockState::filled);
                ASSERT_EQ(bits.IsOccupied(r, c), grid.at(r, c) != BlockState::unfilled);
                // shadow() holds halfFilled cells alone. A pieceFilled cell shows up as occupied
                // while being neither filled nor shadow.
                ASSERT_EQ(BitBoard::Test(bits.shadow(), bits.Index(r, c)), grid.at(r, c) == BlockState::halfFilled);
            }
        ASSERT_EQ(bits.FilledCount(), filled);

        for (const BlockMatrix& m : shapes) {
            const BitBoard::Shape shape = bits.ShapeOf(m);
            // Collects the reference answer for each corner, to be compared below with the mask
            // that Fits computes in one go.
            BitBoard::Bits expected = 0;
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) {
                    const bool fits = grid.Fits(m, r, c);
                    if (fits) expected |= BitBoard::Bit(bits.Index(r, c));
                    ASSERT_EQ(bits.FitsAt(shape, r, c), fits)
                        << m.ToString() << " at " << r << "," << c << " on a " << n << " board, round " << round;
                }
            // Checks the whole mask, so a stray bit outside the board's cells fails here even
            // though the corner loop never asks about it.
            ASSERT_TRUE(bits.Fits(shape) == expected) << m.ToString() << " on a " << n << " board, round " << round;
        }

        for (int i = 0; i < n; ++i) {
            std::vector<std::pair<int, int>> row, column;
            for (int j = 0; j < n; ++j) {
                row.emplace_back(i, j);
                column.emplace_back(j, i);
            }
            // Completeness needs only that no cell is unfilled, so shadow cells count. That is how
            // a line can be found while a piece is still held over it.
            EXPECT_EQ(bits.Complete(bits.RowMask(i)), grid.NoneUnfilled(row)) << "row " << i;
            EXPECT_EQ(bits.Complete(bits.ColumnMask(i)), grid.NoneUnfilled(column)) << "column " << i;
        }
        // Every corner, not only the 3 by 3 grid: the masks are a table by corner cell.
        for (int r0 = 0; r0 + 3 <= n; ++r0)
            for (int c0 = 0; c0 + 3 <= n; ++c0) {
                std::vector<std::pair<int, int>> square;
                for (int r = r0; r < r0 + 3; ++r)
                    for (int c = c0; c < c0 + 3; ++c) square.emplace_back(r, c);
                EXPECT_EQ(bits.Complete(bits.SquareMask(r0, c0)), grid.NoneUnfilled(square))
                    << "square at " << r0 << "," << c0;
            }
    }
}

// Size 1 has no 3 by 3 square, so the square loops do not run, and size 3 has exactly one. Sizes
// 9, 10 and 11 have 81, 100 and 121 cells, more than one 64-bit word holds.
INSTANTIATE_TEST_SUITE_P(BoardSizes, BitBoardAgainstGrid, ::testing::Values(1, 3, 9, 10, 11));

TEST(BitBoard, CellsBeyondTheBoardAreIgnoredAndReadAsFree) {
    BitBoard bits(9);
    for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {9, 0}, {0, 9}, {100, 100}}) {
        bits.Set(r, c, BlockState::filled);
        EXPECT_FALSE(bits.IsFilled(r, c)) << r << "," << c;
    }
    // No write may have landed on some other, valid cell either.
    EXPECT_EQ(bits.FilledCount(), 0);
    EXPECT_EQ(bits.RowMask(9), BitBoard::Bits(0));
    EXPECT_EQ(bits.ColumnMask(-1), BitBoard::Bits(0));
    // On a 9 board square corners run from 0 to 6, so 7 is the first that would stick out, in
    // either direction.
    for (auto [r, c] : {std::pair{7, 0}, {0, 7}, {8, 8}, {-1, 0}, {9, 9}})
        EXPECT_EQ(bits.SquareMask(r, c), BitBoard::Bits(0)) << "a square off the board at " << r << "," << c;
    // Masks off the board are empty, so an empty mask must not pass for a finished line.
    EXPECT_FALSE(bits.Complete(0));
}

// Each case sets the same cell twice. The second Set has to take the cell out of its old set as
// well as put it in the new one: from halfFilled to filled, the shadow bit must go.
TEST(BitBoard, AStateChangeMovesTheCellBetweenSets) {
    struct Case {
        BlockState from, to;
        bool filled, occupied, shadow;
    };
    const Case cases[] = {
        {BlockState::unfilled, BlockState::filled, true, true, false},
        {BlockState::filled, BlockState::unfilled, false, false, false},
        {BlockState::halfFilled, BlockState::filled, true, true, false},
        {BlockState::filled, BlockState::halfFilled, false, true, true},
        {BlockState::unfilled, BlockState::pieceFilled, false, true, false},
        {BlockState::halfFilled, BlockState::unfilled, false, false, false},
    };
    for (const Case& k : cases) {
        BitBoard bits(10);
        bits.Set(9, 9, k.from);  // bit 99: the upper word
        bits.Set(9, 9, k.to);
        EXPECT_EQ(bits.IsFilled(9, 9), k.filled) << int(k.from) << "->" << int(k.to);
        EXPECT_EQ(bits.IsOccupied(9, 9), k.occupied) << int(k.from) << "->" << int(k.to);
        EXPECT_EQ(BitBoard::Test(bits.shadow(), 99), k.shadow) << int(k.from) << "->" << int(k.to);
        EXPECT_EQ(BitBoard::Count(bits.occupied()), k.occupied ? 1 : 0);
    }
}

// Positions 63 and 64 lie on either side of the word boundary and 127 is the highest. An empty set
// gives -1, which no real position can equal.
TEST(BitBoard, LowestFindsBitsInBothWords) {
    EXPECT_EQ(BitBoard::Lowest(0), -1);
    for (int i : {0, 1, 63, 64, 80, 99, 120, 127}) {
        EXPECT_EQ(BitBoard::Lowest(BitBoard::Bit(i)), i);
        // The extra bit 127 must not hide a lower one. For i = 127 both operands are the same bit,
        // hence the count of 1 below.
        EXPECT_EQ(BitBoard::Lowest(BitBoard::Bit(i) | BitBoard::Bit(127)), i);
        EXPECT_EQ(BitBoard::Count(BitBoard::Bit(i) | BitBoard::Bit(127)), i == 127 ? 1 : 2);
    }
}

// A 12 board would need 144 bits, beyond the 128 positions used above. Such sizes become 0, and
// even a single square fits nowhere.
TEST(BitBoard, UnsupportedSizesGiveABoardWithoutCells) {
    for (int n : {0, -3, 12, 40}) {
        BitBoard bits(n);
        EXPECT_EQ(bits.size(), 0) << n;
        EXPECT_FALSE(bits.InBoard(0, 0)) << n;
        const BitBoard::Shape dot = bits.ShapeOf(BlockMatrix{"1"});
        EXPECT_EQ(bits.Fits(dot), BitBoard::Bits(0)) << n;
        EXPECT_FALSE(bits.FitsAt(dot, 0, 0)) << n;
    }
}

// A shape belongs to the board size it was made for, and another size answers with no fit instead
// of using its data.
TEST(BitBoard, AShapeMadeForOneSizeFitsNowhereOnAnother) {
    const BitBoard nine(9), ten(10);
    const BitBoard::Shape dot = nine.ShapeOf(BlockMatrix{"1"});
    // Shows that the dot does fit on its own board, so the empty results below come from the size
    // alone.
    EXPECT_NE(nine.Fits(dot), BitBoard::Bits(0));
    EXPECT_EQ(ten.Fits(dot), BitBoard::Bits(0));
    EXPECT_FALSE(ten.FitsAt(dot, 0, 0));
}

}  // namespace
