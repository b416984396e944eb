/*
 * Follows a drop from finished lines to the end of the clear animation. HoldAt places the shadow
 * and finds the lines it would complete, Match turns the shadow into blocks, and ClearBlocks
 * empties the model at once and starts the visual steps. Cell state and face can therefore
 * disagree for a while, and the tests run frames to see the faces catch up. Tests that place a
 * piece mostly leave one gap, the flag cell, for it to fill.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "board/BlockSounds.h"
#include "BoardFixture.h"

namespace {

class Clearing : public BoardFixture {
protected:
    // The set drops repeated cells, so comparing its size with the summed list lengths reveals a
    // cell that was listed twice.
    std::set<BlockMap*> Cleared() const {
        std::set<BlockMap*> out;
        for (auto& l : cleared.lists) out.insert(l.begin(), l.end());
        return out;
    }
};

// setup prepares the board with gaps, then the shape is dropped with its anchor at row and column.
// clearCount includes a completed square, and clearedCells counts shared cells once.
struct ClearCase {
    const char* name;
    std::function<void(Clearing&)> setup;
    int shape, row, column;
    int clearCount;
    bool sudoku;
    size_t clearedCells;
};

TEST_F(Clearing, DropsCountCompleteLines) {
    // Shared cells are subtracted once: a crossing row and column clear 9 + 9 - 1 = 17, and a row
    // with a square 9 + 9 - 3 = 15. In the last case (2, 1) stays open, so nothing clears.
    const ClearCase cases[] = {
        {"row and column crossing", [](Clearing& t) { t.FillRow(4, {2}); t.FillColumn(2, {4}); }, 1, 4, 2, 2, false, 17},
        {"row and square sharing three cells",
         [](Clearing& t) { t.FillRow(0, {0}); for (int r = 1; r < 3; ++r) for (int c = 0; c < 3; ++c) t.Fill(r, c); },
         1, 0, 0, 2, true, 15},
        {"flag cell in the last column", [](Clearing& t) { t.FillRow(3, {8}); }, 1, 3, 8, 1, false, 9},
        {"two rows by one piece", [](Clearing& t) { t.FillRow(6, {5}); t.FillRow(7, {5}); }, 6, 6, 5, 2, false, 18},
        {"nothing complete", [](Clearing& t) { t.FillRow(2, {0, 1}); }, 1, 2, 0, 0, false, 0},
    };
    for (const ClearCase& k : cases) {
        SCOPED_TRACE(k.name);
        // Builds the board anew, so blocks from the previous case cannot complete a line in this
        // one.
        map->CreateMap(9, true);
        k.setup(*this);
        BlockContainer* p = Piece(k.shape);
        Drop(p, k.row, k.column);
        EXPECT_EQ(cleared.lines, k.clearCount);
        EXPECT_EQ(cleared.squares, k.sudoku);
        EXPECT_EQ(Cleared().size(), k.clearedCells);
        size_t listed = 0;
        for (auto& l : cleared.lists) listed += l.size();
        EXPECT_EQ(listed, k.clearedCells) << "a cell is cleared by one list only";
        for (BlockMap* c : Cleared()) EXPECT_EQ(c->blockState, BlockState::unfilled) << "the model clears at the drop";
        p->Reset();
    }
}

TEST_F(Clearing, CrossingCellBelongsToTheRow) {
    FillRow(4, {2});
    FillColumn(2, {4});
    Drop(Piece(1), 4, 2);
    // Lists 0 and 1 are the row's halves, 2 and 3 the column's. The loop below starts at 2 to show
    // that the column gave up the shared cell.
    ASSERT_EQ(cleared.lists.size(), 4u) << "two halves of the row, two of the column";
    BlockMap* crossing = Cell(4, 2);
    EXPECT_EQ(cleared.lists[0].front(), crossing) << "the flag cell starts the row's first half";
    for (size_t i = 2; i < 4; ++i)
        for (BlockMap* c : cleared.lists[i]) EXPECT_NE(c, crossing);
}

TEST_F(Clearing, FlagInLastColumnGivesFullHalfAndEmptyHalf) {
    FillRow(3, {8});
    BlockContainer* p = Piece(1);
    ASSERT_TRUE(HoldAt(p, 3, 8));
    ASSERT_EQ(lines.lists.size(), 2u);
    // The first half runs from the flag down to column 0, here the full nine cells. The second
    // would start right of the flag, where nothing is left, but its empty list is still present.
    ASSERT_EQ(lines.lists[0].size(), 9u);
    EXPECT_EQ(lines.lists[0].front(), Cell(3, 8));
    EXPECT_EQ(lines.lists[0].back(), Cell(3, 0));
    EXPECT_TRUE(lines.lists[1].empty());
    p->Match(BlockSounds::Silent());
    // Two lists, one line: the count must not follow the number of lists.
    EXPECT_EQ(map->ClearBlocks(lines).lines, 1);
}

TEST_F(Clearing, SquaresDoNotClearWhenSwitchedOff) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (r || c) Fill(r, c);
    // Switched off after the board was built with squares, so the drop at (0, 0) fills square 0
    // without clearing it.
    map->hasSudoku = false;
    Drop(Piece(1), 0, 0);
    EXPECT_EQ(cleared.lines, 0);
    EXPECT_FALSE(cleared.squares);
    EXPECT_EQ(Cell(1, 1)->blockState, BlockState::filled);
}

TEST_F(Clearing, PreviewHighlightsFilledCellsAndGoesAwayWhenPieceMoves) {
    FillRow(4, {2});
    BlockContainer* p = Piece(1);
    ASSERT_TRUE(HoldAt(p, 4, 2));
    // Row 4 has nine cells: eight filled ones light up, and the ninth holds only the shadow.
    EXPECT_EQ(CountHighLights(), 8) << "the shadow cell does not light up, its square does";
    EXPECT_FALSE(Cell(4, 2)->HighLightShown());
    // A position where the piece does not fit: no shadow, no lists, no highlight.
    EXPECT_FALSE(HoldAt(p, 4, 5));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(CountHighLights(), 0);
    EXPECT_EQ(CountState(BlockState::halfFilled), 0);
}

// Cells disappear 0.08 s apart, counted from the start of each half. From column 2 the halves are
// 2, 1, 0 and 3 to 8, so columns 2 and 3 go first, then 1 and 4, then 0 and 5.
TEST_F(Clearing, StaggeredClearRunsOutwardFromTheFlag) {
    FillRow(4, {2});
    Drop(Piece(1), 4, 2);
    auto shown = [&](int c) { return Cell(4, c)->FaceShown(); };
    app.Run(1);
    EXPECT_FALSE(shown(2));
    EXPECT_FALSE(shown(3));
    EXPECT_TRUE(shown(1));
    EXPECT_TRUE(shown(8));
    RunSeconds(0.2f);  // steps at 0.08 and 0.16 have run, 0.24 not yet
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(5));
    EXPECT_TRUE(shown(6));
    EXPECT_TRUE(map->IsClearAnimating());
    // The right half is the longer one, with its sixth and last step at 0.40 s. This leaves time
    // for the highlights to shrink and reset too.
    RunSeconds(1.2f);
    for (int c = 0; c < 9; ++c) {
        EXPECT_FALSE(shown(c)) << c;
        EXPECT_FALSE(Cell(4, c)->HighLightShown()) << c;
        EXPECT_FLOAT_EQ(Cell(4, c)->mHightLightImg->transform().localScale.x, 1.0f) << "reset after the shrink";
    }
    EXPECT_FALSE(map->IsClearAnimating());
}

TEST_F(Clearing, SquareClearAnimatesEveryCellAtOnce) {
    FillRow(0, {0});
    for (int r = 1; r < 3; ++r)
        for (int c = 0; c < 3; ++c) Fill(r, c);
    Drop(Piece(1), 0, 0);
    app.Run(1);
    // With a square among the lines there is no stagger: cells 3 to 8 of the row vanish in the
    // first frame as well.
    for (BlockMap* c : Cleared()) EXPECT_FALSE(c->FaceShown()) << c->gameObject()->name;
}

// The caller drops what the drop returned in the same frame.
TEST_F(Clearing, SequencesKeepTheirOwnCells) {
    FillRow(4, {2});
    Drop(Piece(1), 4, 2);
    // Empties the lists the drop returned while most steps are still to come, so the running
    // sequences cannot depend on them.
    cleared = {};
    RunSeconds(1.5f);
    for (int c = 0; c < 9; ++c) EXPECT_FALSE(Cell(4, c)->FaceShown()) << c;
}

TEST_F(Clearing, CellRefilledDuringTheAnimationKeepsItsBlock) {
    FillRow(4, {2});
    Drop(Piece(1), 4, 2);
    app.Run(1);
    Drop(Piece(1), 4, 8);  // (4, 8) is empty in the model long before its step at 0.40 s
    // The old step for (4, 8) comes due in this time and must not hide the face of the new block.
    RunSeconds(1.5f);
    EXPECT_EQ(Cell(4, 8)->blockState, BlockState::filled);
    EXPECT_TRUE(Cell(4, 8)->FaceShown());
}

TEST_F(Clearing, ObstacleInALineKeepsItsCellFilled) {
    FillRow(5, {3});
    // Replaces the count of 1 that FillRow gave this cell. The cell is still filled, so the row
    // completes, and the clear takes 3 to 2, which shows as one layer.
    Fill(5, 7, 3);
    Drop(Piece(1), 5, 3);
    EXPECT_EQ(cleared.lines, 1);
    EXPECT_EQ(Cell(5, 7)->blockState, BlockState::filled);
    EXPECT_EQ(Cell(5, 7)->clearCount, 2);
    RunSeconds(1.0f);
    EXPECT_EQ(Cell(5, 7)->VisibleObstacleLayers(), 1);
    EXPECT_TRUE(Cell(5, 7)->FaceShown());
    EXPECT_FALSE(Cell(5, 6)->FaceShown());
}

// Counts lines from the board alone, with no piece held. Row 0 and column 8 share (0, 8) and still
// count as two, and the output lists are whole lines, rows first, not halves.
TEST_F(Clearing, AuthoringCountSeesEveryCompleteLine) {
    FillRow(0);
    FillColumn(8);
    std::vector<MainMap::CellList> complete;
    EXPECT_EQ(map->CheckFullFilledGetClearCount(&complete), 2);
    ASSERT_EQ(complete.size(), 2u);
    EXPECT_EQ(complete[0], map->GetEntireRowList(0));
    EXPECT_EQ(complete[1], map->GetEntireCloumnList(8));
    // Row 0 already fills the top of square 0, so only rows 1 and 2 need filling.
    for (int r = 1; r < 3; ++r)
        for (int c = 0; c < 3; ++c) Fill(r, c);
    EXPECT_EQ(map->CheckFullFilledGetClearCount(), 3) << "plus square 0";
}

}  // namespace
