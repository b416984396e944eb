// The classic game's phase gifts: when a gift is due, what it is, what it pays, and how the
// phase moves on (one phase per check, the stored phase one behind the phase in use).
#include <array>

#include "platform/engine/Log.h"
#include "progress/RewardType.h"
#include "rewards/RewardFixture.h"

namespace {

class PhaseRewardTest : public RewardFixture {
protected:
    void InitWith(const std::string& table, int phase, int total, int target) {
        WriteConfig(table);
        SetRewardRecord(phase, total, target);
        rewards.Init();
    }
};

TEST_F(PhaseRewardTest, InitMovesOnOnePhaseAndEachCheckOneMore) {
    InitWith(Table({{0, 100}, {300, 200}, {900, 400}}), 1, 1000, 0);
    // The total is past every phase, yet start-up moves by one step only.
    EXPECT_EQ(rewards.currentRewardPhase, 2);
    EXPECT_EQ(StoredRewardRecord().currentPhase, 1);
    EXPECT_EQ(rewards.GetCurrentPhase(), 1);

    EXPECT_TRUE(rewards.CheckReachNextPhase(1000));
    EXPECT_EQ(rewards.currentRewardPhase, 3);
    EXPECT_EQ(StoredRewardRecord().currentPhase, 2);
    // The last phase lasts for ever.
    EXPECT_FALSE(rewards.CheckReachNextPhase(1000000));
    EXPECT_EQ(rewards.currentRewardPhase, 3);
    EXPECT_EQ(StoredRewardRecord().currentPhase, 2);

    // The next run finds the same phase in use.
    PlayerManager nextRun;
    nextRun.Init();
    RewardManager again(nextRun);
    again.Init();
    EXPECT_EQ(again.currentRewardPhase, 3);
}

TEST_F(PhaseRewardTest, CheckNeedsTheNextPhasesScore) {
    InitWith(Table({{0, 100}, {300, 200}, {900, 400}}), 1, 0, 0);
    ASSERT_EQ(rewards.currentRewardPhase, 1);
    EXPECT_FALSE(rewards.CheckReachNextPhase(299));
    EXPECT_EQ(rewards.currentRewardPhase, 1);
    EXPECT_TRUE(rewards.CheckReachNextPhase(300));
    EXPECT_EQ(rewards.currentRewardPhase, 2);
    EXPECT_FALSE(rewards.CheckReachNextPhase(899));
    EXPECT_EQ(StoredRewardRecord().currentPhase, 1);
}

// A stored phase the table cannot play (a corrupted record, or a shorter table than the one the
// phase was reached with) is played as the nearest phase; the record itself is left alone.
TEST_F(PhaseRewardTest, StoredPhaseOutsideTheTableIsPlayedAsTheNearest) {
    struct Case {
        int stored;
        int inUse;
    };
    // A negative phase is no phase at all: the record refuses it on load (see the records'
    // own tests) and the game starts from phase 1 without the table's warning.
    for (const Case c : {Case{0, 1}, Case{3, 3}, Case{9, 3}}) {
        SCOPED_TRACE(c.stored);
        rewards.rewardConfig.Clear();
        engine::LogCapture log;
        InitWith(Table({{0, 100}, {300, 200}, {900, 400}}), c.stored, 0, 0);
        EXPECT_EQ(rewards.currentRewardPhase, c.inUse);
        EXPECT_EQ(StoredRewardRecord().currentPhase, c.stored);
        EXPECT_EQ(log.ContainsAt(engine::LogLevel::Warning, "outside the table"), c.stored != c.inUse);
        EXPECT_TRUE(rewards.CanGetReward(400));  // a phase is always there to ask
    }
}

TEST_F(PhaseRewardTest, GiftIsDueAtTheTargetAndProgressIsCapped) {
    InitWith(Table({{0, 200}, {5000, 800}}), 1, 0, 0);
    struct Case {
        int score;
        bool due;
        float progress;
    };
    for (const Case c : {Case{0, false, 0.0f}, Case{-50, false, 0.0f}, Case{100, false, 0.5f},
                         Case{199, false, 0.995f}, Case{200, true, 1.0f}, Case{350, true, 1.0f}}) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(rewards.CanGetReward(c.score), c.due);
        EXPECT_FLOAT_EQ(rewards.GetProgress(c.score), c.progress);
    }
    // The next phase's target counts once it is in use.
    ASSERT_TRUE(rewards.CheckReachNextPhase(5000));
    EXPECT_FALSE(rewards.CanGetReward(350));
    EXPECT_FLOAT_EQ(rewards.GetProgress(400), 0.5f);
}

TEST_F(PhaseRewardTest, GiftKindFollowsTheTwoDraws) {
    PhaseRewardConfig phase;
    phase.target = 100;
    phase.rewards["coin"] = 30;
    phase.rewards["prop"] = 2;
    struct Case {
        int first, second, type, count;
    };
    for (const Case c : {Case{4, 0, RewardType::Coin, 30}, Case{9, 9, RewardType::Coin, 30},
                         Case{3, 5, RewardType::Prop_Rotate, 2}, Case{0, 9, RewardType::Prop_Rotate, 2},
                         Case{3, 4, RewardType::Prop_Refresh, 2}, Case{0, 0, RewardType::Prop_Refresh, 2}}) {
        SCOPED_TRACE(testing::Message() << c.first << "," << c.second);
        auto gift = RewardManager::ChoosePhaseGift(phase, c.first, c.second);
        ASSERT_TRUE(gift.has_value());
        EXPECT_EQ(*gift, DataReward(c.type, c.count));
    }
    // Over every pair of draws: coins six times in ten, each prop two in ten.
    std::array<int, 3> seen{};
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b) {
            const int t = RewardManager::ChoosePhaseGift(phase, a, b)->type;
            ++seen[t == RewardType::Coin ? 0 : t == RewardType::Prop_Rotate ? 1 : 2];
        }
    EXPECT_EQ(seen, (std::array<int, 3>{60, 20, 20}));
}

