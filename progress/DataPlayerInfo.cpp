/*
 * Builds a new player's record, resets bad values after loading and keeps the score history within
 * its limit. Each reset adds a line to `problems`, which the caller can report.
 */
#include "progress/DataPlayerInfo.h"

#include <algorithm>

#include "services/Counter.h"

DataPlayerInfo DataPlayerInfo::Default() {
    DataPlayerInfo info;
    info.coins = kNewPlayerCoins;
    return info;
}

void DataPlayerInfo::ResetInsaneFields(std::vector<std::string>& problems) {
    counter::Keep("startTimes", startTimes, 0, problems);
    counter::Keep("dailyStartTimes", dailyStartTimes, 0, problems);
    counter::Keep("bestScoreEver", bestScoreEver, 0, problems);
    counter::Keep("coins", coins, kNewPlayerCoins, problems);
    counter::Keep("mTrophyToScoreRank", mTrophyToScoreRank, 0, problems, 0, kMaxTrophyRank);
    const size_t before = scoreRecords.size();
    // Bad entries go before the length is checked, so they cannot push real scores out of the ten
    // kept.
    std::erase_if(scoreRecords, [](int s) { return !counter::Sane(s); });
    if (scoreRecords.size() != before)
        problems.push_back("scoreRecords: " + std::to_string(before - scoreRecords.size()) + " entries are not scores");
    if (scoreRecords.size() > kScoreHistorySize) {
        problems.push_back("scoreRecords: " + std::to_string(scoreRecords.size()) + " entries, more than " +
                           std::to_string(kScoreHistorySize));
        // New scores are appended, so the tail is kept: 12 entries lose the first 2.
        scoreRecords.erase(scoreRecords.begin(), scoreRecords.end() - kScoreHistorySize);
    }
}

void DataPlayerInfo::AddScoreRecord(int score) {
    score = counter::Clamp(score);
    if (scoreRecords.size() > kScoreHistorySize - 1) {
        // Sorting brings the lowest score to the front, where the erase removes it.
        std::sort(scoreRecords.begin(), scoreRecords.end());
        scoreRecords.erase(scoreRecords.begin());
    }
    scoreRecords.push_back(score);
}
