#pragma once
// Progress through the classic game's phase rewards.
#include <string>
#include <vector>

#include "services/Counter.h"

struct DataPlayerRewardInfo {
    int currentPhase = 0;
    int scoreInTotal = 0;
    int targetScore = 0;  // never below 0

    static DataPlayerRewardInfo Default() { return DataPlayerRewardInfo{1, 0, 0}; }
    // On load: values outside 0 to counter::kMax take their defaults.
    void ResetInsaneFields(std::vector<std::string>& problems) {
        counter::Keep("currentPhase", currentPhase, Default().currentPhase, problems);
        counter::Keep("scoreInTotal", scoreInTotal, 0, problems);
        counter::Keep("targetScore", targetScore, 0, problems);
    }

    bool operator==(const DataPlayerRewardInfo&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("currentPhase", self.currentPhase);
        v("scoreInTotal", self.scoreInTotal);
        v("targetScore", self.targetScore);
    }
};
