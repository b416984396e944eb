/*
 * Passes sign-in, score reports and the leaderboard screen on to the platform's games service.
 * Init() activates the platform once per instance and then authenticates; reporting and showing
 * ask the platform itself whether the player is signed in and don't look at `inited`. Answers
 * arrive through callbacks.
 */
#include "services/PlayGameServicesHelper.h"

#include <exception>
#include <memory>

#include "platform/services/GamesPlatform.h"
#include "services/AnalyticsEvents.h"
#include "services/ServiceHub.h"
#include "services/ZeltoLog.h"

namespace {
std::unique_ptr<PlayGameServicesHelper>& Slot() {
    static std::unique_ptr<PlayGameServicesHelper> s;
    return s;
}
}  // namespace

PlayGameServicesHelper& PlayGameServicesHelper::Instance() {
    auto& s = Slot();
    if (!s) s = std::make_unique<PlayGameServicesHelper>();
    return *s;
}

void PlayGameServicesHelper::Reset() { Slot().reset(); }

void PlayGameServicesHelper::Init(std::function<void(bool)> done) {
    try {
        platform::GamesPlatform& games = platform::Games();
        if (!activated_) {
            games.Activate();
            activated_ = true;
        }
        games.Authenticate([done = std::move(done)](bool ok) {
            ZeltoLog::Debug(std::string("PlayGameServicesHelper Init Social Authenticate: ") + (ok ? "True" : "False"));
            // Set whatever the answer was, and before `done` runs, so a caller checking IsInited()
            // there sees true. Going through Instance() avoids touching an object that Reset()
            // destroyed meanwhile.
            PlayGameServicesHelper::Instance().inited = true;
            if (done) done(ok);
        });
    } catch (const std::exception& e) {
        ZeltoLog::Error(std::string("PlayGameServicesHelper Init ex: ") + e.what());
    }
}

void PlayGameServicesHelper::AddPlayScore(int score, std::function<void()> done) {
    platform::GamesPlatform& games = platform::Games();
    // A score of 0 is treated as nothing to report; `done` still runs, so a caller waiting on it
    // carries on.
    if (!games.IsAuthenticated() || score == 0) {
        if (done) done();
        return;
    }
    games.ReportScore(leaderboardId, score, [score, done = std::move(done)](bool ok) {
        ZeltoLog::Debug("PlayGameServicesHelper AddPlayScore: " + std::to_string(score));
        if (ok) Services().analytics->OnEvent(AnalyticsEvents::kLeaderboardReportScore);
        if (done) done();
    });
}

void PlayGameServicesHelper::ShowHighScoreLeaderBoards() {
    platform::GamesPlatform& games = platform::Games();
    if (!games.IsAuthenticated()) return;
    games.ShowLeaderboard(leaderboardId);
    Services().analytics->OnEvent(AnalyticsEvents::kLeaderboardShow);
}
