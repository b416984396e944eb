#include "rules/GameScore.h"

#include "rules/RoundRandom.h"
#include "services/Counter.h"

int GameScore::GetScoreCanClear(int clearCount, bool isStrike) {
    int base = RoundRandom::Range(perScoreRandom[0], perScoreRandom[1]);
    if (isStrike) base += RoundRandom::Range(extraScore[0], extraScore[1]);
    const int m = clearCount < 2 ? 1 : 2 * clearCount;
    const int points = base * m;
    // A score stays a stored counter: a resumed score near the cap cannot wrap.
    currentScore = counter::Add(currentScore, points);
    return points;
}

int GameScore::GetScoreNotClear(int count) {
    currentScore = counter::Add(currentScore, count);
    return count;
}
