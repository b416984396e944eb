// The game's analytics as a player's run leaves them: the executable plays classic games
// headless and the two services' files are compared with the events those games must send,
// built from the scores the games ended with. Without a consent answer nothing is written. With
// the simulated ad network, paid impressions leave their revenue events.
// The run has no session bus, so the reminders' start-up fails the same way everywhere.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

namespace {

class AnalyticsGameTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "analytics-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Plays `games` bot games on a store that holds `prefs`; the final scores, in order.
    std::vector<int> Play(const std::string& prefs, int games, const std::string& args = "") {
        if (!prefs.empty()) std::ofstream(dir / "prefs.json") << prefs;
        // No session bus: the reminders take their failure path on every machine.
        const std::string cmd = "SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus '" NF_BINARY_DIR "/ninefold' --bot " + std::to_string(games) +
                                " --seed 3 " + args + " --data-dir '" + dir.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::ifstream in(dir / "out.txt");
        std::vector<int> scores;
        for (std::string line; std::getline(in, line);) {
            int game = 0, frame = 0, score = 0;
            if (std::sscanf(line.c_str(), "bot: game %d over at frame %d, score %d", &game, &frame, &score) == 3)
                scores.push_back(score);
        }
        return scores;
    }

    std::vector<nlohmann::json> Lines(const char* file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "analytics" / file);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            if (!j.is_discarded()) out.push_back(j);
        }
        return out;
    }
};

const char* Band(int score) {
    if (score >= 1500) return "Score1500";
    if (score >= 1000) return "Score1000";
    if (score >= 551) return "Score550";
    return nullptr;
}

TEST_F(AnalyticsGameTest, ClassicGamesLeaveTheirEventsInBothFiles) {
    const std::vector<int> scores = Play(R"({"GDPRConfirm":"{\"firstShow\":false,\"agree\":true}"})", 3);
    ASSERT_EQ(scores.size(), 3u);

    // Each game: its start, and (reported by the result screen) its end; the last game's
    // result screen is where the run stops.
    // The start-up: reminders wanted, but no notification service (game-analytics only).
    Strings ga{"Notification:NtfOn", "Notification:InitFailed"}, app;
    auto both = [&](const std::string& name, const std::string& gaSuffix, const std::string& appParams) {
        ga.push_back(name + gaSuffix);
        app.push_back(name + " " + appParams);
    };
    // The first start's guide, skipped by the bot at its first step ("Guide_0:Start" has a
    // colon: game analytics only).
    ga.push_back("Guide_0:Start");
    both("Guide_Skip", "=0", "{\"Guide_Skip\":0.0}");
    for (size_t i = 0; i < scores.size(); ++i) {
        both("Level_Start", "", "{}");
        if (i == 0) both("first_game_start", "", "{}");
        if (i + 1 == scores.size()) break;
        const int s = scores[i];
        both("Level_Complete", "=" + std::to_string(s), "{\"Level_Complete\":" + std::to_string(s) + ".0}");
        if (const char* band = Band(s)) both(band, "", "{}");
        if (i == 0) both("first_game_complete", "", "{}");
        const int section = s / 100 * 100;
        const std::string text = std::to_string(section) + "_" + std::to_string(section + 100);
        ga.push_back("BestScore:" + text);
        app.push_back("BestScore {\"BestScore\":\"" + text + "\"}");
    }

    Strings gotGa, gotApp;
    for (const auto& j : Lines("ga.jsonl")) {
        EXPECT_TRUE(j.contains("t"));
        if (j["kind"] == "design") {
            std::string s = j["id"].get<std::string>();
            if (j.contains("value")) s += "=" + std::to_string(static_cast<int>(j["value"].get<double>()));
            gotGa.push_back(s);
        }
    }
    for (const auto& j : Lines("app.jsonl")) gotApp.push_back(j["name"].get<std::string>() + " " + j["params"].dump());
    EXPECT_EQ(gotGa, ga);
    EXPECT_EQ(gotApp, app);
}

