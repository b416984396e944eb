#include "services/GameServices.h"

#include "platform/engine/App.h"
#include "platform/engine/Routine.h"
#include "platform/services/AnalyticsServices.h"
#include "services/AnalyticsManager.h"
#include "services/BlockAnalytics.h"
#include "services/DataGDPRConfirm.h"
#include "services/MainThreadQueue.h"
#include "services/NotificationManager.h"
#include "services/RateController.h"
#include "services/ServiceHub.h"
#include "services/ZeltoLog.h"

namespace {

// Work posted from other threads runs at the next frame.
engine::Routine DrainEveryFrame() {
    for (;;) {
        MainThreadQueue::Drain();
        co_await engine::NextFrame();
    }
}

}  // namespace

void GameServices::Install() {
    MainThreadQueue::MarkMainThread();
    ServiceHub& hub = Services();
    hub.analytics.Install(&BlockAnalytics::Instance());
    RateController::Instance().config = []() -> RemoteConfig& { return Services().remoteConfig.Get(); };
    hub.rating.Install(&RateController::Instance());
    hub.notifications.Install(&NotificationManager::Instance());
}

void GameServices::StartAnalytics(bool appAnalyticsDependenciesOk) {
    platform::SetAnalyticsConsent(DataGDPRConfirm::Instance().Consent());
    AnalyticsManager& am = AnalyticsManager::Instance();
    if (am.IsReady()) return;
    am.Init(AnalyticsManager::DefaultItems(appAnalyticsDependenciesOk));
    if (engine::App* app = engine::App::Current()) app->routines().Start(DrainEveryFrame());
    ZeltoLog::IntegrationLog("Init...AnalyticsManager");
}
