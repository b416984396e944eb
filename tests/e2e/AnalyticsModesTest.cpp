// The analytics of a daily challenge win, a jigsaw solve and the guide, as the game executable
// leaves them when driven through its screens by an input script: both services' files are
// compared with the events those moments must send. The player has agreed to analytics (so the
// run writes at once) and is new (so the first-game events come with the first round).
#include <gtest/gtest.h>

#include "GameProcess.h"
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BoardComponents.h"
#include "levels/LevelConfigOperator.h"
#include "levels/LevelSolver.h"
#include "platform/engine/App.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

constexpr const char* kAgreed = R"("GDPRConfirm":"{\"firstShow\":false,\"agree\":true}","Prefs_AgeGate_Age":30)";
// A player who has been through the guide before (the daily and jigsaw runs go straight home).
const std::string kReturning = std::string("{") + kAgreed + R"(,"GuidenceInfo":"{\"greenHands\":false}"})";
const std::string kFirstStart = std::string("{") + kAgreed + "}";

// The reminders' start-up on a machine without a notification service (game analytics only).
const Strings kStartUp = {"design Notification:NtfOn", "design Notification:InitFailed"};

std::string Tap(const std::string& name) { return "press @" + name + "\nrelease @" + name + "\n"; }

class AnalyticsModesTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "analytics-modes-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir, ec);
    }

    // One run on its own fresh store holding `prefs`; the output.
    std::string Play(const std::string& name, const std::string& prefs, const std::string& script) {
        const fs::path data = dir / name;
        fs::create_directories(data);
        std::ofstream(data / "prefs.json") << prefs;
        std::ofstream(dir / (name + ".txt")) << script;
        const fs::path log = dir / (name + ".log");
        const std::string cmd = "cd '" + dir.string() +
                                "' && SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus '" NF_BINARY_DIR
                                "/ninefold' --headless --seed 5 --data-dir '" + data.string() + "' --script '" +
                                (dir / (name + ".txt")).string() + "' > '" + log.string() + "' 2>&1";
        const e2e::GameRun run = e2e::RunLogged(cmd, log);
        EXPECT_EQ(run.rc, 0) << cmd;
        return run.output;
    }
    Json State(const std::string& name) {
        std::ifstream in(dir / (name + ".json"));
        Json j = Json::parse(in, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << name;
        return j;
    }
    std::vector<Json> Lines(const std::string& run, const char* file) {
        std::vector<Json> out;
        std::ifstream in(dir / run / "analytics" / file);
        for (std::string line; std::getline(in, line);) {
            Json j = Json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            EXPECT_TRUE(j.contains("t")) << line;
            if (!j.is_discarded()) out.push_back(j);
        }
        return out;
    }
    // "design Name[=value]" and "progression Status level01 level02"; the init line left out.
    Strings Ga(const std::string& run) {
        Strings out;
        for (const Json& j : Lines(run, "ga.jsonl")) {
            if (j["kind"] == "design") {
                std::string s = "design " + j["id"].get<std::string>();
                if (j.contains("value")) s += "=" + std::to_string(static_cast<int>(j["value"].get<double>()));
                out.push_back(s);
            } else if (j["kind"] == "progression") {
                out.push_back("progression " + j["status"].get<std::string>() + " " + j["level01"].get<std::string>() + " " +
                              j["level02"].get<std::string>());
            } else if (j["kind"] != "init") {
                out.push_back(j.dump());
            }
        }
        return out;
    }
    Strings App(const std::string& run) {
        Strings out;
        for (const Json& j : Lines(run, "app.jsonl")) out.push_back(j["name"].get<std::string>() + " " + j["params"].dump());
        return out;
    }
    int CompleteGames(const std::string& run) {
        std::ifstream in(dir / run / "prefs.json");
        const Json prefs = Json::parse(in, nullptr, false);
        return prefs.is_object() ? prefs.value("Prefs_CompleteGame", -1) : -1;
    }
};

