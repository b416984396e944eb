// The jigsaw through the game executable and an input script, as a tester would: home, the
// browser, level 1, every piece dropped at its target with `place piece:N`, the result, and the
// browser again with level 2 open. The first run reads the pieces from `state`; the second run
// plays them from a fresh store with the same seed.
#include <gtest/gtest.h>

#include "GameProcess.h"
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Runs the game in a scratch folder and checks the JSON it writes there and the store it leaves.
// Play writes the script and starts the process; State then parses a file that the script asked
// for. State files are keyed only by the name in the script, so a later run in the same test
// overwrites those of an earlier one. Values a test still needs must be read before the next Play.
class JigsawScriptTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "jigsaw-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and dir takes
        // the path only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    // The folder goes even when a test failed, so the assertions print the game's output and the
    // JSON themselves.
    void TearDown() override { fs::remove_all(dir); }

    // The name picks the script, log and store together: a new name means a fresh store, a
    // repeated one would reopen the store already there. Returns -1 if the process did not exit
    // normally.
    int Play(const std::string& name, const std::string& script, std::string& output) {
        const fs::path file = dir / (name + ".txt"), log = dir / (name + ".log"), data = dir / (name + "-data");
        std::ofstream(file) << script;
        // The cd makes the script's relative state paths land in dir. 2>&1 has to follow the log
        // redirection, or stderr would miss the log.
        const std::string cmd = "cd '" + dir.string() + "' && SDL_AUDIODRIVER=dummy '" NF_BINARY_DIR
                                "/ninefold' --headless --seed 5 --data-dir '" + data.string() + "' --script '" + file.string() +
                                "' > '" + log.string() + "' 2>&1";
        e2e::GameRun run = e2e::RunLogged(cmd, log);
        output = std::move(run.output);
        return run.rc;
    }
    Json State(const std::string& name) {
        std::ifstream in(dir / (name + ".json"));
        // With exceptions off, a missing or malformed file gives a discarded value, reported below
        // under the state's name.
        Json j = Json::parse(in, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << name;
        return j;
    }
};

// A fresh store opens the guide first; its close button skips it.
const char* kToLevelOne =
    "wait 1\n"
    "press @BtnClose\n"
    "release\n"
    "wait 0.5\n"
    "press @BtnJigsaw\n"
    "release\n"
    "wait 1\n"
    "state browser.json\n"
    "press @ItemJigsawPicture\n"
    "release\n"
    "wait 1\n"
    "state level.json\n";

}  // namespace

TEST_F(JigsawScriptTest, HomeBrowserLevelOneEveryPieceResultAndLevelTwoOpen) {
    std::string out;
    ASSERT_EQ(Play("look", kToLevelOne, out), 0) << out;
    const Json browser = State("browser");
    EXPECT_EQ(browser["views"], Json::array({"UIJigsaw"}));
    EXPECT_EQ(browser["jigsawBrowser"]["cards"][1], (Json{{"level", 2}, {"state", "toUnLock"}, {"waiting", false}}));
    const Json level = State("level");
    ASSERT_TRUE(level["jigsaw"].is_object()) << level.dump();
    EXPECT_EQ(level["jigsaw"]["level"], 1);
    EXPECT_EQ(level["jigsaw"]["cutting"], false);
    // Refers into level, which is in memory and so outlives the second run's overwrite of
    // level.json.
    const Json& pieces = level["jigsaw"]["pieces"];
    ASSERT_GE(pieces.size(), 2u);

    std::string script = kToLevelOne;
    for (const Json& p : pieces) {
        EXPECT_EQ(p["onBoard"], false);
        // A piece with id 4 and target [2, 3] would add "place piece:4 2 3".
        script += "place piece:" + std::to_string(p["id"].get<int>()) + " " + std::to_string(p["target"][0].get<int>()) + " " +
                  std::to_string(p["target"][1].get<int>()) + "\n";
    }
    // The first state follows the last drop with no wait; the result dialog is looked for half a
    // second later.
    script += "state placed.json\nwait 0.5\nstate result.json\npress @BtnConfirm\nrelease\nwait 1\nstate back.json\n";
    ASSERT_EQ(Play("solve", script, out), 0) << out;

    const Json placed = State("placed");
    EXPECT_EQ(placed["round"]["state"], "complete");
    for (const Json& p : placed["jigsaw"]["pieces"]) {
        EXPECT_EQ(p["onBoard"], true) << p.dump();
        EXPECT_EQ(p["at"], p["target"]) << p.dump();
        EXPECT_EQ(p["matched"], true) << p.dump();
    }
    const Json result = State("result");
    EXPECT_EQ(result["dialogs"], Json::array({"UIJigsawAccount"}));
    const Json back = State("back");
    EXPECT_EQ(back["views"], Json::array({"UIJigsaw"}));
    EXPECT_EQ(back["dialogs"], Json::array());
    EXPECT_TRUE(back["round"].is_null());
    const Json& cards = back["jigsawBrowser"]["cards"];
    ASSERT_GE(cards.size(), 3u) << back.dump();
    // Whole objects are compared, so an extra field or a differently spelled state fails; cards[0]
    // is level 1.
    EXPECT_EQ(cards[0], (Json{{"level", 1}, {"state", "sovled"}, {"waiting", false}}));
    EXPECT_EQ(cards[1], (Json{{"level", 2}, {"state", "unSovle"}, {"waiting", false}}));
    EXPECT_EQ(cards[2], (Json{{"level", 3}, {"state", "toUnLock"}, {"waiting", false}}));

    // The store: level 1 solved, level 2 reached.
    std::ifstream prefsIn(dir / "solve-data" / "prefs.json");
    Json prefs = Json::parse(prefsIn, nullptr, false);
    ASSERT_TRUE(prefs.is_object());
    // Each record is JSON text inside a JSON string, hence the second parse.
    Json jigsaw = Json::parse(prefs["Prefs_JigsawLevel"].get<std::string>(), nullptr, false);
    EXPECT_EQ(jigsaw["currentLevel"], 2);
    EXPECT_TRUE(jigsaw["levelFinishedDate"].contains("1"));
}

TEST_F(JigsawScriptTest, PlaceNamesTheJigsawPieceItCannotFind) {
    std::string out;
    const std::string script = std::string(kToLevelOne) + "place piece:99 1 1\n";
    // 99 must stay an id that level 1 does not use.
    EXPECT_NE(Play("missing", script, out), 0);
    EXPECT_NE(out.find("no jigsaw piece at piece:99"), std::string::npos) << out;
}
