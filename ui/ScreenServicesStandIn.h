#pragma once
// The outside services the screens call: banner and interstitial ads (AdSdk, AdHelper), the
// remote settings (AdConfig), the gameplay analytics (BlockAnalytics), the leaderboard
// (PlayGameServicesHelper), the rating controller (RateController) and sending the app to the
// background (Utils). They plug themselves in at start-up; until then nothing is shown or
// reported, remote settings read false and the leaderboard never signs in.
#include <functional>
#include <string>

class ScreenServicesStandIn {
public:
    virtual ~ScreenServicesStandIn() = default;

    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    virtual void ShowInterstitial() {}
    virtual bool GetRemoteBool(const std::string& key) { return false; }
    virtual void ReportGameplayEvent(const std::string& event) {}

    virtual bool IsLeaderboardInitialised() { return false; }
    // `done(true)` once signed in.
    virtual void InitLeaderboard(std::function<void(bool)> done) {}
    virtual void ReportScore(int score, std::function<void()> done) {}
    virtual void ShowLeaderboard() {}

    virtual void SetRated(bool rated) {}
    virtual void MoveAppToBackground() {}

    static ScreenServicesStandIn& Get() {
        static ScreenServicesStandIn none;
        return current_ ? *current_ : none;
    }
    static ScreenServicesStandIn* Set(ScreenServicesStandIn* services) {
        ScreenServicesStandIn* old = current_;
        current_ = services;
        return old;
    }

private:
    static inline ScreenServicesStandIn* current_ = nullptr;
};
