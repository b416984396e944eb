// The jigsaw level table: reading it strictly (a bad line leaves the stored copy in charge), the
// unlock scores, and writing it from a puzzle folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "jigsaw/CSVOperator.h"
#include "platform/engine/Log.h"
#include "progress/DataJigsawLevel.h"

namespace fs = std::filesystem;

namespace {

// Checks how the jigsaw level table is read, applied to a player's record and written from a
// folder of puzzle files. A row holds the level, the id of its puzzle file and the score that
// unlocks it. The reading tests pass text straight to Parse, which yields either all rows or no
// table; the writing tests work in a temporary folder and compare the file byte for byte. This
// title line begins the expected output and most of the tables parsed here.
const std::string kHeader = "关卡索引,对应关卡Id,解锁分数,\r\n";

// Read in binary so that the "\r\n" line ends reach the comparison unchanged on every platform.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the parent folders as well, so a test can name a file in a subfolder directly. The default
// "{}" holds no puzzle, which is enough because the rows expected below follow from the file
// names.
void Touch(const fs::path& p, const std::string& text = "{}") {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class TableFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nf_table_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name; an old puzzle file
        // would add a row to the table.
        fs::remove_all(dir);
        fs::create_directories(dir / "PuzzleLevels");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST(LevelTable, GoodTablesReadInFileOrder) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<DataJigaswLevelIDIndex> rows;
    } cases[] = {
        {"as written", kHeader + "1,12,0,\r\n2,5,4000,\r\n", {{1, 12, 0}, {2, 5, 4000}}},
        {"line feeds only, no trailing comma, spaces", kHeader + "1, 12 ,0\n 2,5,4000\n", {{1, 12, 0}, {2, 5, 4000}}},
        {"empty lines are skipped", kHeader + "\r\n1,3,0,\r\n\r\n2,4,4000,\r\n\r\n", {{1, 3, 0}, {2, 4, 4000}}},
        {"titles only", kHeader, {}},
    };
    for (const auto& c : cases) {
        auto rows = CSVOperator::Parse(c.text, "test");
        // A table with titles only must pass here as well: it was read and has no rows, which is
        // not the same as being unreadable.
        ASSERT_TRUE(rows) << c.what;
        EXPECT_EQ(*rows, c.rows) << c.what;
    }
}

