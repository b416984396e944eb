// The daily challenge through the real screens: home, the calendar, today's card, a mode,
// the shipped level played to a win with the solver's moves (`place`), the result, and back on
// the calendar with the day's mark stored. The score challenge deals new trays at random, so
// it is played by the simple player of `place best` over several seeds, to a win and to a loss.
#include <gtest/gtest.h>

#include "GameProcess.h"
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "board/BoardComponents.h"
#include "levels/GameScoreBot.h"
#include "levels/LevelConfigOperator.h"
#include "levels/LevelSolver.h"
#include "platform/engine/App.h"
#include "platform/engine/PrefsStore.h"
#include "services/DateTime.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

class DailyChallengeScript : public e2e::ScriptRunTest {
protected:
    std::string Play(const fs::path& data, const std::string& script, int seed = 5) {
        const e2e::GameRun run = RunScript(data, script, seed);
        EXPECT_EQ(run.rc, 0) << run.output;
        return run.output;
    }
    static std::string Tap(const std::string& name) { return "press @" + name + "\nrelease @" + name + "\n"; }
};

TEST_F(DailyChallengeScript, TodaysCollectAndClearChallengesAreWonAndMarked) {
    struct Case {
        const char* mode;
        const char* button;
        const char* prefix;
        LevelSet set;
        int modeId;
    };
    const Case cases[] = {
        {"CollectChallenge", "BtnPlayCollect", "Config/CollectChallengeLevels/CollectLevel", LevelSet::collect, 2},
        {"ClearChallenge", "BtnPlayClear", "Config/ClearChallengeLevels/ClearLevel", LevelSet::clear, 3},
    };
    const fs::path data = dir / "data";
    // The first start opens the guide (its close button skips it), the second asks for data
    // consent and then for an age; later starts go straight home.
    int starts = 0;
    auto opening = [&starts] {
        ++starts;
        const std::string wait = "wait 1\n";
        return starts == 1   ? wait + Tap("BtnClose")
               : starts == 2 ? wait + Tap("BtnAgree") + "wait 0.5\n" + Tap("SliderBg") + Tap("BtnConfirm")
                             : std::string();
    };
    const std::string toRound = "wait 1\n" + Tap("BtnDaily") + "wait 1\nstate out/calendar.json\n" + Tap("BtnStart") +
                                "wait 1\nstate out/card.json\n";
    int won = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string start = toRound + Tap(c.button) + "wait 0.5\nstate out/tip.json\nwait 2.5\nstate out/start.json\n";
        Play(data, opening() + start + "quit\n");
        const Json calendar = State("calendar");
        EXPECT_NE(calendar["views"].dump().find("UIDailyChallenge"), std::string::npos) << calendar.dump();
        EXPECT_NE(State("card")["dialogs"].dump().find("UITipDailyInformation"), std::string::npos);
        const Json tip = State("tip");
        EXPECT_NE(tip["dialogs"].dump().find("UITipTarget"), std::string::npos) << tip.dump();
        EXPECT_TRUE(tip["round"]["paused"].get<bool>()) << "the target tip holds the round";
        const Json s = State("start");
        ASSERT_TRUE(s["round"].is_object()) << s.dump();
        EXPECT_EQ(s["round"]["mode"], c.mode);
        EXPECT_FALSE(s["round"]["paused"].get<bool>()) << "the tip has closed and the round goes on";
        const int level = s["round"]["level"].get<int>();
        ASSERT_GE(level, 1);
        ASSERT_LE(level, 400);

        // The level the round plays, solved with the game's own rules.
        engine::App app;
        RegisterBoardComponents();
        LevelConfigOperator op;
        const DataLevelInfo info = op.LoadLevelText(c.prefix, level);
        LevelSolver solver;
        const SolveResult r = solver.Solve(info, c.set);
        ASSERT_TRUE(r.winnable);
        EXPECT_EQ(s["round"]["target"].get<int>(), r.target);
        EXPECT_EQ(s["round"]["progress"].get<int>(), 0);

        std::string moves;
        for (const SolverMove& m : r.sequence)
            moves += "place " + std::to_string(m.piece) + " " + std::to_string(m.row) + " " + std::to_string(m.column) +
                     "\nwait 0.2\n";
        const std::string output =
            Play(data, opening() + start + moves + "wait 1.5\nstate out/won.json\n" + Tap("BtnHome") + "wait 1\nstate out/back.json\nquit\n");
        const Json w = State("won");
        EXPECT_TRUE(w["round"]["won"].get<bool>()) << w.dump() << output.substr(0, 2000);
        EXPECT_GE(w["round"]["progress"].get<int>(), w["round"]["target"].get<int>());
        EXPECT_NE(w["dialogs"].dump().find("UITipWin"), std::string::npos) << w.dump();
        const Json b = State("back");
        EXPECT_NE(b["views"].dump().find("UIDailyChallenge"), std::string::npos) << b.dump();
        ++won;
        // The day's cell shows one mark per challenge won so far.
        const std::string today = s["round"]["date"].get<std::string>();
        ASSERT_TRUE(b["calendar"].is_object()) << b.dump();
        EXPECT_EQ(b["calendar"]["selected"], today);
        EXPECT_EQ(b["calendar"]["marks"], won) << b.dump();
        EXPECT_EQ(b["calendar"]["marked"].value(today, 0), won) << b.dump();

        // Stored for today's full date.
        std::ifstream in(data / "prefs.json");
        const Json prefs = Json::parse(in, nullptr, false);
        ASSERT_TRUE(prefs.contains("DailyLevelsRecord")) << prefs.dump().substr(0, 500);
        const std::string record = prefs["DailyLevelsRecord"].dump();
        EXPECT_NE(record.find("\\\"modeId\\\":" + std::to_string(c.modeId)), std::string::npos) << record;
    }
    EXPECT_EQ(won, 2);
}

