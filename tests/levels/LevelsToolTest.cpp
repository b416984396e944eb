// The designers' command line: its report lines and exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"

#include "levels/LevelsTool.h"
#include "tests/levels/LevelFixtures.h"

// Drives the level tool in-process: arguments go in as they would after the program name, and the
// exit code and the text of the two streams are what the tests judge. The fixture writes three
// sample files (one sound, one with two faults, one empty), and the tests add files of their own
// to the same scratch folder. Run empties both streams before each call, so an assertion sees the
// latest run only, and a report needed after a further Run has to be copied first. The check and
// solve tables build level texts whose faults or outcomes can be worked out by hand, while the
// generate tests read the written files back from disk.
class LevelsToolRun : public ScratchResources {
protected:
    std::string good, bad, empty;
    void SetUp() override {
        ScratchResources::SetUp();
        // Two map rows are enough for a readable level. The item at (2,4) counts from one, so it
        // lies on the 1 in the second row, just right of the obstacle 2.
        Write("good.txt", "[MapData]\n000000000\n002100000\n[ContainersData]\nContainer:11\n"
                          "[CollectItemLocation]\n(2,4)\n");
        Write("bad.txt", "[MapData]\n0000000000\n[ContainersData]\nContainer:0\n");
        Write("empty.txt", "");
        good = Folder() + "good.txt";
        bad = Folder() + "bad.txt";
        empty = Folder() + "empty.txt";
    }
    int Run(std::vector<std::string> args) {
        // Sets the text back to empty but keeps the stream objects, because the tool writes to
        // whatever streams it is handed.
        out.str("");
        err.str("");
        return LevelsTool::Run(args, out, err);
    }
    std::ostringstream out, err;
};

TEST_F(LevelsToolRun, CheckPrintsEachFaultWithFileAndLine) {
    EXPECT_EQ(Run({"check", good}), LevelsTool::kExitOk);
    EXPECT_NE(out.str().find(good + ": ok, 1 pieces, 1 collect items"), std::string::npos) << out.str();

    // One run over five paths, of which only the first is sound. The later expectations hold only
    // if a faulty or unreadable path does not stop the run, since none.txt and the folder come
    // last.
    EXPECT_EQ(Run({"check", good, bad, empty, Folder() + "none.txt", Folder()}), LevelsTool::kExitFaults);
    const std::string report = out.str();
    EXPECT_NE(report.find(bad + ":2: "), std::string::npos) << report;
    EXPECT_NE(report.find(bad + ":4: "), std::string::npos) << report;
    EXPECT_NE(report.find(empty + ":1: "), std::string::npos) << report;
    EXPECT_NE(report.find(Folder() + "none.txt: cannot be read"), std::string::npos) << report;
    EXPECT_NE(report.find(Folder() + ": cannot be read"), std::string::npos) << "a folder is no level";
}

TEST_F(LevelsToolRun, ShowDrawsTheBoardAndThePieces) {
    EXPECT_EQ(Run({"show", good}), LevelsTool::kExitOk);
    const std::string shown = out.str();
    // Each cell is drawn as a separator and a character, and a star takes the separator's place in
    // front of a collect item. So "2*1" is the obstacle in column 3 followed by the item's cell in
    // column 4, not a mark on the obstacle.
    EXPECT_NE(shown.find(" 2  . . 2*1 . . . . ."), std::string::npos) << shown;
    EXPECT_NE(shown.find("1. style 11 (hard, 3x3)"), std::string::npos) << shown;
    // The piece's lower rows are expected with a six-space indent. The first row's indent is left
    // out of the match.
    EXPECT_NE(shown.find(".#.\n      ###\n      .#."), std::string::npos) << shown;
    EXPECT_EQ(Run({"show", bad}), LevelsTool::kExitFaults);
}

TEST_F(LevelsToolRun, WrongUseIsAUsageError) {
    EXPECT_EQ(Run({}), LevelsTool::kExitUsage);
    EXPECT_EQ(Run({"check"}), LevelsTool::kExitUsage);
    // Show takes a single file, unlike check, so a second path is refused even though the first
    // one is sound.
    EXPECT_EQ(Run({"show", good, bad}), LevelsTool::kExitUsage);
    EXPECT_EQ(Run({"frobnicate"}), LevelsTool::kExitUsage);
    // Run cleared err before the unknown command, so this usage text comes from that last call
    // alone.
    EXPECT_NE(err.str().find("usage: ninefold-levels"), std::string::npos);
}

