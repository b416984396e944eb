#include "progress/DataPlayerInfo.h"

#include <algorithm>

DataPlayerInfo DataPlayerInfo::Default() {
    DataPlayerInfo info;
    info.coins = kNewPlayerCoins;
    return info;
}

void DataPlayerInfo::AddScoreRecord(int score) {
    if (scoreRecords.size() > kScoreHistorySize - 1) {
        std::sort(scoreRecords.begin(), scoreRecords.end());
        scoreRecords.erase(scoreRecords.begin());
    }
    scoreRecords.push_back(score);
}
