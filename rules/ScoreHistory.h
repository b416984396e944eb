#pragma once
// The player's recent classic scores, as the spawner reads them to fix the difficulty class.
// The game reads the player records; tests hand in any history they like.
#include <vector>

class ScoreHistory {
public:
    virtual ~ScoreHistory() = default;
    virtual bool HasTenRecords() const = 0;
    virtual std::vector<int> GetScoreRecords() const = 0;
};

// The history kept by PlayerManager.
class PlayerScoreHistory : public ScoreHistory {
public:
    bool HasTenRecords() const override;
    std::vector<int> GetScoreRecords() const override;
    static PlayerScoreHistory& Shared();
};