// ---------------------------------------------------------------- stricter check

TEST_F(LevelsToolRun, CheckRefusesLevelsThatCannotBePlayedFairly) {
    const std::string empty9 = "000000000\n";
    auto board = [&](std::vector<std::string> rows) {
        std::string s = "[MapData]\n";
        for (size_t r = 0; r < 9; ++r) s += r < rows.size() ? rows[r] + "\n" : empty9;
        return s;
    };
    struct Case {
        const char* name;
        std::string text;
        int line;         // 0: accepted
        const char* why;
    };
    const std::string pieces = "[ContainersData]\nContainer:2\n";
    const Case cases[] = {
        {"CollectLevel1.txt", board({"011111000"}) + pieces + "[CollectItemLocation]\n(1,3)\n", 0, ""},
        {"CollectLevel2.txt", board({"011111000"}) + pieces + "[CollectItemLocation]\n(1,3)\n(1,1)\n", 15,
         "stands on an empty cell"},
        {"CollectLevel3.txt", board({"012111000"}) + pieces + "[CollectItemLocation]\n(1,2)\n(1,3)\n", 15,
         "stands on an obstacle"},
        {"CollectLevel4.txt", board({"011111000"}) + pieces + "[CollectItemLocation]\n(2,2)\n", 13,
         "no collect item stands on a filled cell"},
        {"CollectLevel5.txt", board({"011111000"}) + pieces, 1, "no collect item stands on a filled cell"},
        {"ClearLevel1.txt", board({"011111000"}) + "[ContainersData]\nContainer:2\nContainer:3\nContainer:4\nContainer:5\n",
         15, "at most three"},
        {"ClearLevel2.txt", board({"000000000", "111111111"}), 3, "row 2 is full"},
        {"ClearLevel3.txt", board({"100000000", "100000000", "100000000", "100000000", "100000000", "100000000",
                                   "100000000", "100000000", "100000000"}) + pieces,
         2, "column 1 is full"},
        {"ObstacleLevel1.txt", board({"000000000", "000000000", "000000000", "000111000", "000121000", "000111000"}) + pieces,
         5, "square at rows 4-6, columns 4-6 is full"},
        {"ObstacleLevel2.txt", board({"000222000"}) + pieces + "[CollectItemLocation]\n(1,4)\n", 13,
         "level has collect items"},
        {"ClearLevel4.txt", board({"000000000"}) + "[ContainersData]\n", 1, "deals no piece"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.text);
        const int code = Run({"check", Folder() + c.name});
        if (c.line == 0) {
            EXPECT_EQ(code, LevelsTool::kExitOk) << out.str();
            continue;
        }
        EXPECT_EQ(code, LevelsTool::kExitFaults);
        const std::string expected = Folder() + c.name + ":" + std::to_string(c.line) + ": ";
        const size_t at = out.str().find(expected);
        // Fatal on purpose: the search below starts at this position and means nothing without it.
        ASSERT_NE(at, std::string::npos) << out.str();
        // Searching from the reported line onwards keeps a reason printed for an earlier line from
        // satisfying the case.
        EXPECT_NE(out.str().find(c.why, at), std::string::npos) << out.str();
    }
}

// ---------------------------------------------------------------- generate

class LevelsToolGenerate : public LevelsToolRun {};

