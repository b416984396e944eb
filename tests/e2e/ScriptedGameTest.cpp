// The game executable driven by input scripts, as a tester would: a fresh store in a
// temporary folder and a fixed seed, pieces put on the board with `place`, the game read back
// with `state` and from the preference store, a trip to the background and a new process on
// the same store that continues the game. A seeded script replays identically, so each step
// reruns the script so far from a fresh store and plans the next move from its last state.
#include <gtest/gtest.h>

#include "GameProcess.h"

#include <functional>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Grid = std::vector<std::vector<int>>;

namespace {

constexpr int kSeed = 11;

using e2e::GameRun;

struct Plan {
    int slot = -1, row = 0, column = 0;
    int squares = 0;
    int lines = 0;
    Grid after;  // the board once the drop and its clears are done
};

// Completed rows, columns and 3 x 3 squares of `g` (cells != 0), and `g` with them emptied.
int ClearLines(Grid& g) {
    std::vector<std::pair<int, int>> gone;
    int lines = 0;
    for (int i = 0; i < 9; ++i) {
        bool row = true, col = true, sq = true;
        for (int k = 0; k < 9; ++k) {
            row = row && g[i][k];
            col = col && g[k][i];
            sq = sq && g[i / 3 * 3 + k / 3][i % 3 * 3 + k % 3];
        }
        for (int k = 0; k < 9; ++k) {
            if (row) gone.push_back({i, k});
            if (col) gone.push_back({k, i});
            if (sq) gone.push_back({i / 3 * 3 + k / 3, i % 3 * 3 + k % 3});
        }
        lines += row + col + sq;
    }
    for (auto [r, c] : gone) g[r][c] = 0;
    return lines;
}

// Every legal drop of the tray's pieces, scored by `value` (the board with the piece's cells
// set to 2, before clears); the best one wins. The board handed on holds 0/1 again.
Plan BestDrop(const Json& state, const std::function<long(Grid&)>& value) {
    const Grid board = state["board"].get<Grid>();
    Plan best;
    long bestValue = -1;
    for (const Json& piece : state["tray"]) {
        const int ar = piece["anchor"][0], ac = piece["anchor"][1];
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                Grid g = board;
                bool fits = true;
                for (const Json& sq : piece["squares"]) {
                    const int rr = r + int(sq[0]) - ar, cc = c + int(sq[1]) - ac;
                    if (rr < 0 || cc < 0 || rr > 8 || cc > 8 || g[rr][cc]) fits = false;
                    else g[rr][cc] = 2;
                }
                if (!fits) continue;
                const long v = value(g);
                if (v > bestValue) {
                    bestValue = v;
                    for (auto& row : g)
                        for (int& x : row) x = x != 0;
                    Grid cleared = g;
                    const int lines = ClearLines(cleared);
                    best = {int(piece["slot"]), r, c, int(piece["squares"].size()), lines, cleared};
                }
            }
    }
    return best;
}

int LinesAfter(Grid g) {
    for (auto& row : g)
        for (int& x : row) x = x != 0;
    return ClearLines(g);
}

// The drop that completes most lines, else the one that packs the fullest lines tighter.
Plan Choose(const Json& state) {
    return BestDrop(state, [](Grid& g) {
        long value = 0;
        for (int i = 0; i < 9; ++i) {
            int n = 0;
            for (int k = 0; k < 9; ++k) n += g[i][k] != 0;
            value += n * n;
        }
        return value + LinesAfter(g) * 100000L;
    });
}

// The drop that ends a game soonest: no clear when it can be helped, and the piece kept away
// from filled cells, so the board breaks into holes no piece fits.
Plan ChooseToEnd(const Json& state) {
    return BestDrop(state, [](Grid& g) {
        long touching = 0;
        for (int rr = 0; rr < 9; ++rr)
            for (int cc = 0; cc < 9; ++cc) {
                if (g[rr][cc] != 2) continue;
                const int nb[4][2] = {{rr - 1, cc}, {rr + 1, cc}, {rr, cc - 1}, {rr, cc + 1}};
                for (auto& n : nb)
                    if (n[0] >= 0 && n[1] >= 0 && n[0] < 9 && n[1] < 9 && g[n[0]][n[1]] == 1) ++touching;
            }
        return 1000000L - LinesAfter(g) * 10000L - touching;
    });
}

