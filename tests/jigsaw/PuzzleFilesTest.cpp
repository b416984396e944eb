// Puzzle files: writing reports only a real write, reading refuses what is not a puzzle, the
// authoring capture, and every shipped puzzle: made by the cutter, valid and solvable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "JigsawFixtures.h"
#include "jigsaw/CSVOperator.h"
#include "jigsaw/PuzzleCutter.h"
#include "jigsaw/PuzzleLevelConfig.h"
#include "jigsaw/PuzzlesTool.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Texture.h"
#include "services/RecordJson.h"

namespace fs = std::filesystem;

namespace {

// Exercises saving, capturing, loading and cutting puzzles on real files. Tests that write do so
// in a TempDir folder, which is emptied on entry, carries the process id and is removed by the
// test's last line. The shipped-puzzle tests take file ids from the level table or the cut list,
// load each level by its id, and hold it against the config folder, its own target cells or a
// fresh cut. Configs and the cut list are looked up in the source tree but pictures in the build
// tree, so the textures must be in place there first.
fs::path TempDir(const std::string& name) {
    fs::path d = fs::temp_directory_path() / ("nf_puzzles_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path SourceAssets() { return fs::path(NF_SOURCE_DIR) / "assets"; }
fs::path Textures() { return fs::path(NF_BINARY_DIR) / "assets" / "Texture"; }

// The shipped level table as the game reads it.
std::vector<DataJigaswLevelIDIndex> ShippedTable() {
    // A missing or unreadable table comes back as an empty vector. Callers that loop over it must
    // therefore check its size first, or they would pass without having looked at a single level.
    auto text = engine::Resources::LoadText(CSVOperator::kResourcePath);
    if (!text) return {};
    return CSVOperator::Parse(*text, CSVOperator::kResourcePath).value_or(std::vector<DataJigaswLevelIDIndex>{});
}

}  // namespace

TEST(PuzzleFiles, SaveIsTrueOnlyWhenTheFileIsWritten) {
    const fs::path dir = TempDir("save");
    DataPuzzleLevel level = jigsaw_test::TwoCellPuzzle(7);
    // A new path.
    EXPECT_TRUE(PuzzleLevelConfig::Save(level, dir));
    std::string why;
    auto back = record_json::FromText<record_json::Form::A, DataPuzzleLevel>(Slurp(dir / "P_level7.json"), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, level);
    // An existing file is replaced.
    level.PiecesInfo.pop_back();
    // The level now has one piece fewer, so the piece count read back tells the new content from
    // the old.
    EXPECT_TRUE(PuzzleLevelConfig::Save(level, dir));
    back = record_json::FromText<record_json::Form::A, DataPuzzleLevel>(Slurp(dir / "P_level7.json"), why);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PiecesInfo.size(), level.PiecesInfo.size());
    // A new path that cannot be written: its folder is a file.
    std::ofstream(dir / "blocker") << "x";
    {
        engine::LogCapture log;
        // A regular file stands where the folder should be, so no folder or file can be made below
        // it. This fails whatever rights the test runs with, which a read-only folder would not do
        // for root.
        EXPECT_FALSE(PuzzleLevelConfig::Save(level, dir / "blocker"));
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "P_level7.json"));
    }
    EXPECT_FALSE(fs::exists(dir / "blocker" / "P_level7.json"));
    fs::remove_all(dir);
}

