// The reward codes' icons, and the phase table: reading it, refusing tables the game cannot
// play with, falling back to the built-in one, and the shipped table's design.
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/Log.h"
#include "progress/RewardType.h"
#include "rewards/RewardFixture.h"

namespace {

using RewardConfigTest = RewardFixture;

TEST(RewardTypeTest, IconOfEachCode) {
    struct Case {
        int type;
        std::optional<std::string> icon;
    };
    // Three coin codes share one icon and the two concrete props have their own. Key and Prop are
    // known codes without an icon, and they answer just as the unknown code 10001 does: an empty
    // optional and a logged error.
    const Case cases[] = {
        {RewardType::fewCoins, "coin_x128"},     {RewardType::greatCoins, "coin_x128"},
        {RewardType::Coin, "coin_x128"},         {RewardType::Prop_Rotate, "icon_rotation"},
        {RewardType::Prop_Refresh, "icon_shuffle"}, {RewardType::Key, std::nullopt},
        {RewardType::Prop, std::nullopt},        {10001, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        engine::LogCapture log;
        EXPECT_EQ(RewardType::GetIcon(c.type), c.icon);
        // The reward's own icon() must agree with the lookup by code; the count of 3 plays no part
        // in it.
        EXPECT_EQ(DataReward(c.type, 3).icon(), c.icon);
        EXPECT_EQ(log.ContainsAt(engine::LogLevel::Error, "Reward_GetIcon wrong."), !c.icon.has_value());
    }
}

TEST(PhaseTableTest, ReadsPhasesInOrder) {
    std::string why;
    // The second phase names "prop" before "coin" and carries an extra key. Amounts are therefore
    // found by name and not by position, and a key the reader does not know is no ground for
    // refusal.
    auto table = PhaseRewardConfig::ReadTable(
        R"([{"score":0,"target":150,"rewards":{"coin":20,"prop":1}},
            {"score":600,"target":300,"rewards":{"prop":2,"coin":25},"note":"ignored"}])",
        why);
    ASSERT_TRUE(table.has_value()) << why;
    ASSERT_EQ(table->size(), 2u);
    EXPECT_EQ((*table)[0].score, 0);
    EXPECT_EQ((*table)[0].target, 150);
    EXPECT_EQ((*table)[1].score, 600);
    EXPECT_EQ((*table)[1].target, 300);
    EXPECT_EQ((*table)[1].Amount("coin"), 25);
    EXPECT_EQ((*table)[1].Amount("prop"), 2);
}

TEST(PhaseTableTest, RefusesTablesTheGameCannotPlay) {
    const std::string good = R"({"score":0,"target":150,"rewards":{"coin":20,"prop":1}})";
    struct Case {
        std::string text;
        const char* why;
    };
    // The cases run from the text as a whole, through single fields, to the order between phases.
    // Reasons count phases from 1, so the 7 in second place is reported as phase 2. A score may be
    // 0 but a target must be at least 1, and 9999999999 is refused because it is past the
    // 2147483647 a 32-bit int can hold. Scores may not fall: 500 after 600 is blamed on the later
    // phase.
    const Case cases[] = {
        {"[{\"score\":0,", "not valid JSON"},
        {good, "non-empty array"},
        {"[]", "non-empty array"},
        {"[" + good + ",7]", "phase 2: is not an object"},
        {R"([{"target":150,"rewards":{"coin":20,"prop":1}}])", "phase 1: \"score\""},
        {R"([{"score":-1,"target":150,"rewards":{"coin":20,"prop":1}}])", "phase 1: \"score\""},
        {R"([{"score":0,"target":0,"rewards":{"coin":20,"prop":1}}])", "phase 1: \"target\" must be a whole number of at least 1"},
        {R"([{"score":0,"target":1.5,"rewards":{"coin":20,"prop":1}}])", "phase 1: \"target\""},
        {R"([{"score":0,"target":"150","rewards":{"coin":20,"prop":1}}])", "phase 1: \"target\""},
        {R"([{"score":0,"target":9999999999,"rewards":{"coin":20,"prop":1}}])", "phase 1: \"target\""},
        {R"([{"score":0,"target":150}])", "phase 1: \"rewards\" must be an object"},
        {R"([{"score":0,"target":150,"rewards":[20,1]}])", "phase 1: \"rewards\" must be an object"},
        {R"([{"score":0,"target":150,"rewards":{"coin":20}}])", "phase 1: \"rewards\" needs \"prop\""},
        {R"([{"score":0,"target":150,"rewards":{"coin":0,"prop":1}}])", "phase 1: \"rewards\" needs \"coin\""},
        {R"([{"score":0,"target":150,"rewards":{"coin":20,"prop":"1"}}])", "phase 1: \"rewards\".\"prop\""},
        {"[" + good + R"(,{"score":600,"target":300,"rewards":{"coin":20,"prop":1}},
               {"score":500,"target":300,"rewards":{"coin":20,"prop":1}}])",
         "phase 3: \"score\" 500 is below the 600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh string for each case keeps an earlier reason from matching. Only a part of the
        // reason is compared, so its wording can change around that part.
        std::string why;
        EXPECT_FALSE(PhaseRewardConfig::ReadTable(c.text, why).has_value());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

// A table with one bad phase is replaced as a whole and not patched: the third case has a usable
// score and target, yet the missing "prop" brings in every built-in phase.
TEST_F(RewardConfigTest, UnusableResourceFallsBackToTheBuiltInTable) {
    struct Case {
        std::optional<std::string> text;
        const char* why;
    };
    const Case cases[] = {
        {std::nullopt, "missing"},
        {"  \n", "empty"},
        {R"([{"score":0,"target":150,"rewards":{"coin":20}}])", "phase 1"},
    };
    const auto builtIn = PhaseRewardConfig::BuiltInTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Removing the folder takes away the file of the case before; WriteConfig makes the folder
        // again when the case has a text, and without one the resource stays missing.
        std::filesystem::remove_all(dir / "assets");
        if (c.text) WriteConfig(*c.text);
        // Each case starts with no table, so the phases found below come from this load and not
        // from the previous case's fallback.
        rewards.rewardConfig.Clear();
        engine::LogCapture log;
        rewards.LoadRewardConfig();
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, DataConfig::Res_PhaseRewardConfigPath));
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, c.why));
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "using the built-in table"));
        // This has to stop the test on a mismatch, because the loop below uses the count to index
        // builtIn.
        ASSERT_EQ(rewards.PhaseCount(), static_cast<int>(builtIn.size()));
        // Find counts phases from 1 while the vector counts from 0, so Find(1) is compared with
        // builtIn[0].
        for (int i = 1; i <= rewards.PhaseCount(); ++i) EXPECT_EQ(*rewards.rewardConfig.Find(i), builtIn[i - 1]);
    }
}