TEST_F(LevelsToolGenerate, SameSeedSameLevelsAndNothingOverwrittenUnlessAsked) {
    const std::string a = Folder() + "a", b = Folder() + "b";
    for (const char* set : {"obstacle", "collect", "clear"}) {
        SCOPED_TRACE(set);
        // First 3 and count 4 give levels 3 to 6, which is the range the loops below read and
        // whose neighbours 2 and 7 must not exist.
        ASSERT_EQ(Run({"generate", "--set", set, "--first", "3", "--count", "4", "--seed", "11", "--out", a}),
                  LevelsTool::kExitOk)
            << out.str() << err.str();
        // The second run needs its own folder. In the first one the files would already exist and
        // be skipped, so comparing them would prove nothing.
        ASSERT_EQ(Run({"generate", "--set", set, "--first", "3", "--count", "4", "--seed", "11", "--out", b}),
                  LevelsTool::kExitOk);
        const std::string prefix = std::string(set) == "obstacle" ? "ObstacleLevel"
                                   : std::string(set) == "collect" ? "CollectLevel"
                                                                   : "ClearLevel";
        std::vector<std::string> made;
        for (int id = 3; id <= 6; ++id) {
            std::ifstream fa(a + "/" + prefix + std::to_string(id) + ".txt"), fb(b + "/" + prefix + std::to_string(id) + ".txt");
            std::stringstream sa, sb;
            sa << fa.rdbuf();
            sb << fb.rdbuf();
            // A file that is missing reads as empty text in both folders and would pass the
            // comparison below, so emptiness is ruled out first.
            EXPECT_FALSE(sa.str().empty());
            EXPECT_EQ(sa.str(), sb.str()) << id;
            made.push_back(sa.str());
        }
        EXPECT_FALSE(std::filesystem::exists(a + "/" + prefix + "2.txt"));
        EXPECT_FALSE(std::filesystem::exists(a + "/" + prefix + "7.txt"));
        // They pass the check and the solver.
        std::vector<std::string> args{"solve"};
        // One solve call takes all four files, and its exit code is only good if none of them
        // fails.
        for (int id = 3; id <= 6; ++id) args.push_back(a + "/" + prefix + std::to_string(id) + ".txt");
        EXPECT_EQ(Run(args), LevelsTool::kExitOk) << out.str();

        // Another seed makes other levels.
        ASSERT_EQ(Run({"generate", "--set", set, "--first", "3", "--count", "1", "--seed", "12", "--out", b, "--force"}),
                  LevelsTool::kExitOk);
        std::ifstream other(b + "/" + prefix + "3.txt");
        std::stringstream so;
        so << other.rdbuf();
        EXPECT_NE(so.str(), made[0]);

        // An existing file is kept and the skip is said and logged.
        Write("a/" + prefix + "4.txt", "[MapData]\n1\n[ContainersData]\nContainer:1\n");
        // The capture has to exist before the run whose log line it is asked about.
        engine::LogCapture log;
        EXPECT_EQ(Run({"generate", "--set", set, "--first", "4", "--count", "1", "--seed", "11", "--out", a}),
                  LevelsTool::kExitOk);
        EXPECT_NE(out.str().find(prefix + "4.txt: exists, skipped"), std::string::npos) << out.str();
        EXPECT_TRUE(log.Contains(prefix + "4.txt exists; skipped"));
        std::ifstream kept(a + "/" + prefix + "4.txt");
        std::stringstream sk;
        sk << kept.rdbuf();
        EXPECT_EQ(sk.str(), "[MapData]\n1\n[ContainersData]\nContainer:1\n");
    }
}

TEST_F(LevelsToolGenerate, NumbersAreWholeAndClamped) {
    const std::string dir = Folder() + "n";
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* note;  // on err; empty: none expected
        int lastWritten;   // highest level number written, 0: none
    };
    // Malformed numbers end in a usage error with nothing written, while whole numbers out of
    // range are clamped, noted on err and still produce levels. For instance, first 400 with count
    // 99999 is cut to 400 levels, so the last one is 400 + 400 - 1 = 799.
    const Case cases[] = {
        {{"--first", "1", "--count", "2", "--seed", "5"}, LevelsTool::kExitOk, "", 2},
        {{"--first", "1", "--count", "2x", "--seed", "5"}, LevelsTool::kExitUsage, "\"2x\" is not a whole number", 0},
        {{"--first", "", "--count", "2", "--seed", "5"}, LevelsTool::kExitUsage, "are needed", 0},
        {{"--first", "1.5", "--count", "2", "--seed", "5"}, LevelsTool::kExitUsage, "not a whole number", 0},
        {{"--first", "1", "--count", "2", "--seed", "-3"}, LevelsTool::kExitOk, "using 0", 2},
        {{"--first", "0", "--count", "1", "--seed", "5"}, LevelsTool::kExitOk, "--first 0 is outside 1", 1},
        {{"--first", "1", "--count", "0", "--seed", "5"}, LevelsTool::kExitOk, "--count 0 is outside 1 to 400", 1},
        {{"--first", "400", "--count", "99999", "--seed", "5"}, LevelsTool::kExitOk, "using 400", 799},
        {{"--first", "1", "--count", "1", "--seed", "5", "--bogus"}, LevelsTool::kExitUsage, "unexpected", 0},
    };
    for (const auto& c : cases) {
        // Starting without the folder makes the highest number below belong to this case alone,
        // and keeps files of the previous case from being skipped as existing.
        std::filesystem::remove_all(dir);
        std::vector<std::string> args{"generate", "--set", "obstacle", "--out", dir};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(Run(args), c.code) << err.str();
        if (*c.note) EXPECT_NE(err.str().find(c.note), std::string::npos) << err.str();
        else EXPECT_EQ(err.str(), "");
        int highest = 0;
        // A refused call may leave no folder at all, which counts as 0. The number is what follows
        // the 13 characters of "ObstacleLevel" in the file's stem.
        if (std::filesystem::exists(dir))
            for (const auto& e : std::filesystem::directory_iterator(dir))
                highest = std::max(highest, std::stoi(e.path().stem().string().substr(13)));
        EXPECT_EQ(highest, c.lastWritten);
    }
}

