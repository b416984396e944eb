/*
 * Reads the records from PlayerManager on every call and caches nothing, so a new score shows at
 * the next read.
 */
#include "rules/ScoreHistory.h"

#include "progress/PlayerManager.h"

bool PlayerScoreHistory::HasTenRecords() const { return PlayerManager::Instance().HasTenRecords(); }

std::vector<int> PlayerScoreHistory::GetScoreRecords() const {
    return PlayerManager::Instance().playerInfo.scoreRecords;
}

PlayerScoreHistory& PlayerScoreHistory::Shared() {
    static PlayerScoreHistory history;
    return history;
}
