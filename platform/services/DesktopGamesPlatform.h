#pragma once
// The desktop games service: the local user is the player, signed in unless
// NINEFOLD_GAMES_SIGNIN=fail; each board keeps its ten best scores with their dates in a JSON
// file, written crash-safely. Showing a board hands it to the game's own screen (SetShowHandler).
#include <filesystem>
#include <functional>
#include <map>

#include "platform/services/GamesPlatform.h"

namespace platform {

class DesktopGamesPlatform : public GamesPlatform {
public:
    static constexpr size_t kKept = 10;

    // post: how an answer reaches the main thread later; now: the clock of the dates.
    DesktopGamesPlatform(std::filesystem::path file, std::function<void(std::function<void()>)> post,
                         std::function<std::int64_t()> now);

    void Activate() override;
    void Authenticate(std::function<void(bool ok)> done) override;
    bool IsAuthenticated() const override { return authenticated_; }
    void ReportScore(const std::string& leaderboardId, int score, std::function<void(bool ok)> done) override;
    void ShowLeaderboard(const std::string& leaderboardId) override;
    std::vector<LeaderboardEntry> Scores(const std::string& leaderboardId) const override;

    static void SetShowHandler(std::function<void(const std::string& leaderboardId)> handler);

private:
    void Load();
    bool Save(std::string& why) const;

    std::filesystem::path file_;
    std::function<void(std::function<void()>)> post_;
    std::function<std::int64_t()> now_;
    std::map<std::string, std::vector<LeaderboardEntry>> boards_;
    bool activated_ = false;
    bool authenticated_ = false;
};

}  // namespace platform
