// The one puzzle check: a good puzzle passes, and each broken rule is refused on its own.
#include <gtest/gtest.h>

#include <functional>

#include "JigsawFixtures.h"
#include "jigsaw/PuzzleValidator.h"
#include "platform/engine/Log.h"

using jigsaw_test::CodedPicture;
using jigsaw_test::TwoCellPuzzle;

namespace {

// Feeds ValidatePuzzle the fixture level, file id 7 and a pair of coded pictures, changing one
// thing at a time and reading the issues that come back. Each case starts from a new level and new
// pictures, so changes never add up. Faults make Ok() false, while warnings are listed and leave
// it true. Pictures owns both textures and View only lends raw pointers to them, so it must
// outlive the call that uses the view.
struct Pictures {
    std::shared_ptr<engine::Texture> shown = CodedPicture(960, 960), finished = CodedPicture(960, 960);
    PuzzlePictures View() const { return {shown.get(), finished.get()}; }
};

// Flattens the issues into one line for failure messages, with "(w)" after the rule name of a
// warning. Without it a failed expectation would show only true or false.
std::string Rules(const PuzzleCheck& check) {
    std::string out;
    for (const auto& i : check.issues) out += std::string(PuzzleRuleName(i.rule)) + (i.warning ? "(w) " : " ") + "- " + i.text + "; ";
    return out;
}

}  // namespace

TEST(PuzzleValidator, TheFixturePuzzleIsPlayable) {
    Pictures pics;
    const PuzzleCheck check = ValidatePuzzle(TwoCellPuzzle(), 7, pics.View());
    EXPECT_TRUE(check.Ok()) << Rules(check);
    // Ok() alone would let warnings through, so the fixture must have no issues at all. The cases
    // below rely on this: whatever they report comes from their own change.
    EXPECT_TRUE(check.issues.empty()) << Rules(check);
}

TEST(PuzzleValidator, EachBrokenRuleIsRefused) {
    struct Case {
        const char* what;
        // Gets both the level and the pictures, because some rules are broken in the data and
        // others by the textures. A missing picture is a reset pointer, which View passes on as
        // null.
        std::function<void(DataPuzzleLevel&, Pictures&)> breakIt;
        PuzzleRule rule;
    };
    const Case cases[] = {
        {"LevelId is another file's", [](DataPuzzleLevel& l, Pictures&) { l.LevelId = 8; }, PuzzleRule::LevelId},
        {"a 9 row board", [](DataPuzzleLevel& l, Pictures&) { l.BoardInfo.pop_back(); }, PuzzleRule::Board},
        {"a short row", [](DataPuzzleLevel& l, Pictures&) { l.BoardInfo[4].pop_back(); }, PuzzleRule::Board},
        {"a cell of 2", [](DataPuzzleLevel& l, Pictures&) { l.BoardInfo[0][0] = 2; }, PuzzleRule::Board},
        {"board lengths of 9", [](DataPuzzleLevel& l, Pictures&) { l.BoardXLength = 9; }, PuzzleRule::Board},
        {"only walls",
         [](DataPuzzleLevel& l, Pictures&) {
             // The board keeps its 10 by 10 size and its valid values, so what breaks the board
             // rule is that no cell is left open for a picture.
             for (auto& row : l.BoardInfo)
                 for (auto& v : row) v = 1;
         },
         PuzzleRule::Board},
        {"no picture named", [](DataPuzzleLevel& l, Pictures&) { l.MaskPath.clear(); }, PuzzleRule::Picture},
        {"the shown picture is missing", [](DataPuzzleLevel&, Pictures& p) { p.shown.reset(); }, PuzzleRule::Picture},
        {"the finished picture is missing", [](DataPuzzleLevel&, Pictures& p) { p.finished.reset(); }, PuzzleRule::Picture},
        {"pictures of two sizes", [](DataPuzzleLevel&, Pictures& p) { p.finished = CodedPicture(480, 960); }, PuzzleRule::Picture},
        {"a box width of 0", [](DataPuzzleLevel& l, Pictures&) { l.MaskSizeX = 0; }, PuzzleRule::Picture},
        {"a negative box height", [](DataPuzzleLevel& l, Pictures&) { l.MaskSizeY = -5; }, PuzzleRule::Picture},
        {"no piece", [](DataPuzzleLevel& l, Pictures&) { l.PiecesInfo.clear(); }, PuzzleRule::PieceCount},
        {"16 pieces",
         [](DataPuzzleLevel& l, Pictures&) {
             // Split the tall side piece in two so 16 pieces still cover the picture exactly.
             auto& side = l.PiecesInfo.back();
             // The fixture has 15 pieces, the highest count that passes, so one split is enough to
             // go over it. The upper half keeps its target and the first four cells.
             side.pieceShape = {{1}, {1}, {1}, {1}};
             DataPuzzlePiece lower = side;
             // The copy carries the id of the side piece, so it needs its own, or the case would
             // break the id rule too.
             lower.id = 99;
             // Four cells down from row 5 are rows 5 to 8 of column 9, the part the shortened
             // piece gave up.
             lower.targetMatchLoc = Location(5, 9);
             // side refers into this vector and push_back may move its elements, so side must not
             // be used after this line.
             l.PiecesInfo.push_back(lower);
         },
         PuzzleRule::PieceCount},
        {"an id twice", [](DataPuzzleLevel& l, Pictures&) { l.PiecesInfo[3].id = l.PiecesInfo[2].id; }, PuzzleRule::PieceIds},
        {"an empty shape", [](DataPuzzleLevel& l, Pictures&) { l.PiecesInfo[0].pieceShape.clear(); }, PuzzleRule::PieceShape},
        {"a ragged shape", [](DataPuzzleLevel& l, Pictures&) { l.PiecesInfo[0].pieceShape = {{1, 1}, {1}}; }, PuzzleRule::PieceShape},
        {"a shape cell of 3", [](DataPuzzleLevel& l, Pictures&) { l.PiecesInfo[0].pieceShape[1][1] = 3; }, PuzzleRule::PieceShape},
        {"a shape with an empty last column",
         [](DataPuzzleLevel& l, Pictures&) { l.PiecesInfo[0].pieceShape = {{1, 1, 0}, {1, 1, 0}}; },
         PuzzleRule::PieceShape},
        {"a shape with an empty top row",
         [](DataPuzzleLevel& l, Pictures&) { l.PiecesInfo[0].pieceShape = {{0, 0}, {1, 1}, {1, 1}}; },
         PuzzleRule::PieceShape},
        {"a target on a wall", [](DataPuzzleLevel& l, Pictures&) { l.PiecesInfo[0].targetMatchLoc = Location(0, 1); }, PuzzleRule::PieceOnWall},
        {"a target off the board", [](DataPuzzleLevel& l, Pictures&) { l.PiecesInfo.back().targetMatchLoc = Location(3, 9); }, PuzzleRule::PieceOnWall},
        {"a target at a negative cell", [](DataPuzzleLevel& l, Pictures&) { l.PiecesInfo[0].targetMatchLoc = Location(-1, 1); }, PuzzleRule::PieceOnWall},
        {"two targets overlap", [](DataPuzzleLevel& l, Pictures&) { l.PiecesInfo[1].targetMatchLoc = Location(1, 2); }, PuzzleRule::Coverage},
        {"a picture cell without a piece", [](DataPuzzleLevel& l, Pictures&) { l.PiecesInfo.pop_back(); }, PuzzleRule::Coverage},
        {"the picture hangs off the board", [](DataPuzzleLevel& l, Pictures&) { l.MaskOffsetX = 200; }, PuzzleRule::Corners},
        {"the picture lies above the board", [](DataPuzzleLevel& l, Pictures&) { l.BoardOffsetY = -100; }, PuzzleRule::Corners},
    };
    for (const Case& c : cases) {
        DataPuzzleLevel level = TwoCellPuzzle();
        Pictures pics;
        c.breakIt(level, pics);
        const PuzzleCheck check = ValidatePuzzle(level, 7, pics.View());
        EXPECT_FALSE(check.Ok()) << c.what;
        // Only the wanted rule is asked for, since one change can break several. With walls
        // everywhere, for example, the pieces lie on walls as well.
        EXPECT_TRUE(check.Has(c.rule)) << c.what << ": wanted [" << PuzzleRuleName(c.rule) << "], got " << Rules(check);
    }
}