Strings Joined(Strings a, const Strings& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(AnalyticsModesTest, ADailyChallengeWinReportsItsLevelKeysAndCountsOneGame) {
    const std::string toRound = "wait 1\n" + Tap("BtnDaily") + "wait 1\n" + Tap("BtnStart") + "wait 1\n" + Tap("BtnPlayCollect") +
                                "wait 3\nstate start.json\n";
    // The first run finds today's level; the second plays it from a fresh store with the same seed.
    std::string out = Play("look", kReturning, toRound + "quit\n");
    const Json start = State("start");
    ASSERT_TRUE(start["round"].is_object()) << start.dump() << out;
    ASSERT_EQ(start["round"]["mode"], "CollectChallenge");
    const int level = start["round"]["level"].get<int>();
    ASSERT_GE(level, 1);

    engine::App app;
    RegisterBoardComponents();
    const DataLevelInfo info = LevelConfigOperator().LoadLevelText("Config/CollectChallengeLevels/CollectLevel", level);
    const SolveResult solved = LevelSolver().Solve(info, LevelSet::collect);
    ASSERT_TRUE(solved.winnable);
    std::string moves;
    for (const SolverMove& m : solved.sequence)
        moves += "place " + std::to_string(m.piece) + " " + std::to_string(m.row) + " " + std::to_string(m.column) + "\nwait 0.2\n";
    out = Play("win", kReturning, toRound + moves + "wait 1.5\nstate won.json\n" + Tap("BtnHome") + "wait 1\n");
    ASSERT_TRUE(State("won")["round"]["won"].get<bool>()) << out.substr(0, 2000);

    // Group "C2_{g}" (collect) with g = 1 up to level 500, else level / 500 + 1; index "L{level:05}".
    char group[16], index[16];
    std::snprintf(group, sizeof group, "C2_%02d", level <= 500 ? 1 : level / 500 + 1);
    std::snprintf(index, sizeof index, "L%05d", level);
    const std::string keys = std::string(group) + " " + index;
    EXPECT_EQ(Ga("win"), Joined(kStartUp, {"design Daily_Start", "progression Start " + keys, "design first_game_start",
                                            "design Daily_Complete", "progression Complete " + keys,
                                            "design first_game_complete"}));
    EXPECT_EQ(App("win"), (Strings{"Daily_Start {}", "first_game_start {}", "Daily_Complete {}", "first_game_complete {}"}));
    EXPECT_EQ(CompleteGames("win"), 1) << "a new player's count starts at 0";
}

TEST_F(AnalyticsModesTest, AJigsawSolveReportsItsLevelToGameAnalyticsOnly) {
    const std::string toLevel = "wait 1\n" + Tap("BtnJigsaw") + "wait 1\n" + Tap("ItemJigsawPicture") + "wait 1\nstate level.json\n";
    std::string out = Play("look", kReturning, toLevel + "quit\n");
    const Json level = State("level");
    ASSERT_TRUE(level["jigsaw"].is_object()) << level.dump() << out;
    const int id = level["jigsaw"]["level"].get<int>();
    std::string script = toLevel;
    for (const Json& p : level["jigsaw"]["pieces"])
        script += "place piece:" + std::to_string(p["id"].get<int>()) + " " + std::to_string(p["target"][0].get<int>()) + " " +
                  std::to_string(p["target"][1].get<int>()) + "\n";
    script += "wait 0.5\nstate solved.json\n" + Tap("BtnConfirm") + "wait 1\n";
    out = Play("solve", kReturning, script);
    ASSERT_EQ(State("solved")["round"]["state"], "complete") << out.substr(0, 2000);

    // The level events carry ":" and so reach the game-analytics service only.
    const std::string n = std::to_string(id);
    EXPECT_EQ(Ga("solve"), Joined(kStartUp, {"design Jigsaw_Start:" + n, "design first_game_start", "design Jigsaw_Finish:" + n,
                                             "design first_game_complete"}));
    EXPECT_EQ(App("solve"), (Strings{"first_game_start {}", "first_game_complete {}"}));
    EXPECT_EQ(CompleteGames("solve"), 1);
}

TEST_F(AnalyticsModesTest, TheGuideOnTheFirstStartReportsEveryPageAndThenTheFirstGame) {
    // Its four steps as the hints show them, the last page, and "Play now" into a classic game.
    const std::string script =
        "wait 1\nplace 0 4 3\nwait 2.5\nplace 0 4 4\nwait 2.5\nplace 0 3 4\nwait 2.5\n" + Tap("GuideRotate") + "wait 0.3\n" +
        Tap("GuideSlot") + "wait 0.5\nplace 0 3 3\nwait 2.6\nstate last.json\n" + Tap("BtnPlayNow") + "wait 1\nstate play.json\n";
    const std::string out = Play("guide", kFirstStart, script);
    ASSERT_EQ(State("play")["round"]["mode"], "Classic") << out.substr(0, 2000);

    // Page i's start, then (as the next opens) its completion; the last page (4) only starts.
    // Guide events carry ":" (game analytics only); the guide ends on its last page: no skip.
    Strings ga = kStartUp;
    for (int page = 0; page < 4; ++page) {
        ga.push_back("design Guide_" + std::to_string(page) + ":Start");
        ga.push_back("design Guide_" + std::to_string(page) + ":Complete");
    }
    ga.push_back("design Guide_4:Start");
    ga.push_back("design Level_Start");
    ga.push_back("design first_game_start");
    EXPECT_EQ(Ga("guide"), ga);
    EXPECT_EQ(App("guide"), (Strings{"Level_Start {}", "first_game_start {}"}));
}
