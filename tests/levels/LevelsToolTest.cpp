// The designers' command line: its report lines and exit codes.
#include <gtest/gtest.h>

#include <sstream>

#include "levels/LevelsTool.h"
#include "tests/levels/LevelFixtures.h"

class LevelsToolRun : public ScratchResources {
protected:
    std::string good, bad, empty;
    void SetUp() override {
        ScratchResources::SetUp();
        Write("good.txt", "[MapData]\n000000000\n002000000\n[ContainersData]\nContainer:11\n"
                          "[CollectItemLocation]\n(2,3)\n");
        Write("bad.txt", "[MapData]\n0000000000\n[ContainersData]\nContainer:0\n");
        Write("empty.txt", "");
        good = Folder() + "good.txt";
        bad = Folder() + "bad.txt";
        empty = Folder() + "empty.txt";
    }
    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return LevelsTool::Run(args, out, err);
    }
    std::ostringstream out, err;
};

TEST_F(LevelsToolRun, CheckPrintsEachFaultWithFileAndLine) {
    EXPECT_EQ(Run({"check", good}), LevelsTool::kExitOk);
    EXPECT_NE(out.str().find(good + ": ok, 1 pieces, 1 collect items"), std::string::npos) << out.str();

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
    EXPECT_NE(shown.find(" 2  . .*2 . . . . . ."), std::string::npos) << shown;
    EXPECT_NE(shown.find("1. style 11 (hard, 3x3)"), std::string::npos) << shown;
    EXPECT_NE(shown.find(".#.\n      ###\n      .#."), std::string::npos) << shown;
    EXPECT_EQ(Run({"show", bad}), LevelsTool::kExitFaults);
}

TEST_F(LevelsToolRun, WrongUseIsAUsageError) {
    EXPECT_EQ(Run({}), LevelsTool::kExitUsage);
    EXPECT_EQ(Run({"check"}), LevelsTool::kExitUsage);
    EXPECT_EQ(Run({"show", good, bad}), LevelsTool::kExitUsage);
    EXPECT_EQ(Run({"frobnicate"}), LevelsTool::kExitUsage);
    EXPECT_NE(err.str().find("usage: ninefold-levels"), std::string::npos);
}
