// Successive drag positions: what the board shows after each step depends only on the
// position, whatever the step before it covered.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "BoardFixture.h"

namespace {

using DragSteps = BoardFixture;

// Row 4 full but for columns 3 to 5, so a 1 by 3 piece completes it from column 3.
void PrepareRow(BoardFixture& f) { f.FillRow(4, {3, 4, 5}); }

TEST_F(DragSteps, EachStepShowsExactlyItsShadowAndItsLines) {
    PrepareRow(*this);
    BlockContainer* p = Piece(3);  // 111, anchor on the left square
    struct Step {
        int row, column;
        bool fits;
        std::set<std::pair<int, int>> shadow;
        bool rowLit;  // the filled cells of row 4 light up
    };
    const Step steps[] = {
        {4, 3, true, {{4, 3}, {4, 4}, {4, 5}}, true},
        {3, 3, true, {{3, 3}, {3, 4}, {3, 5}}, false},
        {3, 4, true, {{3, 4}, {3, 5}, {3, 6}}, false},  // two cells kept
        {4, 3, true, {{4, 3}, {4, 4}, {4, 5}}, true},
        {4, 3, true, {{4, 3}, {4, 4}, {4, 5}}, true},   // the same position again
        {4, 4, false, {}, false},                        // (4, 6) is filled
        {2, 7, false, {}, false},                        // off the board
        {0, 0, true, {{0, 0}, {0, 1}, {0, 2}}, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(HoldAt(p, s.row, s.column), s.fits);
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                const BlockMap* cell = Cell(r, c);
                const bool shadow = s.shadow.count({r, c}) > 0;
                if (cell->blockState == BlockState::filled) {
                    EXPECT_EQ(cell->HighLightShown(), r == 4 && s.rowLit) << r << "," << c;
                    continue;
                }
                EXPECT_EQ(cell->blockState == BlockState::halfFilled, shadow) << r << "," << c;
                EXPECT_EQ(cell->FaceShown(), shadow) << r << "," << c;
                if (shadow) EXPECT_FLOAT_EQ(cell->faceColor().a, 0.3f) << r << "," << c;
                EXPECT_FALSE(cell->HighLightShown()) << "an empty or shadow cell never lights, " << r << "," << c;
            }
    }
}

}  // namespace
