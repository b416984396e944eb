// Reading level texts: what a good text yields and every text the reader must refuse.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "levels/LevelConfigOperator.h"
#include "tests/levels/LevelFixtures.h"

namespace {

// Level texts are fed to the reader in three ways: from a table of good and broken cases, from
// files loaded by resource path, and from random noise. A good text must replace the record it is
// given, while a broken one must leave it untouched and list its faults by line. The loading tests
// build on that rule, since a rejected level has to give way to level 1 of its set without leaking
// any of its pieces. The shipped level texts are put through the same reader.
const std::string kEmptyRow = "000000000\n";

// The worked example below calls this while static objects are being initialised, so kEmptyRow has
// to stay defined above it.
std::string Rows(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += kEmptyRow;
    return s;
}

// The worked example: a filled bar in the middle of row 4 carrying two items.
const std::string kWorkedExample = "[MapData]\n" + Rows(3) + "001111100\n" + Rows(5) +
                                   "[ContainersData]\nContainer:2\nContainer:12\n"
                                   "[CollectItemLocation]\n(4,3)\n(4,7)\n";

// The cases are filled in by position, so the order of the fields matters. Good cases stop after
// the collect cells, which leaves faultLine at 0, and that 0 is what marks a text as good.
struct ReadCase {
    const char* name;
    std::string text;
    // Good texts: the map rows that are not all zero, the pieces and the collect cells.
    std::vector<std::pair<int, std::string>> rows;
    // Style ids in the order of their keys, which count up from 0.
    std::vector<int> pieces;
    // Rows and columns are 1-based, as they stand in the text.
    std::vector<Location> collect;
    // Rejected texts: the line of the first fault and a fragment of its message.
    int faultLine = 0;
    const char* fault = "";
};

std::vector<ReadCase> Cases() {
    return {
        {"worked example", kWorkedExample, {{3, "001111100"}}, {2, 12}, {{4, 3}, {4, 7}}},
        {"headers found by containment",
         "-- MapData of level 7 --\n111111111\nsee ContainersData below\nContainer:43\n"
         "the CollectItemLocation part\n(9,9)\n",
         {{0, "111111111"}},
         {43},
         {{9, 9}}},
        {"short rows and fewer rows leave cells empty", "[MapData]\n12\n\n3\n[ContainersData]\n",
         {{0, "120000000"}, {1, "300000000"}}, {}, {}},
        {"empty pieces section, no collect section", "[MapData]\n000000001\n[ContainersData]\n",
         {{0, "000000001"}}, {}, {}},
        {"carriage returns, blanks and an unterminated last line",
         "  [MapData]  \r\n\r\n 010000000 \r\n[ContainersData]\r\n   Container:7  \r\nContainer: 5",
         {{0, "010000000"}}, {7, 5}, {}},
        {"text before the first header is ignored", "level by Ana\n12345\n[MapData]\n2\n",
         {{0, "200000000"}}, {}, {}},
        {"piece keys run on, collect keys restart",
         "[ContainersData]\nContainer:1\nContainer:2\n[MapData]\n9\n[ContainersData]\nContainer:3\n"
         "[CollectItemLocation]\n(1,1)\n",
         {{0, "900000000"}}, {1, 2, 3}, {{1, 1}}},
        {"exactly twenty lines", "[MapData]\n" + Rows(9) + "[ContainersData]\n" + std::string(9, '\n'),
         {}, {}, {}},

        {"twenty-one lines", "[MapData]\n" + Rows(9) + "[ContainersData]\n" + std::string(10, '\n'),
         {}, {}, {}, 21, "at most 20"},
        {"map row of ten digits", "[MapData]\n0000000000\n", {}, {}, {}, 2, "at most nine digits"},
        {"ten map rows", "[MapData]\n" + Rows(9) + "000000000\n", {}, {}, {}, 11, "nine rows"},
        {"letter in a map row", "[MapData]\n00x000000\n", {}, {}, {}, 2, "'x' at column 3"},
        {"minus sign in a map row", "[MapData]\n-10000000\n", {}, {}, {}, 2, "'-' at column 1"},
        {"piece id 0", "[ContainersData]\nContainer:0\n", {}, {}, {}, 2, "not a style id from 1 to 43"},
        {"piece id 44", "[ContainersData]\nContainer:1\nContainer:44\n", {}, {}, {}, 3, "\"44\" is not a style id"},
        {"piece id that is a word", "[ContainersData]\nContainer:ten\n", {}, {}, {}, 2, "not a style id"},
        {"bare piece id without prefix", "[ContainersData]\n12\n", {}, {}, {}, 2, "no style id after"},
        {"piece id with trailing text", "[ContainersData]\nContainer:12a\n", {}, {}, {}, 2, "not a style id"},
        {"collect row 0", "[CollectItemLocation]\n(0,5)\n", {}, {}, {}, 2, "outside rows and columns 1 to 9"},
        {"collect column 10", "[CollectItemLocation]\n(3,10)\n", {}, {}, {}, 2, "outside"},
        {"collect with three numbers", "[CollectItemLocation]\n(3,4,5)\n", {}, {}, {}, 2, "(row,column)"},
        {"collect without comma", "[CollectItemLocation]\n(34)\n", {}, {}, {}, 2, "(row,column)"},
        {"collect with a word", "[CollectItemLocation]\n(a,4)\n", {}, {}, {}, 2, "(row,column)"},
    };
}

}  // namespace

