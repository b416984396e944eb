// The guide driven as a player drives it, through the game's input script on a fresh data
// folder: every step, the last page's "Play now" into a classic game, a second start straight
// to the home screen, and a skip. (Its analytics events are checked in the shell tests: a
// first run has no consent answer, so nothing reaches the services' files.)
#include <gtest/gtest.h>

#include "GameProcess.h"
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

using e2e::GameRun;

// Steps 0 to 3 as the guide's hints show them: the bar into the middle row, the block on the
// centre, the cross on the centre (its anchor is its top square), and after turning on
// rotation and one tap, the L on the lit cells.
const char* kAllSteps =
    "wait 1\n"
    "state out/step0.json\n"
    "screenshot shots/guide-step0.png\n"
    "place 0 4 3\n"
    "wait 2.5\n"
    "state out/step1.json\n"
    "screenshot shots/guide-step1.png\n"
    "place 0 4 4\n"
    "wait 2.5\n"
    "state out/step2.json\n"
    "screenshot shots/guide-step2.png\n"
    "place 0 3 4\n"
    "wait 2.5\n"
    "state out/step3.json\n"
    "press @GuideRotate\n"
    "release\n"
    "wait 0.3\n"
    "press @GuideSlot\n"
    "release\n"
    "wait 0.5\n"
    "state out/turned.json\n"
    "screenshot shots/guide-step3.png\n"
    "place 0 3 3\n"
    "wait 2.6\n"
    "state out/last.json\n"
    "screenshot shots/guide-last.png\n"
    "press @BtnPlayNow\n"
    "release\n"
    "wait 1\n"
    "state out/play.json\n";

}  // namespace

class GuideScriptTest : public e2e::ScriptRunTest {
protected:
    GameRun Play(const fs::path& data, const std::string& script) { return RunScript(data, script, 5); }
    static int Filled(const Json& state) {
        int n = 0;
        for (const Json& row : state["board"])
            for (const Json& cell : row) n += cell.get<int>() > 0;
        return n;
    }
    // A record as the store on disk holds it.
    static Json Stored(const fs::path& data, const std::string& key) {
        std::ifstream in(data / "prefs.json");
        Json prefs = Json::parse(in, nullptr, false);
        if (prefs.is_discarded() || !prefs.contains(key)) return nullptr;
        return Json::parse(prefs[key].get<std::string>(), nullptr, false);
    }
};

TEST_F(GuideScriptTest, AFreshStartPlaysTheGuideIntoAClassicGameAndTheNextStartGoesHome) {
    const GameRun run = Play(dir / "data", kAllSteps);
    ASSERT_EQ(run.rc, 0) << run.output;

    // Each step: the guide over the home screen, its one piece in the tray, its own board.
    struct Step {
        const char* state;
        int shape;
        int filled;
    };
    for (const Step& s : {Step{"step0", 3, 6}, Step{"step1", 1, 16}, Step{"step2", 11, 16}, Step{"step3", 21, 16}}) {
        const Json j = State(s.state);
        EXPECT_EQ(j["dialogs"], Json::array({"UITipHelp"})) << s.state;
        EXPECT_EQ(j["round"]["mode"], "Tutorial") << s.state;
        ASSERT_EQ(j["tray"].size(), 1u) << s.state;
        EXPECT_EQ(j["tray"][0]["id"], s.shape) << s.state;
        EXPECT_EQ(Filled(j), s.filled) << s.state;
    }
    // One tap with rotation on turned shape 21 into the L whose anchor is its top square.
    const Json turned = State("turned");
    EXPECT_TRUE(turned["round"]["rotation"].get<bool>());
    EXPECT_EQ(turned["tray"][0]["anchor"], Json::array({0, 0}));
    // The last page: the board is solved and empty.
    const Json last = State("last");
    EXPECT_EQ(last["dialogs"], Json::array({"UITipHelp"}));
    EXPECT_EQ(last["tray"], Json::array());
    EXPECT_EQ(Filled(last), 0);
    // "Play now": the guide and the home screen give way to a new classic game.
    const Json play = State("play");
    EXPECT_EQ(play["views"], Json::array({"UIGame"}));
    EXPECT_EQ(play["dialogs"], Json::array());
    EXPECT_EQ(play["round"]["mode"], "Classic");
    EXPECT_EQ(play["tray"].size(), 3u);
    EXPECT_EQ(Stored(dir / "data", "GuidenceInfo")["greenHands"], false);

    const GameRun again = Play(dir / "data", "wait 1\nstate out/again.json\n");
    ASSERT_EQ(again.rc, 0) << again.output;
    const Json home = State("again");
    EXPECT_EQ(home["views"], Json::array({"UIHome"}));
    EXPECT_EQ(std::count(home["dialogs"].begin(), home["dialogs"].end(), "UITipHelp"), 0)
        << "straight home (the consent question may come)";
}

TEST_F(GuideScriptTest, ASkipAtStepOneIsReportedOnceAndTheGuideStaysClosed) {
    const GameRun run = Play(dir / "skip",
                             "wait 1\n"
                             "place 0 4 3\n"
                             "wait 2.5\n"
                             "press @BtnClose\n"
                             "release\n"
                             "wait 0.5\n"
                             "state out/skipped.json\n");
    ASSERT_EQ(run.rc, 0) << run.output;
    const Json skipped = State("skipped");
    EXPECT_EQ(skipped["views"], Json::array({"UIHome"}));
    EXPECT_EQ(skipped["dialogs"], Json::array());
    EXPECT_EQ(skipped["round"], nullptr);
    EXPECT_EQ(Stored(dir / "skip", "GuidenceInfo")["greenHands"], false);

    const GameRun again = Play(dir / "skip", "wait 1\nstate out/again.json\n");
    ASSERT_EQ(again.rc, 0) << again.output;
    const Json home = State("again");
    EXPECT_EQ(std::count(home["dialogs"].begin(), home["dialogs"].end(), "UITipHelp"), 0);
}
