// The score challenge's win rate that `solve` reports for obstacle levels: a simple player
// plays real score rounds (the game's board, spawns, drops, clears and score), each seed the
// same round again, and the tool's figure is what those rounds gave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "levels/GameScoreBot.h"
#include "levels/LevelsTool.h"
#include "board/BoardComponents.h"
#include "platform/engine/App.h"
#include "platform/engine/PrefsStore.h"
#include "tests/levels/LevelFixtures.h"

namespace {

std::string ShippedObstacleLevel(int n) {
    std::ifstream in(std::string(NF_SOURCE_DIR) + "/assets/Config/ObstacleChallengeLevels/ObstacleLevel" + std::to_string(n) +
                         ".txt",
                     std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ScoreWinRate : public ScratchResources {
protected:
    void SetUp() override {
        ScratchResources::SetUp();
        RegisterBoardComponents();
        bot = std::make_unique<GameScoreBot>(folder / "bot");
        LevelsTool::SetScorePlayer([this](const std::string& text, uint32_t seed) {
            const GameScoreBot::Round r = bot->Play(text, seed);
            return LevelsTool::ScoreRound{r.won, r.score, r.moves};
        });
    }
    void TearDown() override {
        LevelsTool::SetScorePlayer(nullptr);
        bot.reset();
        // The bot's store is written out and let go before its folder goes.
        engine::SetPrefs(nullptr);
        engine::PrefsStore::WaitForWrites();
        ScratchResources::TearDown();
    }
    int Run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return LevelsTool::Run(args, out, err);
    }
    engine::App app;
    std::unique_ptr<GameScoreBot> bot;
    std::ostringstream out, err;
};

TEST_F(ScoreWinRate, EachRoundEndsAsTheRulesSayAndASeedReplaysItsRound) {
    const std::string level = ShippedObstacleLevel(372);
    ASSERT_FALSE(level.empty());
    int wins = 0, losses = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const GameScoreBot::Round r = bot->Play(level, seed);
        EXPECT_LT(r.moves, GameScoreBot::kMaxMoves) << "the round came to an end";
        EXPECT_GT(r.moves, 3) << "at least the first tray is placed";
        // A win as soon as 500 is reached; a loss below it, when nothing fits.
        if (r.won) EXPECT_GE(r.score, 500);
        else EXPECT_LT(r.score, 500);
        (r.won ? wins : losses) += 1;
        const GameScoreBot::Round again = bot->Play(level, seed);
        EXPECT_EQ(again.won, r.won);
        EXPECT_EQ(again.score, r.score);
        EXPECT_EQ(again.moves, r.moves);
    }
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
}

TEST_F(ScoreWinRate, SolveReportsTheRoundsOfEachSeedAndTheirTotal) {
    Write("ObstacleLevel1.txt", ShippedObstacleLevel(372));
    Write("ObstacleLevel2.txt", ShippedObstacleLevel(1));
    const std::string a = Folder() + "ObstacleLevel1.txt", b = Folder() + "ObstacleLevel2.txt";
    ASSERT_EQ(Run({"solve", "--seeds", "5", a, b}), LevelsTool::kExitOk) << out.str() << err.str();
    const std::string report = out.str();
    // What the player's own rounds of seeds 1 to 5 give, level by level.
    int total = 0;
    for (const std::string& file : {a, b}) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int won = 0;
        for (uint32_t seed = 1; seed <= 5; ++seed) won += bot->Play(text, seed).won;
        total += won;
        const std::regex line(std::regex_replace(file, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                              R"(: first tray placeable: .*; score challenge won by the simple player with (\d+) of 5 seeds)");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(report, m, line)) << report;
        EXPECT_EQ(std::stoi(m[1]), won) << file;
    }
    EXPECT_NE(report.find("score challenge won in " + std::to_string(total) + " of 10 rounds"), std::string::npos) << report;
}

TEST_F(ScoreWinRate, TheSeedCountIsAWholeNumberAndClamped) {
    Write("ObstacleLevel1.txt", ShippedObstacleLevel(5));
    const std::string file = Folder() + "ObstacleLevel1.txt";
    struct Case {
        const char* seeds;
        int code;
        const char* report;  // in the output
    };
    const Case cases[] = {
        {"0", LevelsTool::kExitOk, "of 1 seeds"},
        {"x", LevelsTool::kExitUsage, nullptr},
        {"2.5", LevelsTool::kExitUsage, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seeds);
        EXPECT_EQ(Run({"solve", "--seeds", c.seeds, file}), c.code) << out.str() << err.str();
        if (c.report) EXPECT_NE(out.str().find(c.report), std::string::npos) << out.str();
    }
    // No file after the count is a usage error.
    EXPECT_EQ(Run({"solve", "--seeds", "3"}), LevelsTool::kExitUsage);
}

}  // namespace
