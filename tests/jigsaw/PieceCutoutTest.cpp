// Where a picture lies on the board, the shape of a group of cells, and the pieces' own pictures
// cut from the finished picture.
#include <gtest/gtest.h>

#include "JigsawFixtures.h"
#include "jigsaw/PieceCutout.h"
#include "jigsaw/PuzzleGeometry.h"

using jigsaw_test::CodedPicture;
using jigsaw_test::TwoCellPuzzle;

TEST(PuzzleGeometry, TheFitFactorIsRoundedToOneDecimalHalvesToEven) {
    struct Case {
        int w, h;
        double boxW, boxH, factor;
    } cases[] = {
        {960, 960, 1440, 1440, 1.5},   // square: by height
        {1000, 800, 1250, 100, 1.2},   // wide: by width, 1.25 -> 1.2
        {800, 1000, 100, 1350, 1.4},   // tall: by height, 1.35 -> 1.4
        {1000, 1000, 1440, 1440, 1.4}, // 1.44 -> 1.4
        {0, 1000, 1440, 1440, 0},      // no picture size
        {960, 960, 0, 0, 0},           // no box
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(puzzle::EnlargeFactor(c.w, c.h, c.boxW, c.boxH), c.factor) << c.w << "x" << c.h;
}

TEST(PuzzleGeometry, ThePictureIsPlacedByItsOffsetsAndItsCornersFoundOnCells) {
    DataPuzzleLevel level = TwoCellPuzzle();
    level.MaskSizeX = level.MaskSizeY = 720;  // half the board: 960 px at 0.75 -> 0.8, 768 wide
    level.MaskOffsetX = -300;
    level.MaskOffsetY = 200;  // y up
    auto p = puzzle::Place(level, 960, 960);
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->factor, 0.8);
    EXPECT_DOUBLE_EQ(p->width, 768);
    EXPECT_DOUBLE_EQ(p->left, 720 - 300 - 384);
    EXPECT_DOUBLE_EQ(p->top, 720 - 200 - 384);
    ASSERT_TRUE(p->CornersFound());
    EXPECT_EQ(*p->firstCell, Location(0, 0));                                // (36, 136)
    EXPECT_EQ(*p->lastCell, Location(6, 5));                                 // (804, 904)
}

TEST(PuzzleGeometry, TheShapeOfCellsIsTheirTightBoxWithTheTargetAtTheFirstTopCell) {
    const std::vector<Location> cells = {{4, 3}, {3, 4}, {3, 3}, {5, 2}};
    const auto shape = puzzle::GetMatrix(cells);
    const std::vector<std::vector<int32_t>> expected = {{0, 1, 1}, {0, 1, 0}, {1, 0, 0}};
    EXPECT_EQ(shape, expected);
    EXPECT_EQ(puzzle::FirstColumnOfTopRow(shape), 1);
    auto laid = puzzle::CellsAt(shape, Location(3, 3));
    std::sort(laid.begin(), laid.end());
    auto sorted = cells;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(laid, sorted);
    EXPECT_TRUE(puzzle::GetMatrix({}).empty());
}

namespace {

// Where the cut-out's pixel (x, y) should come from, computed independently of the cutter: its
// board point mapped into the picture, or nothing when it is outside the piece or the picture.
struct Expect {
    bool visible;
    int sx, sy;
};
Expect Source(const puzzle::Placement& p, const DataPuzzlePiece& piece, int per, int x, int y) {
    const int first = puzzle::FirstColumnOfTopRow(piece.pieceShape);
    if (piece.pieceShape[y / per][x / per] != 1) return {false, 0, 0};
    const double bx = (piece.targetMatchLoc.cloumnIndex - first) * 144.0 + (x + 0.5) * 144.0 / per;
    const double by = piece.targetMatchLoc.rowIndex * 144.0 + (y + 0.5) * 144.0 / per;
    const int sx = static_cast<int>(std::floor((bx - p.left) / p.width * p.textureWidth));
    const int sy = static_cast<int>(std::floor((by - p.top) / p.height * p.textureHeight));
    if (sx < 0 || sy < 0 || sx >= p.textureWidth || sy >= p.textureHeight) return {false, 0, 0};
    return {true, sx, sy};
}

}  // namespace

TEST(PieceCutout, EveryPixelIsThePicturesOwnInsideThePieceAndClearOutside) {
    struct Case {
        const char* what;
        float box, offsetX, offsetY;
        DataPuzzlePiece piece;
        jigsaw_test::Hole hole;
    };
    DataPuzzlePiece ell;  // an L of three cells: first cell at (3, 4)
    ell.id = 1;
    ell.pieceShape = {{1, 0}, {1, 1}};
    ell.targetMatchLoc = Location(3, 4);
    DataPuzzlePiece hook;  // first top-row cell is the second column
    hook.id = 2;
    hook.pieceShape = {{0, 1}, {1, 1}, {1, 0}};
    hook.targetMatchLoc = Location(0, 9);
    DataPuzzlePiece edge = ell;  // over the picture's bottom-right corner in the third case
    edge.targetMatchLoc = Location(6, 6);
    const Case cases[] = {
        {"whole board picture", 1440, 0, 0, ell, {}},
        {"with a transparent hole", 1440, 0, 0, ell, {300, 300, 420, 400}},
        {"a smaller picture off centre: parts of the piece lie off it", 1000, -200, 150, edge, {}},
        {"a piece whose anchor is not its left column, at the board's edge", 1440, 0, 0, hook, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataPuzzleLevel level = TwoCellPuzzle();
        level.MaskSizeX = level.MaskSizeY = c.box;
        level.MaskOffsetX = c.offsetX;
        level.MaskOffsetY = c.offsetY;
        auto picture = CodedPicture(960, 960, c.hole);
        auto place = puzzle::Place(level, 960, 960);
        ASSERT_TRUE(place);
        auto cut = puzzle::CutPiecePicture(*picture, *place, c.piece, "cut");
        const int per = puzzle::PixelsPerCell(*place);
        ASSERT_EQ(cut->width(), static_cast<int>(c.piece.pieceShape[0].size()) * per);
        ASSERT_EQ(cut->height(), static_cast<int>(c.piece.pieceShape.size()) * per);
        const auto& out = cut->rgba();
        const auto& src = picture->rgba();
        int wrong = 0, visible = 0;
        for (int y = 0; y < cut->height(); ++y)
            for (int x = 0; x < cut->width(); ++x) {
                const uint8_t* o = &out[(static_cast<size_t>(y) * cut->width() + x) * 4];
                const Expect e = Source(*place, c.piece, per, x, y);
                const uint8_t* s = e.visible ? &src[(static_cast<size_t>(e.sy) * 960 + e.sx) * 4] : nullptr;
                const bool ok = e.visible ? std::equal(o, o + 4, s) : o[3] == 0;
                wrong += !ok;
                visible += o[3] > 0;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(visible, 0);
    }
}
