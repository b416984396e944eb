#pragma once
// Sign-in to the platform's games service, the best score on the leaderboard and the
// leaderboard screen. A failed sign-in still counts as tried; later reports and shows then do
// nothing but call back. "Leaderboard:ReportScore" is sent only for a report that went through.
#include <functional>
#include <string>

#include "services/GamesService.h"

class PlayGameServicesHelper : public GamesService {
public:
    // The board of best classic scores.
    static constexpr const char* kLeaderboardId = "ninefold_best_score";

    static PlayGameServicesHelper& Instance();
    static void Reset();

    bool IsInited() override { return inited; }
    void Init(std::function<void(bool signedIn)> done) override;
    void AddPlayScore(int score, std::function<void()> done) override;
    void ShowHighScoreLeaderBoards() override;

    bool inited = false;
    std::string leaderboardId = kLeaderboardId;

private:
    bool activated_ = false;
};