class ScriptedGameTest : public e2e::ScriptRunTest {
protected:
    // Runs the game headless on the store in `data` with this script; states land in `out`.
    GameRun Play(const fs::path& data, const std::string& script, const std::string& options = "") {
        return RunScript(data, script, kSeed, options);
    }
    // A record as the store on disk holds it.
    static Json Stored(const fs::path& data, const std::string& key) {
        std::ifstream in(data / "prefs.json");
        Json prefs = Json::parse(in, nullptr, false);
        if (prefs.is_discarded() || !prefs.contains(key)) return nullptr;
        return Json::parse(prefs[key].get<std::string>(), nullptr, false);
    }
    static std::vector<int> Ids(const Json& state) {
        std::vector<int> ids;
        for (const Json& p : state["tray"]) ids.push_back(p["id"]);
        if (!state["hold"].is_null()) ids.push_back(state["hold"]["id"]);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(ScriptedGameTest, PlaceClearLeaveAndContinue) {
    // --- a fresh store: the guide opens over the home screen and is skipped; then a new game
    std::string script =
        "wait 0.5\n"
        "state out/guide.json\n"
        "press @BtnClose\n"
        "release\n"
        "wait 0.5\n"
        "state out/home.json\n"
        "press @BtnPlay\n"
        "release\n"
        "wait 1\n"
        "state out/0.json\n";
    GameRun run = Play(dir / "plan0", script);
    ASSERT_EQ(run.rc, 0) << run.output;
    const Json guide = State("guide");
    EXPECT_EQ(guide["dialogs"], Json::array({"UITipHelp"}));
    EXPECT_EQ(guide["round"]["mode"], "Tutorial");
    const Json home = State("home");
    EXPECT_EQ(home["views"], Json::array({"UIHome"}));
    EXPECT_EQ(home["dialogs"], Json::array());
    EXPECT_EQ(home["round"], nullptr);
    EXPECT_EQ(home["missingDialogs"], Json::array());
    Json state = State("0");
    EXPECT_EQ(state["views"], Json::array({"UIGame"}));
    EXPECT_EQ(state["round"]["mode"], "Classic");
    EXPECT_EQ(state["round"]["state"], "start");
    EXPECT_EQ(state["score"], 0);
    ASSERT_EQ(state["tray"].size(), 3u);
    EXPECT_EQ(state["board"], Json(Grid(9, std::vector<int>(9, 0))));

    // --- pieces go where the plan puts them, until a drop clears lines (and the tray refilled)
    bool cleared = false, refilled = false;
    for (int step = 1; step <= 20 && !(cleared && refilled); ++step) {
        const Plan plan = Choose(state);
        ASSERT_GE(plan.slot, 0) << "no piece fits at step " << step;
        const std::string name = std::to_string(step);
        script += "place " + std::to_string(plan.slot) + " " + std::to_string(plan.row) + " " +
                  std::to_string(plan.column) + "\nwait 1.5\nstate out/" + name + ".json\n";
        run = Play(dir / ("plan" + name), script);
        ASSERT_EQ(run.rc, 0) << run.output;
        const Json before = State(std::to_string(step - 1));
        EXPECT_EQ(before["board"], state["board"]) << "the same script and seed replay the same game";
        EXPECT_EQ(before["tray"], state["tray"]);
        const Json after = State(name);
        EXPECT_EQ(after["board"], Json(plan.after)) << "step " << step << ": the anchor square lands on the cell";
        EXPECT_EQ(after["round"]["state"], "playing");
        const int gained = int(after["score"]) - int(state["score"]);
        if (plan.lines == 0) EXPECT_EQ(gained, plan.squares) << "a point a square";
        else EXPECT_GT(gained, plan.squares) << "a clear scores more than its squares";
        EXPECT_EQ(after["displayedScore"], after["score"]) << "the label has counted up";
        bool slotStillHeld = false;
        for (const Json& p : after["tray"]) slotStillHeld = slotStillHeld || p["slot"] == plan.slot;
        if (state["tray"].size() == 1) {
            EXPECT_EQ(after["tray"].size(), 3u) << "the last piece used, a new tray";
            refilled = true;
        } else {
            EXPECT_FALSE(slotStillHeld) << "the slot's piece is used";
            EXPECT_EQ(after["tray"].size(), state["tray"].size() - 1);
        }
        cleared = cleared || plan.lines > 0;
        state = after;
    }
    ASSERT_TRUE(cleared && refilled) << "no clear within 20 pieces";

    // --- the whole game once more on the store kept, then to the background: it is saved
    const fs::path data = dir / "store";
    script += "background\nwait 0.2\nstate out/bg.json\n";
    run = Play(data, script);
    ASSERT_EQ(run.rc, 0) << run.output;
    const Json left = State("bg");
    EXPECT_EQ(left["board"], state["board"]);
    EXPECT_EQ(left["score"], state["score"]);
    const Json level = Stored(data, "SudokuLevel");
    ASSERT_TRUE(level.is_object());
    EXPECT_EQ(level["gameState"], 2) << "playing";
    EXPECT_EQ(level["score"], left["score"]);
    EXPECT_EQ(level["mapInfo"]["mapMatrix"], left["board"]);
    std::vector<int> saved = level["mapInfo"]["containersId"].get<std::vector<int>>();
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(saved, Ids(left));
    const Json player = Stored(data, "PlayerInfo");
    ASSERT_TRUE(player.is_object());
    EXPECT_EQ(player["startTimes"], 1);

    // --- a new process on the same store continues the same game; a drop on a filled cell
    // changes nothing; a cell off the board stops the script with its line
    int filledRow = -1, filledCol = -1;
    for (int r = 0; r < 9 && filledRow < 0; ++r)
        for (int c = 0; c < 9; ++c)
            if (int(left["board"][r][c]) != 0) {
                filledRow = r;
                filledCol = c;
                break;
            }
    ASSERT_GE(filledRow, 0);
    const int slot = left["tray"][0]["slot"];
    // A returning player is asked for data consent first, then for an age.
    run = Play(data,
               "wait 0.5\n"
               "press @BtnAgree\n"
               "release\n"
               "wait 0.5\n"
               "press @SliderBg\n"
               "release\n"
               "press @BtnConfirm\n"
               "release\n"
               "wait 0.5\n"
               "state out/r0.json\n"
               "press @BtnPlay\n"
               "release\n"
               "wait 1.5\n"
               "state out/r1.json\n"
               "place " + std::to_string(slot) + " " + std::to_string(filledRow) + " " + std::to_string(filledCol) +
               "\n"
               "wait 0.5\n"
               "state out/r2.json\n"
               "place " + std::to_string(slot) + " 9 0\n");
    EXPECT_EQ(run.rc, 1);
    EXPECT_NE(run.output.find(":18: place: cell (9, 0) is off the 9 x 9 board"), std::string::npos) << run.output;
    const Json again = State("r0");
    EXPECT_EQ(again["views"], Json::array({"UIHome"}));
    EXPECT_EQ(again["dialogs"], Json::array()) << "the guide only on the first run";
    const Json continued = State("r1");
    EXPECT_EQ(continued["views"], Json::array({"UIGame"}));
    EXPECT_EQ(continued["board"], left["board"]);
    EXPECT_EQ(continued["score"], left["score"]);
    EXPECT_EQ(continued["displayedScore"], left["score"]);
    EXPECT_EQ(Ids(continued), Ids(left));
    const Json refused = State("r2");
    EXPECT_EQ(refused["board"], left["board"]) << "the piece went back to its slot";
    EXPECT_EQ(refused["tray"], continued["tray"]);
    EXPECT_EQ(refused["score"], left["score"]);
    EXPECT_EQ(refused["round"]["moving"], false);
}

// `lines` makes the board for a clear: every row and column the piece would cover is full but
// for its own cells, and dropping it there clears them all. Outside a round it fails.
TEST_F(ScriptedGameTest, LinesMakeTheBoardThatTheDropClears) {
    const std::string start =
        "wait 0.5\npress @BtnClose\nrelease\nwait 0.5\n";
    GameRun run = Play(dir / "home", start + "lines 0 3 3\n");
    EXPECT_NE(run.rc, 0);
    EXPECT_NE(run.output.find("lines: no classic game is being played"), std::string::npos) << run.output;

    const std::string script = start +
                               "press @BtnPlay\nrelease\nwait 1\nstate out/before.json\n"
                               "lines 0 3 3\nstate out/ready.json\nplace 0 3 3\nwait 1.5\nstate out/after.json\n";
    run = Play(dir / "game", script);
    ASSERT_EQ(run.rc, 0) << run.output;
    const Json before = State("before"), ready = State("ready"), after = State("after");
    ASSERT_FALSE(before["tray"].empty());
    const Json& piece = before["tray"][0];
    ASSERT_EQ(piece["slot"], 0);
    std::set<std::pair<int, int>> cover;
    std::set<int> rows, cols;
    for (const Json& sq : piece["squares"]) {
        const int r = 3 + sq[0].get<int>() - piece["anchor"][0].get<int>();
        const int c = 3 + sq[1].get<int>() - piece["anchor"][1].get<int>();
        cover.insert({r, c});
        rows.insert(r);
        cols.insert(c);
    }
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const bool full = !cover.count({r, c}) && (rows.count(r) || cols.count(c));
            EXPECT_EQ(ready["board"][r][c] != 0, full) << r << "," << c;
        }
    EXPECT_EQ(after["board"], Json(Grid(9, std::vector<int>(9, 0)))) << "every line it covered went";
    EXPECT_GT(after["score"].get<int>(), 0);
}

TEST_F(ScriptedGameTest, BotPlaysAWholeGameToTheResultScreen) {
    const fs::path data = dir / "bot";
    const std::string cmd = "SDL_AUDIODRIVER=dummy '" NF_BINARY_DIR "/ninefold' --bot 1 --seed 5 --data-dir '" +
                            data.string() + "' > '" + (dir / "bot.txt").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream in(dir / "bot.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string out = ss.str();
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    int game = 0, frame = 0, score = -1;
    const size_t at = out.find("bot: game 1 over");
    ASSERT_NE(at, std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "bot: game %d over at frame %d, score %d", &game, &frame, &score), 3);
    EXPECT_GT(score, 0);
    EXPECT_NE(out.find("bot: 1 of 1 games"), std::string::npos);
    const Json level = Stored(data, "SudokuLevel");
    ASSERT_TRUE(level.is_object());
    EXPECT_EQ(level["gameState"], 3) << "complete";
    EXPECT_EQ(level["score"], score);
    EXPECT_EQ(Stored(data, "PlayerInfo")["bestScoreEver"], score);
}

// Phones from 4:3 to 21:9: the board, the tray and the hold box lie inside the screen, and a
// piece placed through the scaled layout still lands on the cell it is dropped on.
TEST_F(ScriptedGameTest, EveryPhoneAspectShowsTheWholeBoardTrayAndHoldBox) {
    const char* sizes[] = {"1080x2400", "1080x2340", "1440x3200", "1080x1920", "1536x2048", "1080x2520", "1200x1600"};
    for (const char* size : sizes) {
        SCOPED_TRACE(size);
        const std::string tag = std::string("aspect-") + size;
        // The first start's guide is skipped with its close button.
        std::string script = "wait 0.5\npress @BtnClose\nrelease\nwait 0.5\npress @BtnPlay\nrelease\nwait 1\nstate out/" + tag + ".json\ndump out/" + tag +
                             "-tree.json\n";
        GameRun run = Play(dir / tag, script, std::string("--size ") + size);
        ASSERT_EQ(run.rc, 0) << run.output;
        std::ifstream in(dir / "out" / (tag + "-tree.json"));
        const Json tree = Json::parse(in, nullptr, false);
        ASSERT_FALSE(tree.is_discarded());
        const float width = tree["screen"][0], height = tree["screen"][1];
        int checked = 0;
        std::function<void(const Json&, const std::string&)> walk = [&](const Json& node, const std::string& path) {
            if (!node.value("active", true)) return;
            const std::string here = path + "/" + node.value("name", "");
            const std::string name = node.value("name", "");
            const bool part = here.find("/UIGame/Center/") != std::string::npos &&
                              (name == "Plate" || name.rfind("SlotBg", 0) == 0 || name == "SaveBox" ||
                               name.rfind("BlockMap-", 0) == 0);
            if (part && node.contains("rect")) {
                const Json& r = node["rect"];
                const float x = r[0], y = r[1], w = r[2], h = r[3];
                EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= width && y + h <= height)
                    << here << " at " << r.dump() << " leaves the " << width << " x " << height << " screen";
                ++checked;
            }
            if (node.contains("children"))
                for (const Json& c : node["children"]) walk(c, here);
        };
        for (const Json& root : tree["objects"]) walk(root, "");
        EXPECT_GE(checked, 81 + 5) << "every cell, the plate, three slots and the hold box";

        const Json state = State(tag);
        const Plan plan = Choose(state);
        ASSERT_GE(plan.slot, 0);
        script += "place " + std::to_string(plan.slot) + " " + std::to_string(plan.row) + " " + std::to_string(plan.column) +
                  "\nwait 1.5\nstate out/" + tag + "-placed.json\n";
        run = Play(dir / (tag + "-placed"), script, std::string("--size ") + size);
        ASSERT_EQ(run.rc, 0) << run.output;
        EXPECT_EQ(State(tag + "-placed")["board"], Json(plan.after)) << "the piece lands on its cell";
    }
}

