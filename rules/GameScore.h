#pragma once
// The round's true score. A placement that clears nothing scores its squares; a clearing
// placement scores a random base (plus a random bonus during a strike) times 2 per line
// when several lines clear at once.
#include <cstdint>

class GameScore {
public:
    static constexpr int32_t kRecordInterval = 100;

    int32_t currentScore = 0;
    const int32_t perScoreRandom[2] = {20, 26};  // [low, high)
    const int32_t extraScore[2] = {10, 13};      // strike bonus, [low, high)

    explicit GameScore(int32_t lastScore = 0) : currentScore(lastScore) {}

    int GetScoreCanClear(int clearCount, bool isStrike);
    int GetScoreNotClear(int count);
    int GetCurrentScore() const { return currentScore; }
    void SetCurrentScore(int32_t score) { currentScore = score; }
    // The score rounded down to a multiple of the record interval.
    int GetSetionMinScore() const { return kRecordInterval * (currentScore / kRecordInterval); }
};