TEST(PuzzleValidator, APieceInTwoPartsOrOverEmptyPictureIsOnlyAWarning) {
    struct Case {
        const char* what;
        std::function<void(DataPuzzleLevel&, Pictures&)> change;
        PuzzleRule rule;
    };
    // Both changes must leave every other rule intact, or a fault would hide the warning. The hole
    // from pixel 96 to 288 is 1 x 96 to 3 x 96, exactly the two by two cells of piece 0, and it is
    // made in the finished picture while the shown one stays whole.
    const Case cases[] = {
        {"a piece in two parts",
         [](DataPuzzleLevel& l, Pictures&) {
             // Two 2x2 pieces side by side become one 2x4 and one piece shaped like two bars.
             l.PiecesInfo[0].pieceShape = {{1, 0, 0, 1}, {1, 0, 0, 1}};
             // Piece 0 now holds columns 1 and 4 of rows 1 and 2, and piece 1 fills columns 2 and
             // 3 between them. The same eight cells are still covered once, so coverage stays
             // intact.
             l.PiecesInfo[1].pieceShape = {{1, 1}, {1, 1}};
             l.PiecesInfo[1].targetMatchLoc = Location(1, 2);
         },
         PuzzleRule::Connected},
        {"a piece over a transparent part of the picture",
         // Texture pixels 0-96 wide/high are board cell (0, 0)... rows 1-2, columns 1-2 are piece 0.
         [](DataPuzzleLevel&, Pictures& p) { p.finished = CodedPicture(960, 960, {96, 96, 288, 288}); },
         PuzzleRule::Visible},
    };
    for (const Case& c : cases) {
        DataPuzzleLevel level = TwoCellPuzzle();
        Pictures pics;
        c.change(level, pics);
        const PuzzleCheck check = ValidatePuzzle(level, 7, pics.View());
        EXPECT_TRUE(check.Ok()) << c.what << ": " << Rules(check);
        ASSERT_TRUE(check.Has(c.rule)) << c.what << ": " << Rules(check);
        // Ok() has already ruled out faults, and this loop checks the flag of each issue, so that
        // a rule outside the wanted one cannot slip in as a fault.
        for (const auto& i : check.issues) EXPECT_TRUE(i.warning) << c.what << ": " << i.text;
    }
}

TEST(PuzzleValidator, TheLogNamesTheFileAndTheRule) {
    DataPuzzleLevel level = TwoCellPuzzle();
    // Cell (0, 1) is a wall, so the piece's first cell already breaks the rule.
    level.PiecesInfo[0].targetMatchLoc = Location(0, 1);
    Pictures pics;
    // The capture has to exist before Log runs, as it can only hold lines written during its
    // lifetime.
    engine::LogCapture log;
    ValidatePuzzle(level, 7, pics.View()).Log("Config/PuzzleLevels/P_level7");
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Config/PuzzleLevels/P_level7 [piece on wall]"));
}