// ---------------------------------------------------------------- solve

TEST_F(LevelsToolRun, SolvePrintsAWinningSequenceOrNotWinnable) {
    struct Case {
        const char* name;
        std::string text;
        int code;
        const char* expect;
    };
    const std::string rows = "000000000\n000000000\n000000000\n";
    // Targets and positions follow from the boards. In CollectLevel1 row 4 lacks columns 1, 2, 8
    // and 9, so one domino goes at each end and both items clear. In ClearLevel2 16 cells are
    // filled and the block makes 17, but it completes one row at most, worth 9. Printed positions
    // count from zero, so (4, 4) is the gap in row 5, column 5, whereas item locations in the
    // files count from one.
    const Case cases[] = {
        // The row needs both dominoes; the spare L is not needed.
        {"CollectLevel1.txt",
         "[MapData]\n" + rows + "001111100\n" + rows + "000000000\n000000000\n[ContainersData]\nContainer:2\n"
         "Container:2\nContainer:15\n[CollectItemLocation]\n(4,3)\n(4,7)\n",
         LevelsTool::kExitOk, "winnable, target 2: piece 0 (style 2) at "},
        // The only item sits where no dealt piece can ever clear it.
        {"CollectLevel2.txt",
         "[MapData]\n" + rows + "001111100\n" + rows + "000000000\n000000000\n[ContainersData]\nContainer:1\n"
         "[CollectItemLocation]\n(4,3)\n",
         LevelsTool::kExitFaults, "not winnable, target 1"},
        // A row and a column cleared together count 18 against 8 + 9 - 1 filled cells + 1 block.
        {"ClearLevel1.txt",
         "[MapData]\n000010000\n000010000\n000010000\n000010000\n111101111\n000010000\n000010000\n000010000\n"
         "000010000\n[ContainersData]\nContainer:1\n",
         LevelsTool::kExitOk, "winnable, target 16: piece 0 (style 1) at (4, 4)"},
        // Two rows cannot be cleared by one single block.
        {"ClearLevel2.txt", "[MapData]\n111101111\n111110111\n[ContainersData]\nContainer:1\n", LevelsTool::kExitFaults,
         "not winnable, target 16"},
        {"ObstacleLevel1.txt", "[MapData]\n222202222\n[ContainersData]\nContainer:1\nContainer:1\n", LevelsTool::kExitOk,
         "first tray placeable: piece 0 (style 1) at "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.text);
        EXPECT_EQ(Run({"solve", Folder() + c.name}), c.code) << out.str();
        // The expected text is only the start of the file's line. Where several placements would
        // do, it stops before the position, so the solver is free to choose among them.
        EXPECT_NE(out.str().find(Folder() + c.name + ": " + c.expect), std::string::npos) << out.str();
    }
    // Unreadable files are counted, not solved.
    EXPECT_EQ(Run({"solve", bad, Folder() + "CollectLevel1.txt"}), LevelsTool::kExitFaults);
    EXPECT_NE(out.str().find("2 files: 1 winnable, 0 not winnable"), std::string::npos) << out.str();
}