TEST(LevelTextReader, ReadsGoodTextsAndRejectsBrokenOnes) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        DataLevelInfo level;
        // This entry serves both outcomes. A rejected text must leave it in place, and a good one
        // must remove it, or the check below that keys run from 0 would meet key 99.
        level.containerInfos.Add(99, DataContainerInfo(1));  // must survive a rejection
        std::vector<LevelTextError> errors;
        const bool ok = LevelConfigOperator::ReadLevelText(c.text, level, errors);
        if (c.faultLine != 0) {
            EXPECT_FALSE(ok);
            ASSERT_FALSE(errors.empty());
            // A text can have several faults; the table names the first, so errors must come in
            // line order.
            EXPECT_EQ(errors.front().line, c.faultLine);
            EXPECT_NE(errors.front().message.find(c.fault), std::string::npos) << errors.front().message;
            EXPECT_TRUE(level.containerInfos.Contains(99)) << "a rejected text must not change the record";
            continue;
        }
        ASSERT_TRUE(ok) << (errors.empty() ? "" : errors.front().message);
        EXPECT_TRUE(errors.empty());
        // There are nine rows even when the text has fewer. This is an ASSERT because the loop
        // below indexes them.
        ASSERT_EQ(level.dataMap.mapInfo.size(), 9u);
        for (int r = 0; r < 9; ++r) {
            std::string row;
            // The row is turned back into digits so that a mismatch prints in the same form as the
            // level text.
            for (int v : level.dataMap.mapInfo[r]) row += static_cast<char>('0' + v);
            std::string want = "000000000";
            // Rows that the case does not list must be all zero, so a misplaced row fails twice:
            // where it landed and where it is missing.
            for (const auto& [wr, text] : c.rows)
                if (wr == r) want = text;
            EXPECT_EQ(row, want) << "row " << r;
        }
        std::vector<int> pieces;
        int expectKey = 0;
        for (const auto& [key, piece] : level.containerInfos) {
            EXPECT_EQ(key, expectKey++);
            // The text form has no field for this location, so it must keep the value (0,0).
            EXPECT_EQ(piece.idealMatchLocation, Location(0, 0));
            pieces.push_back(piece.styleId);
        }
        EXPECT_EQ(pieces, c.pieces);
        std::vector<Location> collect;
        // Collect cells are numbered separately from the pieces, so the expected key starts again
        // at 0.
        expectKey = 0;
        for (const auto& [key, loc] : level.dataMap.collectLocInfos) {
            EXPECT_EQ(key, expectKey++);
            collect.push_back(loc);
        }
        EXPECT_EQ(collect, c.collect);
    }
}

TEST(LevelTextReader, ReportsEveryFaultWithItsLine) {
    const std::string text = "[MapData]\n00000000a\n0000000000\n[ContainersData]\nContainer:50\nContainer:3\n"
                             "[CollectItemLocation]\n(0,0)\n";
    DataLevelInfo level;
    std::vector<LevelTextError> errors;
    EXPECT_FALSE(LevelConfigOperator::ReadLevelText(text, level, errors));
    std::vector<int> lines;
    for (const auto& e : errors) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 5, 8}));
}

