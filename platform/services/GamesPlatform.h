#pragma once
// The platform's games service: sign-in of the local user, scores reported to leaderboards by
// identifier, and the leaderboard screen. Answers come later on the main thread (the next frame).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct LeaderboardEntry {
    int score = 0;
    std::int64_t date = 0;  // Unix seconds of the report
    bool operator==(const LeaderboardEntry&) const = default;
};

class GamesPlatform {
public:
    virtual ~GamesPlatform() = default;
    // Builds the client configuration and activates the platform (debug logging on).
    virtual void Activate() = 0;
    virtual void Authenticate(std::function<void(bool ok)> done) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void ReportScore(const std::string& leaderboardId, int score, std::function<void(bool ok)> done) = 0;
    virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
    // The board's best scores, best first.
    virtual std::vector<LeaderboardEntry> Scores(const std::string& leaderboardId) const = 0;
};

// The platform in use: the desktop one over <data-dir>/leaderboard.json until replaced.
GamesPlatform& Games();
void SetGames(std::unique_ptr<GamesPlatform> platform);

}  // namespace platform