TEST(PuzzleFiles, TheCaptureMakesOnePiecePerMarkInADrawnOrder) {
    DataPuzzleLevel level = DataPuzzleLevel::New(10);
    // The marks 0, 1 and 4 leave a gap, so an id taken from the position in the list would be
    // noticed. Mark 0 lists its cells out of order. Mark 4 has its top cell at (7, 1) while (8, 0)
    // lies further left: the target must be (7, 1) and the shape {{0, 1}, {1, 1}}.
    const std::map<int, std::vector<Location>> marked = {
        {0, {{2, 3}, {1, 3}, {1, 4}}}, {1, {{5, 5}}}, {4, {{7, 1}, {8, 0}, {8, 1}}}};
    std::mt19937_64 random(3);
    PuzzleLevelConfig::RecordPiecesInfo(level, marked, random);
    ASSERT_EQ(level.PiecesInfo.size(), 3u);
    std::set<int> ids;
    for (size_t k = 0; k < level.PiecesInfo.size(); ++k) {
        const auto& p = level.PiecesInfo[k];
        ids.insert(p.id);
        // The id is the mark, while the type is the position after the draw. The order itself
        // depends on the generator, so only this numbering is checked.
        EXPECT_EQ(p.type, static_cast<int>(k));
        auto cells = marked.at(p.id);
        std::sort(cells.begin(), cells.end());
        EXPECT_EQ(p.targetMatchLoc, cells.front()) << p.id;
        // Laying the shape back at its target must give exactly the marked cells, which ties the
        // shape and the target to each other.
        auto laid = puzzle::CellsAt(p.pieceShape, p.targetMatchLoc);
        std::sort(laid.begin(), laid.end());
        EXPECT_EQ(laid, cells) << p.id;
    }
    // Three pieces giving three different ids means no mark was used twice or dropped.
    EXPECT_EQ(ids, (std::set<int>{0, 1, 4}));
}

TEST(PuzzleFiles, ReadingRefusesWhatIsNotAPlayablePuzzle) {
    engine::LogCapture log;
    EXPECT_FALSE(PuzzleLevelConfig::LoadChecked(99999));
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Config/PuzzleLevels/P_level99999"));
}

TEST(ShippedPuzzles, TheTableListsEveryPuzzleFileInOrderWithItsUnlockScore) {
    const auto table = ShippedTable();
    ASSERT_GE(table.size(), 30u);
    auto fromFolder = CSVOperator::TableOfFolder(SourceAssets() / "Config" / "PuzzleLevels");
    // The table is built again from the source folder and compared row by row, so a changed order
    // counts as stale too.
    ASSERT_TRUE(fromFolder);
    EXPECT_EQ(table, *fromFolder) << "the table is stale: run ninefold-puzzles table";
}

TEST(ShippedPuzzles, EveryPuzzlePassesTheValidatorAndIsSolvedByItsTargets) {
    const auto table = ShippedTable();
    ASSERT_GE(table.size(), 30u);
    for (const auto& row : table) {
        SCOPED_TRACE("level " + std::to_string(row.levelId) + ", file " + std::to_string(row.fileId));
        // A new capture for each level keeps one level's log lines from being blamed on the next.
        engine::LogCapture log;
        auto level = PuzzleLevelConfig::LoadChecked(row.fileId);
        ASSERT_TRUE(level);
        // Loading may succeed and still log a warning, so the lines are checked as well as the
        // result.
        for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
        // Each piece laid at its target: the board ends with every picture cell covered once.
        std::vector<std::vector<int>> board = level->BoardInfo;
        // In the copied board 0 is a picture cell still open, 1 a wall and 2 a cell already
        // covered. A piece cell must find 0, which catches both walls and overlaps, and a 0 left
        // at the end is a gap.
        for (const auto& piece : level->PiecesInfo)
            for (Location c : puzzle::CellsAt(piece.pieceShape, piece.targetMatchLoc)) {
                // This has to be an ASSERT, because the next lines index the board with these
                // values.
                ASSERT_TRUE(c.rowIndex >= 0 && c.rowIndex < 10 && c.cloumnIndex >= 0 && c.cloumnIndex < 10);
                EXPECT_EQ(board[c.rowIndex][c.cloumnIndex], 0) << "piece " << piece.id;
                board[c.rowIndex][c.cloumnIndex] = 2;
            }
        for (const auto& r : board)
            for (int v : r) EXPECT_NE(v, 0);
    }
}