// A classic game with the simulated ad network played until no piece fits: the result screen
// offers the revive video, the test ad plays and closes itself, and the game goes on with a band
// of rows cleared.
TEST_F(ScriptedGameTest, ARewardedVideoRevivesAClassicGamePlayedToItsEnd) {
    const std::string ads = "--ads sim --ads-autoclose 1";
    std::string script =
        "wait 0.5\n"
        "press @BtnClose\n"
        "release\n"
        "wait 0.5\n"
        "press @BtnPlay\n"
        "release\n"
        "wait 1\n"
        "state out/e0.json\n";
    GameRun run = Play(dir / "end0", script, ads);
    ASSERT_EQ(run.rc, 0) << run.output;
    Json state = State("e0");
    ASSERT_EQ(state["round"]["mode"], "Classic");
    int step = 0;
    while (state["round"]["state"] != "complete") {
        ASSERT_LT(++step, 80) << "the game does not end";
        const Plan plan = ChooseToEnd(state);
        ASSERT_GE(plan.slot, 0) << "no piece fits, yet the round is not over";
        const std::string name = "e" + std::to_string(step);
        script += "place " + std::to_string(plan.slot) + " " + std::to_string(plan.row) + " " +
                  std::to_string(plan.column) + "\nwait 0.6\nstate out/" + name + ".json\n";
        run = Play(dir / ("end" + std::to_string(step)), script, ads);
        ASSERT_EQ(run.rc, 0) << run.output;
        const Json after = State(name);
        ASSERT_EQ(after["board"], Json(plan.after)) << "step " << step;
        state = after;
    }
    const Grid full = state["board"].get<Grid>();
    auto filled = [](const Grid& g) {
        int n = 0;
        for (const auto& row : g)
            for (int v : row) n += v != 0;
        return n;
    };

    // The "no space" moment, then the result screen with its revive video.
    script += "wait 4\nstate out/result.json\npress @BtnRevive\nrelease\nwait 0.5\nstate out/video.json\n"
              "dump out/video-tree.json\nwait 8\nstate out/revived.json\n";
    const fs::path data = dir / "revive";
    run = Play(data, script, ads);
    ASSERT_EQ(run.rc, 0) << run.output;
    const Json result = State("result");
    EXPECT_EQ(result["dialogs"], Json::array({"UIWin"}));
    EXPECT_EQ(result["round"]["state"], "complete");
    const Json video = State("video");
    EXPECT_EQ(video["dialogs"], Json::array({"UIWin"})) << "the result screen waits for the video's answer";
    EXPECT_EQ(video["board"], Json(full));
    std::ifstream treeFile(dir / "out" / "video-tree.json");
    const Json tree = Json::parse(treeFile, nullptr, false);
    ASSERT_FALSE(tree.is_discarded());
    bool testAd = false;
    std::function<void(const Json&)> find = [&](const Json& node) {
        if (!node.value("active", true)) return;
        testAd = testAd || node.value("name", "") == "SimFullScreenAd";
        if (node.contains("children"))
            for (const Json& c : node["children"]) find(c);
    };
    for (const Json& root : tree["objects"]) find(root);
    EXPECT_TRUE(testAd) << "the simulated network's test ad is on the screen";
    const Json revived = State("revived");
    EXPECT_EQ(revived["dialogs"], Json::array()) << "the video paid: the result screen closed";
    EXPECT_EQ(revived["views"], Json::array({"UIGame"}));
    EXPECT_EQ(revived["round"]["state"], "playing");
    EXPECT_LT(filled(revived["board"].get<Grid>()), filled(full)) << "a band of rows was cleared";
    EXPECT_EQ(revived["score"], result["score"]);
    const Json level = Stored(data, "SudokuLevel");
    ASSERT_TRUE(level.is_object());
    EXPECT_EQ(level["gameState"], 2) << "saved as playing again";
    EXPECT_EQ(level["hasRevived"], true);
    EXPECT_EQ(level["mapInfo"]["mapMatrix"], revived["board"]);
}

}  // namespace
