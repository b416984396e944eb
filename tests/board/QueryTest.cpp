/*
 * Checks the board's read-only questions and its trial placements: where a shape fits, which cells
 * it would cover, when a piece is greyed or hinted, how full the board is, and which lines a
 * placement clears. A shape is located either by the top-left corner of its matrix or by the cell
 * under its first filled square, and the two differ when that corner is empty. The clearing and
 * random finders change the board when they succeed, so the tests look at cell states after them.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "platform/engine/Log.h"

namespace {

using Queries = BoardFixture;

// The id must be a known style, because the lookup result is dereferenced at once.
const BlockMatrix& Shape(int id) { return *DataBlockStyles::Shared().FindStyle(id)->matrix; }

TEST_F(Queries, FitByCornerRespectsEdgesAndFilledCells) {
    struct Case {
        int shape, row, column;
        bool fits;
    };
    // The cell is the corner of the shape's matrix, and shapes 13, 5, 9 and 11 each straddle the
    // last legal corner. Shape 5 is five wide, so column 4 fits (4 + 5 = 9) and column 5 does not.
    const Case cases[] = {
        {13, 7, 7, true},  {13, 8, 7, false}, {5, 0, 4, true},   {5, 0, 5, false},
        {9, 4, 0, true},   {9, 5, 0, false},  {11, 6, 6, true},  {11, 7, 6, false},
        {40, 7, 7, true},  {41, 8, 8, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(map->CheckCanMatchByMatrix(Cell(k.row, k.column), Shape(k.shape)), k.fits)
            << "shape " << k.shape << " at " << k.row << "," << k.column;
    // The empty corner square of shape 13 may lie on a filled cell.
    Fill(7, 7);
    EXPECT_TRUE(map->CheckCanMatchByMatrix(Cell(7, 7), Shape(13)));
    // From corner (7, 7) this cell lies under the shape's bottom right square, which is a filled
    // one, so the fit must now fail.
    Fill(8, 8);
    EXPECT_FALSE(map->CheckCanMatchByMatrix(Cell(7, 7), Shape(13)));
    // The list holds only the shape's filled squares, row by row. (7, 7) was filled above and is
    // still listed, so the list says where squares land and not whether those cells are free.
    auto cells = map->GetCanMatchListByMatrix(Cell(6, 6), Shape(13));
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0]->location, Location(6, 7));
    EXPECT_EQ(cells[1]->location, Location(7, 6));
    EXPECT_EQ(cells[2]->location, Location(7, 7));
}

TEST_F(Queries, LongPieceOnEmptyBoardFitsAtFortyFiveCornersAndIsNotHinted) {
    int fits = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) fits += map->CheckCanMatchByMatrix(Cell(r, c), Shape(5));
    // Nine rows times the five corner columns 0 to 4.
    EXPECT_EQ(fits, 45);
    BlockContainer* p = Piece(5);
    map->CheckContainerCanMatch(*p);
    EXPECT_TRUE(p->canPlace);
    // A hint is given only when there is a single spot, and here there are 45.
    EXPECT_FALSE(p->canTip);
    EXPECT_TRUE(p->tipCanMatchList.empty());
}

TEST_F(Queries, SingleHoleHintsThePiece) {
    // Leaves a hole of 2 x 2 at rows 3 and 4, columns 5 and 6: one spot for the square, four for
    // the dot and none for the line.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (!((r == 3 || r == 4) && (c == 5 || c == 6))) Fill(r, c);
    BlockContainer* square = Piece(10);
    BlockContainer* line = Piece(4);
    BlockContainer* dot = Piece(1);
    map->CheckAllContainersCanMatch({square, line, dot});
    EXPECT_TRUE(square->canPlace);
    EXPECT_TRUE(square->canTip);
    ASSERT_EQ(square->tipCanMatchList.size(), 4u);
    EXPECT_EQ(square->tipCanMatchList[0]->location, Location(3, 5));
    EXPECT_EQ(square->tipCanMatchList[3]->location, Location(4, 6));
    EXPECT_FALSE(line->canPlace) << "fits nowhere";
    EXPECT_EQ(line->blocks[0]->color(), BlockContainer::kDisabledColor) << "greyed";
    EXPECT_TRUE(dot->canPlace);
    EXPECT_FALSE(dot->canTip) << "the scan stops after two spots, so no hint";
    // The hint pulses while the piece is dragged, and goes with the next fit test.
    square->CheckInMoving();
    EXPECT_TRUE(Cell(3, 5)->HintShown());
    // A third argument of 0 empties the cell. One free cell far from the hole gives the square no
    // second spot, so its hint must stay.
    Fill(0, 0, 0);
    map->CheckContainerCanMatch(*square);
    EXPECT_TRUE(square->canTip);
    Fill(3, 5);
    map->CheckContainerCanMatch(*square);
    EXPECT_FALSE(square->canPlace);
    EXPECT_FALSE(Cell(3, 6)->HintShown()) << "a stale hint is taken away";
    map->CheckContainerCanMatch(*line);
    EXPECT_FALSE(line->canPlace);
    // Emptying the whole bottom row makes room for the line, which must then lose its grey as well
    // as become placeable.
    for (int c = 0; c < 9; ++c) Fill(8, c, 0);
    map->CheckContainerCanMatch(*line);
    EXPECT_TRUE(line->canPlace);
    EXPECT_EQ(line->blocks[0]->color(), engine::Color::White());
}

TEST_F(Queries, TurnedShapeFitTest) {
    // Only column 4 stays free, so the flat five cannot fit while the same five standing upright
    // can.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (c != 4) Fill(r, c);
    EXPECT_FALSE(map->CheckContainerCanPlaceByMatrix(Shape(5)));
    EXPECT_TRUE(map->CheckContainerCanPlaceByMatrix(Shape(9)));
}

TEST_F(Queries, EmptyShareCountsShadowsAsEmpty) {
    struct Case {
        int filled;
        int shadows;
        float empty;
    };
    // Shares are out of 81 cells: 20 filled leave 61, and four shadows on top of that change
    // nothing.
    const Case cases[] = {{0, 0, 1.0f}, {20, 0, 61.0f / 81}, {20, 4, 61.0f / 81}, {81, 0, 0.0f}};
    for (const Case& k : cases) {
        map->CreateMap(9, true);
        // Filling goes in reading order, so 20 cells end at (2, 1), while the shadows run
        // leftwards from (8, 8) and do not meet them.
        for (int i = 0; i < k.filled; ++i) Fill(i / 9, i % 9);
        for (int i = 0; i < k.shadows; ++i) Cell(8, 8 - i)->ShowMatchShadowImage(nullptr);
        EXPECT_FLOAT_EQ(map->GetEmptyPercent(), k.empty) << k.filled << " filled, " << k.shadows << " shadows";
        EXPECT_FLOAT_EQ(map->GetFilledPercent(), 1.0f - k.empty);
        EXPECT_EQ(map->GetEmptyMapBlocks().size() + map->GetFilledMapBlocks().size(), 81u);
    }
    // The last case filled the whole board, so a new map is needed before asking for a free spot.
    map->CreateMap(9, true);
    Cell(8, 8)->ShowMatchShadowImage(nullptr);
    EXPECT_TRUE(map->CheckCanMatchByMatrix(Cell(7, 7), Shape(10))) << "a shadow cell is free";
}

TEST_F(Queries, FitAtTheFingerByAnchor) {
    BlockContainer* p = Piece(13);  // 01 / 11: anchor is the top square
    p->firstBlock->SetMatchingMapBlock(Cell(0, 0));
    EXPECT_FALSE(map->CheckContainerCanMatchedAll(*p)) << "(1, -1) is off the board";
    p->firstBlock->SetMatchingMapBlock(Cell(0, 1));
    MainMap::CellList covered;
    ASSERT_TRUE(map->CheckContainerCanMatchedAll(*p, &covered));
    ASSERT_EQ(covered.size(), 3u);
    EXPECT_EQ(covered[1]->location, Location(1, 0));
    // The test set only the anchor's cell, so the other squares get theirs from the successful fit
    // test.
    EXPECT_EQ(p->blocks[2]->matchingMapBlock(), Cell(1, 1));
    Fill(1, 0);
    p->firstBlock->SetMatchingMapBlock(Cell(0, 1));
    EXPECT_FALSE(map->CheckContainerCanMatchedAll(*p));
}

TEST_F(Queries, ListByFirstSquareStaysOnTheBoard) {
    engine::LogCapture log;
    struct Case {
        int shape, row, column;
        size_t cells;
    };
    // Here the cell is where the first filled square lands, not the matrix corner. For the plus
    // that square is the middle of its top row, so at (0, 1) it spans columns 0 to 2, and at (0,
    // 8) it would need column 9.
    const Case cases[] = {
        {13, 0, 1, 3},  // first 1 of 01/11 is (0, 1): lands on (0,1) (1,0) (1,1)
        {13, 0, 0, 0},  // would need column -1
        {13, 8, 4, 0},  // would need row 9
        {11, 0, 8, 0},  // the plus reaches column 9
        {11, 0, 1, 5},
    };
    for (const Case& k : cases) {
        auto cells = map->GetCanMatchListByContainerFirstBlock(Cell(k.row, k.column), Shape(k.shape));
        EXPECT_EQ(cells.size(), k.cells) << "shape " << k.shape << " at " << k.row << "," << k.column;
    }
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error,
                               "Can't match by this firstBlock, plz check code logic in Func(GetCanMatchListByContainerFirstBlock)"));
    // Forgets the messages of the loop, so the next check can be met only by the corner lookup
    // that follows.
    log.Clear();
    EXPECT_TRUE(map->GetCanMatchListByMatrix(Cell(8, 8), Shape(10)).empty());
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Func(CheckCanMatchByMatrix)"));
}

TEST_F(Queries, MakeClearLowersEachCellOnceAndCountsOnlyItsOwnLines) {
    // Row 1 and column 0 are completed by the two squares of the diagonal shape 40; they
    // cross on an obstacle, which must lose one layer, not two.
    FillRow(1, {1});
    // Replaces the plain block from the row fill with one of three layers. The column fill below
    // leaves out row 1 so that it does not overwrite it.
    Fill(1, 0, 3);
    FillColumn(0, {0, 1});
    // The last argument is the least number of lines the placement must complete. The squares land
    // on (0, 0) and (1, 1), which finishes column 0 and row 1, exactly two.
    EXPECT_TRUE(map->FindMakeClearBlock(Cell(0, 0), Shape(40), 2));
    EXPECT_EQ(Cell(1, 0)->clearCount, 2);
    EXPECT_EQ(Cell(1, 0)->blockState, BlockState::filled);
    EXPECT_EQ(Cell(1, 5)->blockState, BlockState::unfilled);
    EXPECT_EQ(Cell(5, 0)->blockState, BlockState::unfilled);
    EXPECT_EQ(Cell(0, 0)->blockState, BlockState::unfilled);
}

TEST_F(Queries, MakeClearIgnoresLinesCompleteBeforehand) {
    FillRow(8);
    EXPECT_FALSE(map->FindMakeClearBlock(Cell(0, 0), Shape(1), 1));
    EXPECT_EQ(Cell(0, 0)->blockState, BlockState::unfilled) << "undone when it clears too little";
    EXPECT_EQ(Cell(8, 3)->blockState, BlockState::filled) << "the old row is not its to clear";
    // With a minimum of 0 the same placement is accepted, so the block stays although it clears
    // nothing.
    EXPECT_TRUE(map->FindMakeClearBlock(Cell(0, 0), Shape(1), 0));
    EXPECT_EQ(Cell(0, 0)->blockState, BlockState::filled);
    EXPECT_EQ(Cell(8, 3)->blockState, BlockState::filled);
}

TEST_F(Queries, RandomPlacement) {
    map->SetRandomSeed(7);
    BlockMap* at = map->FindPlaceBlockRandomly(Shape(10), map->GetEmptyMapBlocks(), false);
    ASSERT_NE(at, nullptr);
    // The finder also places the shape it found a spot for, hence the four filled cells of the
    // square.
    EXPECT_EQ(map->GetFilledMapBlocks().size(), 4u);
    // Only one spot completes a line: the finder must pick it.
    map->CreateMap(9, true);
    FillRow(2, {4});
    BlockMap* clearing = map->FindPlaceBlockRandomly(Shape(1), map->GetEmptyMapBlocks(), true);
    ASSERT_NE(clearing, nullptr);
    EXPECT_EQ(clearing->location, Location(2, 4));
    EXPECT_EQ(map->GetFilledMapBlocks().size(), 0u) << "the row it completed is cleared";
    // A full board leaves the list of candidate cells empty, and the finder must answer with null.
    for (int r = 0; r < 9; ++r) FillRow(r);
    EXPECT_EQ(map->FindPlaceBlockRandomly(Shape(1), map->GetEmptyMapBlocks(), false), nullptr);
}

}  // namespace
