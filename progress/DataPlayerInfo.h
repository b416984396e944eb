#pragma once
// Play counts, best score, coins, trophy rank, monthly trophies and the last classic scores.
#include <string>
#include <vector>

#include "services/OrderedMap.h"

struct DataPlayerInfo {
    int startTimes = 0;       // classic games started
    int dailyStartTimes = 0;  // daily games started (nothing raises it now; still counts as play)
    int bestScoreEver = 0;
    int coins = 0;  // never below 0
    // Index into PlayerManager's trophy-rank thresholds that the best score has reached.
    int mTrophyToScoreRank = 0;
    // year -> months whose monthly trophy was won.
    OrderedMap<int, std::vector<int>> trophyList;
    // The latest classic scores, at most 10.
    std::vector<int> scoreRecords;

    static constexpr int kNewPlayerCoins = 150;
    static constexpr size_t kScoreHistorySize = 10;

    static DataPlayerInfo Default();

    // Appends to the history; a full history first drops its lowest score (even when the new
    // one is lower still).
    void AddScoreRecord(int score);

    // Highest index into PlayerManager's trophy-rank thresholds.
    static constexpr int kMaxTrophyRank = 8;
    // On load: counters outside 0 to counter::kMax and a rank outside the thresholds take their
    // defaults; history entries that are not scores are dropped, and only the last ten kept.
    void ResetInsaneFields(std::vector<std::string>& problems);

    bool operator==(const DataPlayerInfo&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("startTimes", self.startTimes);
        v("dailyStartTimes", self.dailyStartTimes);
        v("bestScoreEver", self.bestScoreEver);
        v("coins", self.coins);
        v("mTrophyToScoreRank", self.mTrophyToScoreRank);
        v("trophyList", self.trophyList);
        v("scoreRecords", self.scoreRecords);
    }
};
