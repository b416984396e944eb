#pragma once
// The game's door to advertising: the start-up of the ad stack (AdHelper, AdOpenManager,
// AdLogicManager, which also starts analytics, remote configuration and reminders), the
// banner, the interstitial paced by finished games, the rewarded video with its answer, and
// the app-open ad. The coordinator (AdSdk) and its managers stand behind it. Until they
// exist nothing is shown and no video is ever ready.
#include <functional>

#include "services/Notifications.h"

namespace engine {
class GameObject;
}

enum class AdBannerPosition { Top = 0, Bottom = 1, Custom = 2 };

// What the support library's start-up is given (AdLogicManager.Init).
struct AdStartup {
    engine::GameObject* canvas = nullptr;  // parent of the ad items and the ad dialogs
    float delayInitAds = 0;
    NotificationSettingCallback ntfSettingCallback;
    bool skipNtf = false;
    bool autoShowBanner = true;
};

class AdCoordinator {
public:
    virtual ~AdCoordinator() = default;

    // --- start-up, in the order the entry object calls them
    // The interstitial pacing and its click guards (AdHelper.Init).
    virtual void InitPacing() {}
    virtual void SetBannerPosition(AdBannerPosition position) {}
    // The app-open ad's listener (AdOpenManager.Init).
    virtual void InitAppOpen() {}
    // The support library: settings, analytics, remote configuration, reminders, then ads.
    virtual void StartSupportLibrary(const AdStartup& startup) {}
    // Asked before every banner: whether the current screen allows one. Null: always.
    virtual void SetCheckShowBannerCallback(std::function<bool()> canShow) {}

    // --- banner
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    // The strip of the screen the banner on show takes at its edge (canvas units), 0 when none
    // shows: screens keep their play area out of it.
    virtual float BannerRoom() { return 0; }

    // --- interstitial at the game's pauses (new classic game, leaving a paused round, ...):
    // the pacing decides whether one shows.
    virtual void ShowInterstitial() {}

    // --- rewarded video
    virtual bool IsVideoReady() { return false; }
    // `answer(true)` once the video paid out, `answer(false)` when it failed or was closed
    // first; at most one answer. Without a ready video nothing is shown and no answer comes.
    virtual void ShowRewardedVideo(std::function<void(bool rewarded)> answer) {}

    // --- the back key on the home screen: opens the quit dialog (with a house ad when one is
    // ready), or closes the open one. False when the ad stack offers no quit dialog, so the
    // caller goes on as it would without ads.
    virtual bool ShowQuit() { return false; }

    // --- app-open ad (also the resume ad after a long background)
    virtual void ShowAppOpenAdIfAvailable() {}

    // --- the app going to the background (true) and back (false)
    virtual void OnApplicationPause(bool paused) {}
};
