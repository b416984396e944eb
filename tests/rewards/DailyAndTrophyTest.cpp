// Rewards outside the phase table: won daily challenges, the month's medal thresholds, and the
// trophy rank reached by the best classic score.
#include <optional>

#include "platform/engine/Log.h"
#include "platform/engine/ui/Text.h"
#include "progress/RewardType.h"
#include "rewards/RewardFixture.h"

namespace {

using DailyRewardTest = RewardFixture;
using TrophyRankTest = RewardFixture;
using MedalsTest = RewardFixture;

// A finish count of 0 pays the same as the first win; from 2 on, the three paying modes give just
// the few coins. Obstacle mode and the unknown mode 0 give nothing, however often they are won.
TEST_F(DailyRewardTest, RewardByModeAndWin) {
    struct Case {
        int mode, finishTimes;
        std::optional<DataReward> reward;
        int coins, rotate, refresh;  // added to the stock
    };
    const Case cases[] = {
        {DataConfig::Id_ScoreMode, 1, DataReward(RewardType::Coin, 10), 10, 0, 0},
        {DataConfig::Id_ScoreMode, 0, DataReward(RewardType::Coin, 10), 10, 0, 0},
        {DataConfig::Id_ScoreMode, 2, DataReward(RewardType::fewCoins, 5), 5, 0, 0},
        {DataConfig::Id_CollectMode, 1, DataReward(RewardType::Prop_Rotate, 1), 0, 1, 0},
        {DataConfig::Id_CollectMode, 3, DataReward(RewardType::fewCoins, 5), 5, 0, 0},
        {DataConfig::Id_ClearMode, 1, DataReward(RewardType::Prop_Refresh, 1), 0, 0, 1},
        {DataConfig::Id_ClearMode, 2, DataReward(RewardType::fewCoins, 5), 5, 0, 0},
        {DataConfig::Id_ObstacleMode, 1, std::nullopt, 0, 0, 0},
        {DataConfig::Id_ObstacleMode, 2, std::nullopt, 0, 0, 0},
        {0, 1, std::nullopt, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", win " << c.finishTimes);
        // The stock is not reset between cases and grows from row to row, so each row compares
        // with what was stored just before its own call.
        const int coins = StoredPlayerInfo().coins;
        const DataPlayerProps props = StoredProps();
        // The call does two things at once: it answers with the reward for display and has already
        // put it into the stored stock, which the next three checks read back.
        EXPECT_EQ(rewards.GetDailyLevelReward(c.mode, c.finishTimes), c.reward);
        EXPECT_EQ(StoredPlayerInfo().coins, coins + c.coins);
        EXPECT_EQ(StoredProps().rotate, props.rotate + c.rotate);
        EXPECT_EQ(StoredProps().refresh, props.refresh + c.refresh);
    }
}

TEST_F(DailyRewardTest, TunedAmountsArePaidAndNonPositiveOnesRefused) {
    // The amounts are read when the reward is given, so changing these members after setup takes
    // effect on the next call.
    rewards.coinsReward = 25;
    rewards.fewCoinsReward = -5;
    const int coins = StoredPlayerInfo().coins;
    EXPECT_EQ(rewards.GetDailyLevelReward(DataConfig::Id_ScoreMode, 1), DataReward(RewardType::Coin, 25));
    engine::LogCapture log;
    EXPECT_FALSE(rewards.GetDailyLevelReward(DataConfig::Id_ScoreMode, 2).has_value());
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "not positive"));
    // Only the first call paid. The refused -5 must not be taken off the coins, so the total is
    // the starting stock plus 25.
    EXPECT_EQ(StoredPlayerInfo().coins, coins + 25);
}

TEST_F(TrophyRankTest, BreakRecordWinNewTrophy) {
    struct Case {
        int storedRank, best, result, rankAfter;
    };
    // The result is the new rank, or -1 when none is won. A threshold counts as reached when the
    // score equals it: 499 wins nothing and 500 wins rank 1. With 4100 the jump goes from rank 2
    // straight to 4, and rank 3 is not reported separately.
    const Case cases[] = {
        {2, 4100, 4, 4},      // two ranks at once: the highest is won
        {2, 1200, -1, 2},     // still rank 2
        {2, 2500, 3, 3},      // exactly at a threshold
        {0, 499, -1, 0},      // rank 0 is where everyone starts
        {0, 500, 1, 1},
        {3, 12000, 8, 8},     // the top rank
        {8, 50000, -1, 8},    // nothing above the top
        {-2, 600, 1, 1},      // a corrupted rank is mended by the next best
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.storedRank << ", best " << c.best);
        records.playerInfo.mTrophyToScoreRank = c.storedRank;
        records.playerInfo.bestScoreEver = c.best;
        // Saved as well as set in memory, so that the stored rank checked below starts from this
        // row and not from the one before.
        records.SavePlayerInfo();
        EXPECT_EQ(rewards.BreakRecordWinNewTrophy(), c.result);
        EXPECT_EQ(StoredPlayerInfo().mTrophyToScoreRank, c.rankAfter);
    }
}

TEST_F(TrophyRankTest, WonRankNamesItsTrophyImage) {
    records.playerInfo.mTrophyToScoreRank = 1;
    records.playerInfo.bestScoreEver = 6500;
    const int won = rewards.BreakRecordWinNewTrophy();
    ASSERT_EQ(won, 5);
    // The image number runs one ahead of the rank: rank 5 names trophy 006.
    EXPECT_EQ(records.GetRankTrophyName(won), "1x-trophy_006");
    // The same best score wins nothing the second time.
    EXPECT_EQ(rewards.BreakRecordWinNewTrophy(), -1);
}

// The third threshold comes to three per day of the month, held at 90: 28 days give 84, 29 give
// 87, 30 give 90, and 31 stay at 90. The leap year 2028 guards against a fixed length for
// February.
TEST_F(MedalsTest, ThirdThresholdFollowsTheMonth) {
    struct Case {
        DateTime day;
        int third;
    };
    for (const Case& c : {Case{DateTime(2026, 2, 10), 84}, Case{DateTime(2028, 2, 29), 87},
                          Case{DateTime(2026, 4, 30), 90}, Case{DateTime(2026, 3, 31), 90},
                          Case{DateTime(2026, 12, 1), 90}}) {
        SCOPED_TRACE(testing::Message() << c.day.Year() << "-" << c.day.Month());
        SetToday(c.day);
        rewards.InitMedalsPhase();
        EXPECT_EQ(rewards.medalsPhase, (std::vector<int>{15, 45, c.third}));
    }
}

TEST_F(MedalsTest, ThresholdsGoIntoTheLabelsInOrder) {
    // The date must be set before Init, because the third threshold is worked out from the current
    // month.
    SetToday(DateTime(2026, 2, 3));
    rewards.Init();
    engine::Text a, b, c;
    // An empty slot is skipped but keeps its place, so the label after it gets the third
    // threshold, 84, and not the second, 45.
    rewards.InitMedalPrgressText({&a, nullptr, &c});
    EXPECT_EQ(a.text, "15");
    EXPECT_EQ(c.text, "84");
    // Fewer labels than thresholds: the rest are not written anywhere.
    a.text = b.text = "";
    rewards.InitMedalPrgressText({&a, &b});
    EXPECT_EQ(a.text, "15");
    EXPECT_EQ(b.text, "45");
}

}  // namespace
