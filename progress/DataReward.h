#pragma once
// One reward: a reward code (coins up to 10000, 10101 rotate prop, 10102 refresh prop, ...)
// and an amount.
#include <optional>
#include <string>

struct DataReward {
    int type = 0;
    int count = 0;

    DataReward() = default;
    DataReward(int rewardType, int rewardCount) : type(rewardType), count(rewardCount) {}

    // The sprite the reward is shown with (RewardType::GetIcon); none for a code without one.
    std::optional<std::string> icon() const;

    bool operator==(const DataReward&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("type", self.type);
        v("count", self.count);
    }
};
