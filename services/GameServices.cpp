/*
 * Wires the concrete services into the hub and keeps them running from the main thread. Install
 * marks the calling thread as the main one, starts a per-frame routine and registers the
 * implementations; StartAnalytics later applies the stored consent and brings up the back-ends.
 * Each frame Step runs posted work, then notification events, then network polling, so callbacks
 * from elsewhere are handled there.
 */
#include "services/GameServices.h"

#include "platform/engine/App.h"
#include "platform/engine/Routine.h"
#include "platform/engine/PrefsStore.h"
#include "platform/services/AnalyticsServices.h"
#include "platform/services/DesktopAnalyticsServices.h"
#include "platform/services/HttpClient.h"
#include "platform/services/DesktopGamesPlatform.h"
#include "services/AgeGateController.h"
#include "services/AnalyticsManager.h"
#include "services/BlockAnalytics.h"
#include "services/DataGDPRConfirm.h"
#include "services/MainThreadQueue.h"
#include "services/PlayGameServicesHelper.h"
#include "services/TimerUtils.h"
#include "services/NotificationManager.h"
#include "services/RateController.h"
#include "services/ServiceHub.h"
#include "services/ZeltoLog.h"

namespace {

engine::Routine StepEveryFrame() {
    for (;;) {
        GameServices::Step();
        co_await engine::PollNextFrame();  // Post wakes a sleeping window
    }
}

}  // namespace

// Starts the routine once per App: repeated calls for the same one return early. With no current
// App nothing is recorded, so a later call can still start it.
void GameServices::EnsureDrain() {
    static engine::App* draining = nullptr;
    engine::App* app = engine::App::Current();
    if (!app || app == draining) return;
    draining = app;
    app->routines().Start(StepEveryFrame());
}

void GameServices::Step() {
    MainThreadQueue::Drain();
    NotificationManager::Instance().PumpEvents();
    // Analytics reach the collector whether or not the ads run (they poll the same client).
    platform::PollAnalyticsUploads(platform::Http());
    platform::Http().Poll();
}

// Must be called on the main thread, since the thread that runs it is the one marked.
void GameServices::Install() {
    MainThreadQueue::MarkMainThread();
    EnsureDrain();
    platform::SetGames(std::make_unique<platform::DesktopGamesPlatform>(
        engine::DefaultDataDir() / "leaderboard.json", [](std::function<void()> fn) { MainThreadQueue::Post(std::move(fn)); },
        [] { return TimerUtils::GetTimeStamp(); }));
    ServiceHub& hub = Services();
    hub.analytics.Install(&BlockAnalytics::Instance());
    // The configuration is looked up on each call, not captured here, so it may be installed or
    // replaced after this point.
    RateController::Instance().config = []() -> RemoteConfig& { return Services().remoteConfig.Get(); };
    hub.rating.Install(&RateController::Instance());
    hub.notifications.Install(&NotificationManager::Instance());
    hub.gamesService.Install(&PlayGameServicesHelper::Instance());
    // The child age of the ad configuration ("forchild" of "age_opts"), read through the
    // configuration's interface (the ads sit above this layer); its default until then.
    AgeGateController::forChildAge = [] {
        return RemoteConfig::GetOptAsInt(Services().remoteConfig->GetOpts("age_opts"), "forchild",
                                         AgeGateController::kDefaultForChildAge);
    };
}

void GameServices::StartAnalytics(bool appAnalyticsDependenciesOk) {
    // Applied before Init so that the back-ends start under the player's stored answer. It also
    // comes before the ready check, so a repeated call refreshes the consent without initialising
    // the back-ends twice.
    platform::SetAnalyticsConsent(DataGDPRConfirm::Instance().Consent());
    AnalyticsManager& am = AnalyticsManager::Instance();
    if (am.IsReady()) return;
    am.Init(AnalyticsManager::DefaultItems(appAnalyticsDependenciesOk));
    // Covers the case where Install ran before an App existed; otherwise it does nothing.
    EnsureDrain();
    ZeltoLog::IntegrationLog("Init...AnalyticsManager");
}
