/*
 * Provides in-memory analytics, reminders and rating services and puts them into the service hub
 * wherever a slot is still empty. Game reports such as a level start or a guide page become named
 * events that pass through the OnEvent overloads, which log them and add the name to one bounded
 * list. All three services live in a single static set, so the hub can point at them while a reset
 * replaces only their contents.
 */
#include "shell/standin/StandInServices.h"

#include "ads/AdsService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/services/AnalyticsServices.h"
#include "services/AnalyticsEvents.h"
#include "services/GameServices.h"
#include "services/ServiceHub.h"

namespace standin {

// ------------------------------------------------------------------ analytics

void AnalyticsStandIn::Keep(const std::string& eventName) {
    // A long session must not grow the list without end.
    if (events.size() >= kKept) events.erase(events.begin(), events.begin() + kKept / 2);
    // At 256 names the oldest 128 are dropped together, so this push leaves 129; trimming in
    // halves avoids shifting the whole list on every event.
    events.push_back(eventName);
}

void AnalyticsStandIn::OnEvent(const std::string& eventName) {
    engine::Log::Info("OnEvent eventName : " + eventName);
    Keep(eventName);
}

void AnalyticsStandIn::OnEvent(const std::string& eventName, float value) {
    engine::Log::Info("OnEvent eventName : " + eventName + " ,value : " + std::to_string(value));
    Keep(eventName);
}

void AnalyticsStandIn::OnEvent(const std::string& eventName, const std::string& value) {
    // The value travels under the event's own name, but the overload called here logs and keeps
    // only the event name.
    OnEvent(eventName, Values{{eventName, value}});
}

void AnalyticsStandIn::OnEvent(const std::string& eventName, const Values& values) {
    // An event with no values is logged but not kept, unlike one sent through the name-only
    // overload.
    if (values.empty()) {
        engine::Log::Info("OnEvent values is empty, eventName: " + eventName);
        return;
    }
    engine::Log::Info("OnEvent eventName : " + eventName);
    Keep(eventName);
}

void AnalyticsStandIn::StartClassicLevel() { OnEvent(AnalyticsEvents::kLevelStart); }
void AnalyticsStandIn::FinishClassicLevel(int score) {
    OnEvent(AnalyticsEvents::kLevelComplete, static_cast<float>(score));
    // Only classic games raise this count; daily and jigsaw finishes just send their event.
    ++completeGame;
}
void AnalyticsStandIn::LogBestScoreRecord(int sectionMinScore) {
    // The section becomes a range 100 points wide: 300 is sent as "300_400".
    OnEvent(AnalyticsEvents::kBestScore, std::to_string(sectionMinScore) + "_" + std::to_string(sectionMinScore + 100));
}
void AnalyticsStandIn::StartDailyLevel(int gameMode, int levelIndex) { OnEvent(AnalyticsEvents::kDailyStart); }
void AnalyticsStandIn::FinishDailyLevel() { OnEvent(AnalyticsEvents::kDailyComplete); }
void AnalyticsStandIn::FailDailyLevel() { OnEvent(AnalyticsEvents::kDailyFail); }
void AnalyticsStandIn::StartJigsawLevel(int id) { OnEvent(AnalyticsEvents::JigsawStart(id)); }
void AnalyticsStandIn::FinishJigsawLevel(int id) { OnEvent(AnalyticsEvents::JigsawFinish(id)); }
void AnalyticsStandIn::FailJigsawLevel(int id) { OnEvent(AnalyticsEvents::JigsawFail(id)); }
void AnalyticsStandIn::LogJigsawTipFuncUsedTimes() { OnEvent(AnalyticsEvents::kJigsawTipFuncUsedTimes); }
void AnalyticsStandIn::LogGuideStart(int page) { OnEvent(AnalyticsEvents::GuideStart(page)); }
void AnalyticsStandIn::LogGuideComplete(int page) { OnEvent(AnalyticsEvents::GuideComplete(page)); }
void AnalyticsStandIn::LogRVRevive(const std::string& action) { OnEvent(AnalyticsEvents::RVRevive(action)); }
void AnalyticsStandIn::LogOptionSetting(const std::string& key) { OnEvent(key); }
void AnalyticsStandIn::LogDailyTipClickTimes() { OnEvent(AnalyticsEvents::kDailyTipClickTimes); }

// ------------------------------------------------------------------ reminders

void NotificationsStandIn::Init(NotificationSettingCallback cb) {
    inited = true;
    checkNtfSetting = std::move(cb);
}

// ------------------------------------------------------------------ the set

StandIns& Get() {
    static StandIns standIns;
    return standIns;
}

void Reset() {
    StandIns& s = Get();
    // Assigning in place keeps the addresses, so a hub that already points at these objects sees
    // the fresh state. The reminder callback is dropped too, and IsNtfOn answers true until Init
    // supplies another.
    s.analytics = AnalyticsStandIn();
    s.notifications = NotificationsStandIn();
    s.rating = RatingStandIn();
}

void InstallMissing() {
    ServiceHub& hub = Services();
    StandIns& s = Get();
    // Each slot is checked separately, so services installed earlier stay in place.
    if (!hub.ads.IsInstalled()) hub.ads.Install(&AdsService::Instance());
    if (!hub.remoteConfig.IsInstalled()) hub.remoteConfig.Install(&AdConfigService::Instance());
    if (!hub.analytics.IsInstalled()) hub.analytics.Install(&s.analytics);
    if (!hub.notifications.IsInstalled()) hub.notifications.Install(&s.notifications);
    if (!hub.rating.IsInstalled()) hub.rating.Install(&s.rating);
}

}  // namespace standin