TEST(ShippedPuzzles, EveryPuzzleIsWhatTheCutterMakesFromItsPictureAndSeed) {
    std::ifstream list(fs::path(NF_SOURCE_DIR) / "tools" / "puzzles" / "cuts.txt");
    ASSERT_TRUE(list);
    std::string line;
    std::set<int> listed;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        PuzzleCutOptions options;
        // Each line holds file id, seed and piece count in this order, and text after the third
        // number is ignored.
        ASSERT_TRUE(in >> options.fileId >> options.seed >> options.pieces) << line;
        SCOPED_TRACE(line);
        listed.insert(options.fileId);
        auto picture = engine::Texture::LoadPng((Textures() / ("jigsaw_img_c" + std::to_string(options.fileId) + ".png")).string(), "p");
        ASSERT_TRUE(picture);
        std::string why;
        auto cut = PuzzleCutter::Cut(*picture, options, why);
        ASSERT_TRUE(cut) << why;
        auto shipped = PuzzleLevelConfig::LoadPuzzleLevelData(options.fileId);
        ASSERT_TRUE(shipped);
        EXPECT_EQ(*cut, *shipped) << "cut it again: ninefold-puzzles cut (docs/jigsaw.md)";
    }
    std::set<int> tabled;
    for (const auto& row : ShippedTable()) tabled.insert(row.fileId);
    // Equality works both ways: a cut without a table row fails, and so does a table row without a
    // cut.
    EXPECT_EQ(listed, tabled);
}

TEST(PuzzleTool, CutIsRepeatableAndWritesOnlyWhatTheValidatorTakes) {
    const fs::path dir = TempDir("tool");
    const std::string picture = (Textures() / "jigsaw_img_c9.png").string();
    // Runs the tool in this process. Both streams are joined into outText, replacing what it held,
    // so a message is found whichever stream it went to.
    auto run = [](std::vector<std::string> args, std::string* outText = nullptr) {
        std::ostringstream out, err;
        const int code = PuzzlesTool::Run(args, out, err);
        if (outText) *outText = out.str() + err.str();
        return code;
    };
    ASSERT_EQ(run({"cut", picture, "--level", "9", "--seed", "5", "--out", (dir / "a").string()}), PuzzlesTool::kExitOk);
    ASSERT_EQ(run({"cut", picture, "--level", "9", "--seed", "5", "--out", (dir / "b").string()}), PuzzlesTool::kExitOk);
    ASSERT_EQ(run({"cut", picture, "--level", "9", "--seed", "6", "--pieces", "12", "--out", (dir / "c").string()}), PuzzlesTool::kExitOk);
    const std::string a = Slurp(dir / "a" / "P_level9.json"), b = Slurp(dir / "b" / "P_level9.json"), c = Slurp(dir / "c" / "P_level9.json");
    // Slurp returns an empty string for a file that cannot be opened, so without this check two
    // missing files would count as equal cuts.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    std::string why;
    auto twelve = record_json::FromText<record_json::Form::A, DataPuzzleLevel>(c, why);
    ASSERT_TRUE(twelve);
    EXPECT_EQ(twelve->PiecesInfo.size(), 12u);

    // A picture with nothing opaque makes no puzzle; a picture the validator cannot find (no
    // silhouette for level 777) is refused before anything is written.
    auto clear = std::make_shared<engine::Texture>("clear", 960, 960);
    std::string text;
    auto none = PuzzleCutter::Cut(*clear, {1, 1, 0}, why);
    EXPECT_FALSE(none);
    EXPECT_EQ(run({"cut", picture, "--level", "777", "--seed", "5", "--out", (dir / "d").string()}, &text), PuzzlesTool::kExitFaults);
    EXPECT_NE(text.find("[picture]"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(dir / "d" / "P_level777.json"));
    EXPECT_EQ(run({"cut", picture, "--seed", "5"}), PuzzlesTool::kExitUsage);
    // One piece more than the 15 a puzzle may have is refused as a usage error, not as a fault of
    // the puzzle.
    EXPECT_EQ(run({"cut", picture, "--level", "9", "--seed", "5", "--pieces", "16"}), PuzzlesTool::kExitUsage);

    // check: the shipped files pass, a broken one is refused.
    std::ofstream(dir / "P_level9.json") << "{\"LevelId\": 3}";
    EXPECT_EQ(run({"check", (dir / "a" / "P_level9.json").string()}), PuzzlesTool::kExitOk);
    // The file name says level 9 and the content says 3, so the level id rule must be among the
    // faults printed.
    EXPECT_EQ(run({"check", (dir / "P_level9.json").string()}, &text), PuzzlesTool::kExitFaults);
    EXPECT_NE(text.find("[level id]"), std::string::npos) << text;
    fs::remove_all(dir);
}
