#pragma once
// Progress through the classic game's phase rewards.
struct DataPlayerRewardInfo {
    int currentPhase = 0;
    int scoreInTotal = 0;
    int targetScore = 0;  // never below 0

    static DataPlayerRewardInfo Default() { return DataPlayerRewardInfo{1, 0, 0}; }

    bool operator==(const DataPlayerRewardInfo&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("currentPhase", self.currentPhase);
        v("scoreInTotal", self.scoreInTotal);
        v("targetScore", self.targetScore);
    }
};