TEST(LevelTextReader, TextToStringArrayKeepsTwentyLines) {
    auto lines = LevelConfigOperator::TextToStringArray("a\nb\n\nc");
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[1], "b");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "c");
    EXPECT_EQ(lines[4], "");
    auto many = LevelConfigOperator::TextToStringArray(std::string(30, 'x') + "\n" + std::string(25, '\n') + "last\n");
    EXPECT_EQ(many[0], std::string(30, 'x'));
    EXPECT_EQ(many[19], "");
}

// Loading by resource path: a missing or broken level falls back to level 1 of its set.
class LevelLoading : public ScratchResources {
protected:
    // The level number is appended directly to this prefix, so index 2 reads Level2.
    const std::string set = "Config/TestLevels/Level";
    // Loading goes through the resources, so the folder given to the operator plays no part in
    // these tests.
    LevelConfigOperator op{"unused"};
    // The two levels differ in first piece, number of pieces and map row, so a test can tell which
    // one was loaded. The base set-up has to come first, because Write needs the scratch folder.
    void SetUp() override {
        ScratchResources::SetUp();
        Write("Config/TestLevels/Level1.txt", "[MapData]\n1\n[ContainersData]\nContainer:1\n");
        Write("Config/TestLevels/Level2.txt", "[MapData]\n22\n[ContainersData]\nContainer:2\nContainer:3\n");
    }
    // 0 is not a valid style id, so it can stand for a level without pieces.
    static int FirstPiece(const DataLevelInfo& level) {
        return level.containerInfos.empty() ? 0 : level.containerInfos.begin()->second.styleId;
    }
};

TEST_F(LevelLoading, ReadsTheNumberedResource) {
    engine::LogCapture log;
    auto level = op.LoadLevelText(set, 2);
    // The second cell tells the levels apart: Level1 has only one digit in its row, so a fallback
    // would give 0 here.
    EXPECT_EQ(level.dataMap.mapInfo[0][1], 2);
    EXPECT_EQ(level.containerInfos.size(), 2u);
    EXPECT_FALSE(log.ContainsAt(engine::LogLevel::Error, "levelpath"));
}

TEST_F(LevelLoading, MissingOrEmptyLevelFallsBackToLevelOne) {
    Write("Config/TestLevels/Level3.txt", "");
    // Index 7 has no file, 3 has an empty one, and 0 and -2 lie below the first level. All four
    // are treated as missing and logged with the number that was asked for, not the 1 that is
    // loaded instead.
    for (int index : {7, 3, 0, -2}) {
        SCOPED_TRACE(index);
        engine::LogCapture log;
        auto level = op.LoadLevelText(set, index);
        EXPECT_EQ(FirstPiece(level), 1);
        EXPECT_EQ(level.dataMap.mapInfo[0][0], 1);
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "levelpath:" + set + std::to_string(index) + " is null"));
    }
}

TEST_F(LevelLoading, BrokenLevelIsRejectedWithResourceAndLineAndLevelOneIsPlayed) {
    Write("Config/TestLevels/Level4.txt", "[MapData]\n0\n[ContainersData]\nContainer:3\nContainer:77\n");
    engine::LogCapture log;
    auto level = op.LoadLevelText(set, 4);
    EXPECT_EQ(FirstPiece(level), 1);
    EXPECT_EQ(level.containerInfos.size(), 1u) << "no piece of the broken level may reach the tray";
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Config/TestLevels/Level4 line 5"));
}

TEST_F(LevelLoading, WithoutAUsableLevelOneTheBoardIsEmpty) {
    // This overwrites the good level 1 from the set-up with a row of ten digits, so the fallback
    // for level 9 is itself rejected.
    Write("Config/TestLevels/Level1.txt", "[MapData]\n1111111111\n");
    engine::LogCapture log;
    auto level = op.LoadLevelText(set, 9);
    EXPECT_TRUE(level.containerInfos.empty());
    // The caller still gets a full board of zeros, so it can index the map without checking
    // whether loading worked.
    EXPECT_EQ(level.dataMap.mapInfo, DataMapInfo::EmptyMatrix());
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "Config/TestLevels/Level1 line 2"));

    engine::LogCapture none;
    // Here the level asked for is already level 1, so there is nothing further to fall back to;
    // the load must end with an empty level.
    auto missing = op.LoadLevelText("Config/NoSuchSet/Level", 1);
    EXPECT_TRUE(missing.containerInfos.empty());
    EXPECT_TRUE(none.ContainsAt(engine::LogLevel::Error, "levelpath:Config/NoSuchSet/Level1 is null"));
}