TEST_F(PhaseRewardTest, GiftIsPaidAndItsTargetTakenOff) {
    WriteConfig(R"([{"score":0,"target":150,"rewards":{"coin":20,"prop":1}}])");
    SetRewardRecord(1, 0, 0);
    rewards.Init();
    std::array<int, 3> kinds{};
    for (int i = 0; i < 200; ++i) {
        SetRewardRecord(1, 0, 350);
        const int coins = records.GetPlayerCoins();
        const int rotate = records.playerProps.rotate;
        const int refresh = records.playerProps.refresh;
        auto gift = rewards.GetPhaseReward();
        ASSERT_TRUE(gift.has_value());
        EXPECT_EQ(StoredRewardRecord().targetScore, 200);
        if (gift->type == RewardType::Coin) {
            ++kinds[0];
            EXPECT_EQ(*gift, DataReward(RewardType::Coin, 20));
            EXPECT_EQ(StoredPlayerInfo().coins, coins + 20);
        } else if (gift->type == RewardType::Prop_Rotate) {
            ++kinds[1];
            EXPECT_EQ(gift->count, 1);
            EXPECT_EQ(StoredProps().rotate, rotate + 1);
        } else {
            ++kinds[2];
            ASSERT_EQ(*gift, DataReward(RewardType::Prop_Refresh, 1));
            EXPECT_EQ(StoredProps().refresh, refresh + 1);
        }
    }
    for (int k : kinds) EXPECT_GT(k, 20);  // every kind turns up, coins most
    EXPECT_GT(kinds[0], kinds[1] + kinds[2]);
}

// A phase with nothing to give (an empty gift list, or no amount for the kind drawn) gives no
// gift, takes nothing off the target and does not move on to the next phase.
TEST_F(PhaseRewardTest, PhaseWithoutGiftChangesNothing) {
    InitWith(Table({{0, 100}, {300, 200}}), 1, 1000, 0);
    ASSERT_EQ(rewards.currentRewardPhase, 2);
    rewards.currentRewardPhase = 1;  // the next phase is due at the next check
    struct Case {
        const char* name;
        OrderedMap<std::string, int> gifts;
        const char* error;
    };
    OrderedMap<std::string, int> zero;
    zero["coin"] = 0;
    zero["prop"] = 0;
    for (const Case& c : {Case{"empty", {}, "config.rewards.Count=0,error"},
                          Case{"zero amounts", zero, "no usable amount"}}) {
        SCOPED_TRACE(c.name);
        rewards.rewardConfig[1].rewards = c.gifts;
        SetRewardRecord(1, 1000, 150);
        const DataPlayerInfo info = StoredPlayerInfo();
        const DataPlayerProps props = StoredProps();
        engine::LogCapture log;

        EXPECT_FALSE(rewards.HandOutPhaseReward().has_value());
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, c.error));
        EXPECT_EQ(rewards.currentRewardPhase, 1);
        EXPECT_EQ(StoredRewardRecord(), (DataPlayerRewardInfo{1, 1000, 150}));
        EXPECT_EQ(StoredPlayerInfo().coins, info.coins);
        EXPECT_EQ(StoredProps(), props);
    }
}

TEST_F(PhaseRewardTest, HandOutPaysOneGiftAndMovesOnePhase) {
    InitWith(Table({{0, 100}, {300, 200}, {600, 400}}), 1, 0, 0);
    // Nothing due yet.
    SetRewardRecord(1, 90, 90);
    EXPECT_FALSE(rewards.HandOutPhaseReward().has_value());
    EXPECT_EQ(StoredRewardRecord(), (DataPlayerRewardInfo{1, 90, 90}));

    // Two gifts' worth and a total past two phases: one gift, one phase.
    SetRewardRecord(1, 700, 250);
    ASSERT_TRUE(rewards.HandOutPhaseReward().has_value());
    EXPECT_EQ(rewards.currentRewardPhase, 2);
    EXPECT_EQ(StoredRewardRecord(), (DataPlayerRewardInfo{1, 700, 150}));
    // The rest is short of phase 2's target of 200.
    EXPECT_FALSE(rewards.HandOutPhaseReward().has_value());

    SetRewardRecord(1, 700, 200);
    ASSERT_TRUE(rewards.HandOutPhaseReward().has_value());
    EXPECT_EQ(rewards.currentRewardPhase, 3);
    EXPECT_EQ(StoredRewardRecord(), (DataPlayerRewardInfo{2, 700, 0}));
}

TEST_F(PhaseRewardTest, WithoutATableNothingIsDueOrGiven) {
    rewards.rewardConfig.Clear();
    SetRewardRecord(1, 5000, 5000);
    engine::LogCapture log;
    EXPECT_FALSE(rewards.CanGetReward(5000));
    EXPECT_FLOAT_EQ(rewards.GetProgress(5000), 0.0f);
    EXPECT_FALSE(rewards.CheckReachNextPhase(5000));
    EXPECT_FALSE(rewards.GetPhaseReward().has_value());
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "config.rewards.Count=0,error"));
    EXPECT_EQ(StoredRewardRecord(), (DataPlayerRewardInfo{1, 5000, 5000}));
}

}  // namespace
