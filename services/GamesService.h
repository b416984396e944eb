#pragma once
// The platform's games service (PlayGameServicesHelper): sign-in, the best score on the
// leaderboard and the leaderboard screen. Until it exists the player never signs in.
#include <functional>

class GamesService {
public:
    virtual ~GamesService() = default;

    // Signed in (or tried) at least once.
    virtual bool IsInited() { return false; }
    // Signs the player in; `done` gets whether that worked.
    virtual void Init(std::function<void(bool signedIn)> done) {}
    // Reports a non-zero score when signed in; `done` runs once the report is answered, or
    // at once when nothing is reported.
    virtual void AddPlayScore(int score, std::function<void()> done) {
        if (done) done();
    }
    // Opens the leaderboard when signed in.
    virtual void ShowHighScoreLeaderBoards() {}
};
