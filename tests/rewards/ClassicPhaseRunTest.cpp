// The shipped table played the way the classic game feeds it: every placement's points go to the
// total (counted only while the stored phase is below 5) and to the target score, and a gift is
// handed out whenever one is due.
#include <vector>

#include "rewards/RewardFixture.h"

namespace {

class ClassicPhaseRunTest : public RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        engine::Resources::SetRoots(oldRoots);  // the shipped table
        rewards.Init();
    }
    // Plays `points` in steps of 50 (every target is a multiple of it, so gifts land exactly);
    // answers the total score at which each gift came.
    std::vector<int> Play(int points) {
        std::vector<int> gifts;
        for (int played = 0; played < points; played += 50) {
            records.AddUpTotoalScore(50, 5);
            records.AddUpTargetScore(50);
            if (rewards.HandOutPhaseReward()) gifts.push_back(played + 50);
        }
        return gifts;
    }
};

TEST_F(ClassicPhaseRunTest, GiftsComeOftenAtFirstAndRarelyLater) {
    ASSERT_EQ(rewards.currentRewardPhase, 1);
    const std::vector<int> gifts = Play(30000);
    ASSERT_GE(gifts.size(), 10u);
    // The first gift comes within the first couple of hundred points.
    EXPECT_LE(gifts.front(), 200);
    // The gaps between gifts never shrink.
    for (size_t i = 2; i < gifts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(gifts[i] - gifts[i - 1], gifts[i - 1] - gifts[i - 2]);
    }
    // The last phase is reached and kept; the total stops counting there.
    EXPECT_EQ(rewards.currentRewardPhase, rewards.PhaseCount());
    EXPECT_EQ(StoredRewardRecord().currentPhase, rewards.PhaseCount() - 1);
    const int frozenTotal = StoredRewardRecord().scoreInTotal;
    Play(1000);
    EXPECT_EQ(StoredRewardRecord().scoreInTotal, frozenTotal);
    EXPECT_EQ(rewards.currentRewardPhase, rewards.PhaseCount());
}

}  // namespace