// The score challenge deals new trays at random, and on some boards the simple player nearly
// never wins: the day played is the one of this month (or, early in a month, also the last)
// whose board the same player, playing real rounds in this process, wins most often.
TEST_F(DailyChallengeScript, AScoreDayIsWonOrLostAndTheCalendarShowsWhich) {
    // A player past the guide, the consent question and the age gate.
    const fs::path ready = dir / "ready";
    Play(ready, "wait 1\n" + Tap("BtnClose") + "wait 1\nquit\n");
    Play(ready, "wait 1\n" + Tap("BtnAgree") + "wait 0.5\n" + Tap("SliderBg") + Tap("BtnConfirm") + "wait 1\nquit\n");
    const std::string toToday = "wait 1\n" + Tap("BtnDaily") + "wait 1\n";
    const fs::path probe = dir / "probe";
    fs::copy(ready, probe, fs::copy_options::recursive);
    Play(probe, toToday + Tap("BtnStart") + "wait 1\n" + Tap("BtnPlayScore") + "wait 3\nstate out/today.json\nquit\n");
    const Json today = State("today");
    ASSERT_TRUE(today["round"].is_object()) << today.dump();
    const std::optional<DateTime> parsed = DateTime::ParseIso8601(today["round"]["date"].get<std::string>());
    ASSERT_TRUE(parsed) << today.dump();
    const DateTime now = parsed->Date();
    // The calendar numbers a day's level from its day of the year and the player's offset.
    const int offset = ((today["round"]["level"].get<int>() - now.DayOfYear()) % 400 + 400) % 400;
    std::vector<DateTime> days;
    for (int d = now.Day(); d >= 1; --d) days.push_back(DateTime(now.Year(), now.Month(), d));
    const bool earlier = now.Day() < 8;  // too few days yet: the month before too
    if (earlier) {
        const DateTime last = DateTime(now.Year(), now.Month(), 1).AddDays(-1);
        for (int d = last.Day(); d >= 1; --d) days.push_back(DateTime(last.Year(), last.Month(), d));
    }
    DateTime day = now;
    {
        engine::App app;
        RegisterBoardComponents();
        auto bot = std::make_unique<GameScoreBot>(dir / "bot");
        int best = -1;
        for (const DateTime& d : days) {
            const int level = (d.DayOfYear() + offset - 1) % 400 + 1;
            std::ifstream in(std::string(NF_SOURCE_DIR) + "/assets/Config/ObstacleChallengeLevels/ObstacleLevel" +
                                 std::to_string(level) + ".txt",
                             std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            int wins = 0;
            for (uint32_t seed = 1; seed <= 6; ++seed) wins += bot->Play(text, seed).won;
            if (wins > best) best = wins, day = d;
        }
        bot.reset();
        engine::SetPrefs(nullptr);
        engine::PrefsStore::WaitForWrites();
    }
    const bool lastMonth = day.Month() != now.Month();
    const std::string cell = std::to_string(day.Year()) + "_" + std::to_string(day.Month()) + "_" + std::to_string(day.Day());

    std::string moves;
    for (int i = 0; i < 160; ++i) moves += "place best\nwait 0.3\n";
    const std::string script = toToday + (lastMonth ? Tap("BtnEarlier") + "wait 0.5\n" : std::string()) + Tap(cell) +
                               "wait 0.5\nstate out/calendar.json\n" + Tap("BtnStart") + "wait 1\n" + Tap("BtnPlayScore") +
                               "wait 3\nstate out/start.json\n" + moves + "wait 1.5\nstate out/end.json\n" + Tap("BtnHome") +
                               "wait 1\nstate out/back.json\nquit\n";
    int wins = 0, losses = 0;
    std::string seen;
    for (int seed = 1; seed <= 40 && (wins == 0 || losses == 0); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", day " + day.ToDateString());
        const fs::path data = dir / ("data" + std::to_string(seed));
        fs::copy(ready, data, fs::copy_options::recursive);
        const std::string output = Play(data, script, seed);
        const Json calendar = State("calendar"), start = State("start"), end = State("end"), back = State("back");
        ASSERT_TRUE(calendar["calendar"].is_object()) << calendar.dump() << output.substr(0, 2000);
        EXPECT_EQ(calendar["calendar"]["selected"], day.ToDateString()) << "the day tapped is selected";
        ASSERT_TRUE(start["round"].is_object()) << start.dump() << output.substr(0, 2000);
        EXPECT_EQ(start["round"]["mode"], "ScoreChallenge");
        EXPECT_EQ(start["round"]["date"], day.ToDateString());
        EXPECT_EQ(start["round"]["target"], 500);
        EXPECT_EQ(start["round"]["progress"], 0);

        // The round has ended either way: the result dialog is up.
        ASSERT_TRUE(end["round"].is_object()) << end.dump();
        EXPECT_NE(end["dialogs"].dump().find("UITipWin"), std::string::npos) << end.dump();
        const bool won = end["round"]["won"].get<bool>();
        const int progress = end["round"]["progress"].get<int>();
        if (won) EXPECT_GE(progress, 500);
        else EXPECT_LT(progress, 500);
        seen += (won ? " won at " : " lost at ") + std::to_string(progress);

        // Back on the calendar: the day played wears a mark for a win, none for a loss.
        EXPECT_NE(back["views"].dump().find("UIDailyChallenge"), std::string::npos) << back.dump();
        ASSERT_TRUE(back["calendar"].is_object()) << back.dump();
        const Json& marked = back["calendar"]["marked"];
        EXPECT_EQ(marked.contains(day.ToDateString()) ? marked[day.ToDateString()].get<int>() : 0, won ? 1 : 0)
            << back.dump();
        std::ifstream in(data / "prefs.json");
        const Json prefs = Json::parse(in, nullptr, false);
        const std::string record = prefs.value("DailyLevelsRecord", Json()).dump();
        EXPECT_EQ(record.find("\\\"modeId\\\":1") != std::string::npos, won) << "only a win is stored: " << record;
        (won ? wins : losses) += 1;
    }
    RecordProperty("rounds", day.ToDateString() + seen);
    EXPECT_GE(wins, 1) << seen;
    EXPECT_GE(losses, 1) << seen;
}