// Every level text the game ships must pass the reader.
TEST(ShippedLevels, AllReadWithoutFault) {
    int checked = 0;
    for (const char* folder :
         {"Config/CollectChallengeLevels", "Config/ClearChallengeLevels", "Config/ObstacleChallengeLevels"}) {
        auto names = engine::Resources::List(folder);
        // Without this check a folder that was renamed or left empty would pass, as its loop would
        // have nothing to read.
        EXPECT_FALSE(names.empty()) << folder;
        for (const auto& name : names) {
            SCOPED_TRACE(std::string(folder) + "/" + name);
            auto text = engine::Resources::LoadText(std::string(folder) + "/" + name);
            ASSERT_TRUE(text);
            DataLevelInfo level;
            std::vector<LevelTextError> errors;
            EXPECT_TRUE(LevelConfigOperator::ReadLevelText(*text, level, errors))
                << (errors.empty() ? "" : errors.front().message);
            // The reader itself accepts a level without pieces, so this demand on shipped levels
            // has to be made separately.
            EXPECT_FALSE(level.containerInfos.empty()) << "a shipped level deals at least one piece";
            ++checked;
        }
    }
    EXPECT_GE(checked, 3);
}

// Whatever a level text holds, reading it never fails hard and never yields a piece outside
// the catalogue, a clear count that is not a digit or a collect cell off the board.
TEST(LevelTextReader, NoTextGivesAnImpossibleLevel) {
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(20261223);
    // Drawing from the characters that the format uses lets noise come close to headers, pieces
    // and cells, and so get further into the reader than arbitrary bytes would.
    const std::string alphabet = "0123456789()[],:-+ \r\n\t\nMapDataContainersCollectItemLocation";
    // An ASSERT inside this lambda leaves only the lambda, which is why the loop below asks for a
    // fatal failure after each call.
    auto check = [](const std::string& text) {
        DataLevelInfo level;
        std::vector<LevelTextError> errors;
        if (!LevelConfigOperator::ReadLevelText(text, level, errors)) {
            ASSERT_FALSE(errors.empty());
            for (const auto& e : errors) ASSERT_TRUE(e.line >= 1 && e.line <= 21) << e.line;
            return;
        }
        ASSERT_EQ(level.dataMap.mapInfo.size(), 9u);
        for (const auto& row : level.dataMap.mapInfo) {
            ASSERT_EQ(row.size(), 9u);
            for (int v : row) ASSERT_TRUE(v >= 0 && v <= 9);
        }
        for (const auto& [key, piece] : level.containerInfos) ASSERT_TRUE(piece.styleId >= 1 && piece.styleId <= 43);
        for (const auto& [key, loc] : level.dataMap.collectLocInfos) {
            ASSERT_TRUE(loc.rowIndex >= 1 && loc.rowIndex <= 9);
            ASSERT_TRUE(loc.cloumnIndex >= 1 && loc.cloumnIndex <= 9);
        }
    };
    for (int round = 0; round < 3000; ++round) {
        // Half the texts are a good level with a few characters changed, half are noise.
        std::string text = kWorkedExample;
        if (round % 2 == 0) {
            for (int k = 0; k < 4; ++k)
                text[random() % text.size()] = alphabet[random() % alphabet.size()];
        } else {
            // Lengths run from 0 to 199, so the empty text is covered too.
            text.assign(random() % 200, ' ');
            // Of the noise rounds, those with remainder 1 use the alphabet and those with
            // remainder 3 use arbitrary byte values, including zero bytes.
            for (char& ch : text) ch = round % 4 == 1 ? alphabet[random() % alphabet.size()] : char(random() % 256);
        }
        SCOPED_TRACE(text);
        check(text);
        if (HasFatalFailure()) return;
    }
}
