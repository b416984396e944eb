#include "rules/GameScore.h"

#include "rules/RoundRandom.h"

int GameScore::GetScoreCanClear(int clearCount, bool isStrike) {
    int base = RoundRandom::Range(perScoreRandom[0], perScoreRandom[1]);
    if (isStrike) base += RoundRandom::Range(extraScore[0], extraScore[1]);
    const int m = clearCount < 2 ? 1 : 2 * clearCount;
    const int points = base * m;
    currentScore += points;
    return points;
}

int GameScore::GetScoreNotClear(int count) {
    currentScore += count;
    return count;
}