TEST_F(AnalyticsGameTest, NothingIsWrittenWithoutAnAnswer) {
    struct Case {
        const char* prefs;
    } cases[] = {{""}, {R"({"GDPRConfirm":"{\"firstShow\":false,\"agree\":false}"})"}};
    for (const auto& c : cases) {
        fs::remove_all(dir / "analytics");
        fs::remove(dir / "prefs.json");
        ASSERT_EQ(Play(c.prefs, 1).size(), 1u);
        EXPECT_TRUE(Lines("ga.jsonl").empty()) << c.prefs;
        EXPECT_TRUE(Lines("app.jsonl").empty()) << c.prefs;
    }
}

// Paid impressions of the simulated network (every callback on its worker thread) reach the
// app-analytics file as "iaa_revenue" with the unit's paid value, and the running total is
// reported once it reaches a cent: the expected lines are replayed from the impressions the
// run made, against the profile's values per format.
TEST_F(AnalyticsGameTest, PaidImpressionsReportRevenueAndTheirCentTotals) {
    // Micros per impression by format; two impressions already pass a cent.
    const std::map<std::string, std::set<std::int64_t>> paid = {{"banner", {4000, 3000}}, {"interstitial", {7000, 6000}}};
    const fs::path profile = dir / "profile.json";
    std::ofstream(profile) << R"({"seed": 7, "startDelay": 0.1,
        "default": {"fillRate": 1, "loadDelay": 0.2, "thread": "worker", "paidMicros": 5000},
        "units": {"sim/admob/banner": {"paidMicros": 4000}, "sim/admob2/banner": {"paidMicros": 3000},
                  "sim/admob/interstitial": {"paidMicros": 7000}, "sim/admob2/interstitial": {"paidMicros": 6000}}})";
    // Five games: banners from the second, interstitials from the third, a cent passed and some left.
    ASSERT_EQ(Play(R"({"GDPRConfirm":"{\"firstShow\":false,\"agree\":true}","Prefs_AgeGate_Age":30})", 5,
                   "--ads 'sim:" + profile.string() + "' --ads-autoclose 0.5")
                  .size(),
              5u);

    std::vector<nlohmann::json> revenue;
    for (const auto& j : Lines("app.jsonl"))
        if (j["name"] == "iaa_revenue" || j["name"] == "total_iaa_revenue_001") revenue.push_back(j);
    // Replays the total: each impression adds its value; a cent or more is reported and restarts it.
    double total = 0;
    int impressions = 0, totals = 0;
    for (size_t i = 0; i < revenue.size(); ++i) {
        const auto& j = revenue[i];
        ASSERT_EQ(j["name"], "iaa_revenue") << j.dump();
        const auto& p = j["params"];
        EXPECT_EQ(p["currency"], "USD");
        const std::string format = p.value("ad_format", "");
        ASSERT_TRUE(paid.count(format)) << j.dump();
        const double value = p["value"].get<double>();
        EXPECT_EQ(paid.at(format).count(std::llround(value * 1e6)), 1u) << j.dump();
        EXPECT_FALSE(p.value("ad_network", "").empty());
        ++impressions;
        total += value;
        if (total >= 0.01) {
            ASSERT_LT(i + 1, revenue.size()) << "the total of " << total << " is not reported";
            const auto& t = revenue[++i];
            ASSERT_EQ(t["name"], "total_iaa_revenue_001") << t.dump();
            EXPECT_NEAR(t["params"]["value"].get<double>(), total, 1e-12);
            EXPECT_EQ(t["params"]["currency"], "USD");
            ++totals;
            total = 0;
        }
    }
    ASSERT_GE(impressions, 2) << "banners and interstitials were shown and paid";
    EXPECT_GE(totals, 1);
    std::ifstream in(dir / "prefs.json");
    const auto prefs = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(prefs.is_object());
    EXPECT_NEAR(std::stod(prefs.value("Revenue3_0", std::string("0"))), total, 1e-12) << "what is left waits for the next cent";
    for (const auto& j : Lines("ga.jsonl"))
        EXPECT_EQ(j.dump().find("iaa_revenue"), std::string::npos) << "revenue is for the app-analytics service only";
}

}  // namespace