TEST(LevelTable, ABadLineMakesTheWholeTableUnreadable) {
    struct Case {
        const char* what;
        std::string line;
    } cases[] = {
        {"a short line", "2,5\r\n"},
        {"a lone number", "2\r\n"},
        {"a word for the file id", "2,five,4000,\r\n"},
        {"a number with a tail", "2,5x,4000,\r\n"},
        {"an empty unlock score", "2,5,,\r\n"},
        {"a level that is not its row number", "3,5,4000,\r\n"},
        {"a repeated level", "1,5,4000,\r\n"},
        {"a file id of 0", "2,0,4000,\r\n"},
        {"a negative unlock score", "2,5,-1,\r\n"},
        {"a fourth value", "2,5,4000,9,\r\n"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        const std::string text = kHeader + "1,12,0,\r\n" + c.line + "3,6,4000,\r\n";
        EXPECT_FALSE(CSVOperator::Parse(text, "Shipped.csv")) << c.what;
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Shipped.csv line 3")) << c.what;
    }
}

TEST(LevelTable, AnUnreadableTableLeavesThePlayersCopyAlone) {
    DataJigsawLevel record = DataJigsawLevel::Default();
    record.LevelFileIdIndexList = {{1, 12, 0}, {2, 5, 4000}};
    const auto before = record;
    // Three of the four rows are fine and the table is longer than the stored list, so a partial
    // update would show up in the comparison with the earlier copy.
    const auto table = CSVOperator::Parse(kHeader + "1,12,0,\r\n2,5\r\n3,6,4000,\r\n4,7,4000,\r\n", "test");
    EXPECT_FALSE(record.UpdateLevelIdIndex(table));
    EXPECT_EQ(record, before);
}

TEST(LevelTable, UnlockScoresGrowEverySixLevels) {
    // Level 1 is free. From level 2 on, the values fit 4000 + 2000 * ((level - 1) / 6) in whole
    // numbers: level 12 gives 11 / 6 = 1 and so 6000, level 13 gives 2 and so 8000. The pairs sit
    // on both sides of the steps at 7 and 13.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 4000}, {6, 4000}, {7, 6000}, {12, 6000}, {13, 8000}, {19, 10000}};
    for (auto [level, score] : cases) EXPECT_EQ(CSVOperator::ConfigUnLockScore(level), score) << level;
}

TEST_F(TableFolder, OnlyPuzzleFilesOfTheFolderItselfMakeRows) {
    const fs::path puzzles = dir / "PuzzleLevels";
    // Made out of order, and with ids that sort differently as text, where 12 comes before 3. The
    // rows must follow the numbers.
    for (int id : {40, 3, 12}) Touch(puzzles / ("P_level" + std::to_string(id) + ".json"));
    Touch(puzzles / "notes.json");
    Touch(puzzles / "P_levelx.json");
    Touch(puzzles / "P_level.json");
    Touch(puzzles / "P_level5.json.bak");
    Touch(puzzles / "drafts" / "P_level41.json");
    auto rows = CSVOperator::TableOfFolder(puzzles);
    ASSERT_TRUE(rows);
    // Levels are numbered 1, 2, 3 by position, whatever the ids, and the score depends on the
    // level and not on the id.
    const std::vector<DataJigaswLevelIDIndex> expected = {{1, 3, 0}, {2, 12, 4000}, {3, 40, 4000}};
    EXPECT_EQ(*rows, expected);
}

TEST_F(TableFolder, TwoFilesOfOneIdOrNoFolderWriteNothing) {
    const fs::path puzzles = dir / "PuzzleLevels", csv = dir / "JigsawLevelConfig.csv";
    Touch(puzzles / "P_level7.json");
    // A different file name but the same number once the leading zero is read, so one id would
    // stand for two puzzles.
    Touch(puzzles / "P_level07.json");
    {
        // Each attempt has its own capture, so a message from the first can't satisfy the check of
        // the second.
        engine::LogCapture log;
        EXPECT_FALSE(CSVOperator::CreateJigsawLevelCSVFile(puzzles, csv));
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "both are puzzle 7"));
    }
    {
        engine::LogCapture log;
        EXPECT_FALSE(CSVOperator::CreateJigsawLevelCSVFile(dir / "missing", csv));
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Less JigsawFiles"));
    }
    EXPECT_FALSE(fs::exists(csv));
}

TEST_F(TableFolder, TheWrittenTableReadsBackAndIsRewrittenWhole) {
    // The "out" folder does not exist yet; the writer has to create it.
    const fs::path puzzles = dir / "PuzzleLevels", csv = dir / "out" / "JigsawLevelConfig.csv";
    for (int id : {1, 2, 9}) Touch(puzzles / ("P_level" + std::to_string(id) + ".json"));
    ASSERT_TRUE(CSVOperator::CreateJigsawLevelCSVFile(puzzles, csv));
    const std::string first = Slurp(csv);
    EXPECT_EQ(first, kHeader + "1,1,0,\r\n2,2,4000,\r\n3,9,4000,\r\n");
    auto back = CSVOperator::Parse(first, "written");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 3u);
    // The title line has a fourth, empty cell, so writing again starts the file anew.
    fs::remove(puzzles / "P_level2.json");
    ASSERT_TRUE(CSVOperator::CreateJigsawLevelCSVFile(puzzles, csv));
    // With puzzle 2 gone, puzzle 9 moves up to level 2. Appending to the old file would have kept
    // the row of the deleted puzzle.
    EXPECT_EQ(Slurp(csv), kHeader + "1,1,0,\r\n2,9,4000,\r\n");
}

TEST_F(TableFolder, ATitleLineOfExactlyThreeCellsGetsOnlyTheNewRowsAppended) {
    const fs::path csv = dir / "JigsawLevelConfig.csv";
    Touch(csv, "a,b,c\r\n1,1,0,\r\n");
    // The first row is already in the file and must not appear twice; only the row for level 2 is
    // added, under the old title.
    ASSERT_TRUE(CSVOperator::SaveCSV(csv, {{1, 1, 0}, {2, 8, 4000}}));
    EXPECT_EQ(Slurp(csv), "a,b,c\r\n1,1,0,\r\n2,8,4000,\r\n");
    // Without rows there is nothing to save: the call reports failure and leaves no empty file
    // behind.
    EXPECT_FALSE(CSVOperator::SaveCSV(dir / "none.csv", {}));
    EXPECT_FALSE(fs::exists(dir / "none.csv"));
}