TEST_F(RewardConfigTest, LoadsOnlyWhenNoTableIsLoaded) {
    WriteConfig(Table({{0, 100}, {300, 200}}));
    rewards.LoadRewardConfig();
    ASSERT_EQ(rewards.PhaseCount(), 2);
    EXPECT_EQ(rewards.rewardConfig.Find(2)->target, 200);
    // The file now holds a single phase with target 999. Init must still see two phases and a
    // first target of 100, which shows that a loaded table is kept and the resource is not read
    // again.
    WriteConfig(Table({{0, 999}}));
    rewards.Init();
    EXPECT_EQ(rewards.PhaseCount(), 2);
    EXPECT_EQ(rewards.rewardConfig.Find(1)->target, 100);
}

TEST_F(RewardConfigTest, InitLogsThePhaseInUse) {
    WriteConfig(Table({{0, 100}, {300, 200}}));
    // The total of 300 is exactly the second phase's score, which is enough: Init moves from the
    // stored phase 1 to phase 2 and logs the new one.
    SetRewardRecord(1, 300, 0);
    engine::LogCapture log;
    rewards.Init();
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Info, "CurrentRewardPhase: 2"));
    EXPECT_FALSE(log.ContainsAt(engine::LogLevel::Error, ""));
}

// The shipped table and the built-in copy keep the design: readable, six phases (the classic
// game stops counting the total once phase 6 is in use, so a seventh is never reached), gifts
// rarer and bigger phase by phase.
TEST_F(RewardConfigTest, ShippedAndBuiltInTablesKeepTheDesign) {
    // SetUp points the resources at the temporary folder, where no table has been written; the
    // real roots are needed to reach the shipped one.
    engine::Resources::SetRoots(oldRoots);
    auto text = engine::Resources::LoadText(DataConfig::Res_PhaseRewardConfigPath);
    ASSERT_TRUE(text.has_value());
    std::string why;
    auto shipped = PhaseRewardConfig::ReadTable(*text, why);
    ASSERT_TRUE(shipped.has_value()) << why;

    // The built-in table is written out as JSON and read back, so it must pass the same checks as
    // a table from a resource.
    nlohmann::json builtInJson = nlohmann::json::array();
    for (const auto& p : PhaseRewardConfig::BuiltInTable())
        builtInJson.push_back({{"score", p.score}, {"target", p.target},
                               {"rewards", {{"coin", *p.Amount("coin")}, {"prop", *p.Amount("prop")}}}});
    auto builtIn = PhaseRewardConfig::ReadTable(builtInJson.dump(), why);
    ASSERT_TRUE(builtIn.has_value()) << why;

    // Each table is held to the design on its own; the two are not compared with each other.
    for (const auto* table : {&*shipped, &*builtIn}) {
        ASSERT_EQ(table->size(), 6u);
        EXPECT_EQ(table->front().score, 0);
        for (size_t i = 1; i < table->size(); ++i) {
            SCOPED_TRACE(i + 1);
            const auto& before = (*table)[i - 1];
            const auto& p = (*table)[i];
            EXPECT_GT(p.score, before.score);
            EXPECT_GT(p.target, before.target);
            // Score and target must grow strictly, but the coin gift may stay the same, since a
            // larger target alone lowers the coins per point. As an example, 20 coins for 150
            // points is about 0.133 and 25 for 300 is about 0.083.
            EXPECT_GE(*p.Amount("coin"), *before.Amount("coin"));
            // Coins per point fall.
            EXPECT_LT(double(*p.Amount("coin")) / p.target, double(*before.Amount("coin")) / before.target);
        }
    }
}

}  // namespace
