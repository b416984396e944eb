/*
 * Fans game events out to a list of analytics back-ends, with one gate in front of the reporting
 * methods. A method wraps itself in a lambda and hands it to Defer, which lets it go on at once,
 * queues it for Init, or posts it to the main thread, where the same method runs again from the
 * top. Nothing reaches a back-end until Init has started them, sent the stored custom dimensions,
 * broadcast its message and replayed the queue. Dimension tags set with save on gather in memory
 * and are written to the preferences at OnPause.
 */
#include "services/AnalyticsManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string_view>

#include "platform/engine/Time.h"
#include "platform/services/AnalyticsServices.h"
#include "progress/ZeltoPlayerPrefs.h"
#include "services/AnalyticsEvents.h"
#include "services/EventDefine.h"
#include "services/FirebaseAnalytics.h"
#include "services/GaAnalytics.h"
#include "services/MainThreadQueue.h"
#include "services/Messenger.h"
#include "services/Utils.h"
#include "services/ZeltoAndroidUtils.h"
#include "services/ZeltoLog.h"

namespace {

// Held through a pointer so that Reset can destroy the manager and the next Instance call builds a
// new one. A reference taken from Instance must therefore not be kept across a Reset.
std::unique_ptr<AnalyticsManager>& Slot() {
    static std::unique_ptr<AnalyticsManager> s;
    return s;
}

// For the debug log only; the back-ends get the float itself. The stream's default of six
// significant digits applies, so 1234567 is logged as 1.23457e+06.
std::string FloatText(float v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

void Debug(const std::string& text) { ZeltoLog::Debug(AnalyticsManager::Tag, text); }

struct AdMapping {
    std::string_view event;
    const char* form;
    const char* action;
};
// The size must equal the number of rows. A larger number would leave value-initialised rows with
// null form and action pointers, and an empty event name would match them.
constexpr std::array<AdMapping, 16> kAdMappings{{
    {"banner_request", EventDefine::ADBanner, EventDefine::AdActionRequest},
    {"banner_loaded", EventDefine::ADBanner, EventDefine::AdActionLoaded},
    {"banner_failed", EventDefine::ADBanner, EventDefine::AdActionFail},
    {"banner_click", EventDefine::ADBanner, EventDefine::AdActionClick},
    {"banner_show", EventDefine::ADBanner, EventDefine::AdActionOpen},
    {"interstitial_request", EventDefine::ADInterstitial, EventDefine::AdActionRequest},
    {"interstitial_loaded", EventDefine::ADInterstitial, EventDefine::AdActionLoaded},
    {"interstitial_failed", EventDefine::ADInterstitial, EventDefine::AdActionFail},
    {"interstitial_opened", EventDefine::ADInterstitial, EventDefine::AdActionOpen},
    {"interstitial_click", EventDefine::ADInterstitial, EventDefine::AdActionClick},
    {"rewardvideo_request", EventDefine::ADRewardVideo, EventDefine::AdActionRequest},
    {"rewardvideo_loaded", EventDefine::ADRewardVideo, EventDefine::AdActionLoaded},
    {"rewardvideo_failed", EventDefine::ADRewardVideo, EventDefine::AdActionFail},
    {"rewardvideo_click", EventDefine::ADRewardVideo, EventDefine::AdActionClick},
    {"rewardvideo_opened", EventDefine::ADRewardVideo, EventDefine::AdActionOpen},
    {"rewardvideo_finished", EventDefine::ADRewardVideo, EventDefine::AdActionFinished},
}};

}  // namespace

AnalyticsManager& AnalyticsManager::Instance() {
    auto& s = Slot();
    if (!s) s = std::make_unique<AnalyticsManager>();
    return *s;
}

void AnalyticsManager::Reset() {
    Slot().reset();
}

// GaAnalytics is always present and comes first, so it is also first in every loop over the list.
// The items are only constructed here; Init starts them.
AnalyticsManager::Items AnalyticsManager::DefaultItems(bool appAnalyticsOk) {
    Items items{std::make_shared<GaAnalytics>()};
    if (appAnalyticsOk) items.push_back(std::make_shared<FirebaseAnalytics>(true));
    return items;
}

// Returns true when the caller must stop because the call was posted or queued, and false when it
// should carry on. A posted call enters its method again and meets this gate a second time on the
// main thread, so isReady and pending_ are read here on that thread only.
bool AnalyticsManager::Defer(std::function<void()> call) {
    if (!MainThreadQueue::IsMainThread()) {
        MainThreadQueue::RunOnMain(std::move(call));
        return true;
    }
    if (isReady) return false;
    // With 512 calls held, the next one pushes out the first and the size stays at 512. The
    // counter goes on rising, but the warning is logged for the first drop only.
    if (pending_.size() >= kPendingLimit) {
        pending_.erase(pending_.begin());
        if (droppedPending_++ == 0)
            ZeltoLog::Warning(Tag, "events before Init exceed " + std::to_string(kPendingLimit) + ", the oldest are dropped");
    }
    pending_.push_back(std::move(call));
    return true;
}

// ------------------------------------------------------------------ start-up

void AnalyticsManager::Init(Items items) {
    // A repeated call ends here and its items are discarded, so back-ends are not started twice
    // and the early events are not replayed.
    if (isReady) return;
    MainThreadQueue::MarkMainThread();
    // An empty argument leaves the list as it stands. In a fresh manager that means no back-ends,
    // and events then pass the gate without being delivered.
    if (!items.empty()) analyticsList = std::move(items);
    for (auto& item : analyticsList) item->Init();
    // Ready before the stored dimensions go out, so they are sent now and not queued behind
    // the early events.
    isReady = true;
    LoadCustomDimension();
    // The ad messages carry the ad library's own types; the ad coordinator forwards them to
    // OnAdEvent and OnAdSdkErrorEvent by name.
    ZeltoAndroidUtils::SetEventSink([](const std::string& name, int value) {
        // Looks the manager up for each event instead of capturing this, so the sink reaches the
        // current object after a Reset.
        AnalyticsManager::Instance().OnEvent(name, static_cast<float>(value));
    });
    Messenger::Broadcast(MESSAGE_ANALYTICS_INIT);
    std::vector<std::function<void()>> early;
    // isReady is already true, so the replayed calls pass Defer and run in the order they arrived.
    // The swap empties pending_ first, and PendingCount is 0 while they run.
    early.swap(pending_);
    if (!early.empty()) Debug("Init delivers " + std::to_string(early.size()) + " events sent before it");
    for (auto& call : early) call();
}

// ------------------------------------------------------------------ levels

void AnalyticsManager::StartLevel(const std::string& level01, const std::string& level02) {
    // The capture copies the strings behind the reference parameters, because the caller's
    // arguments may be gone when a deferred call runs. The other methods that defer with arguments
    // depend on the same copying.
    if (Defer([=, this] { StartLevel(level01, level02); })) return;
    Debug("StartLevel level01: " + level01 + " ,level02: " + level02);
    for (auto& item : analyticsList) item->StartLevel(level01, level02);
}

void AnalyticsManager::FailLevel(const std::string& level01, const std::string& level02) {
    if (Defer([=, this] { FailLevel(level01, level02); })) return;
    Debug("FailLevel level01: " + level01 + " ,level02: " + level02);
    for (auto& item : analyticsList) item->FailLevel(level01, level02);
}

void AnalyticsManager::FinishLevel(const std::string& level01, const std::string& level02, std::optional<int> score) {
    if (Defer([=, this] { FinishLevel(level01, level02, score); })) return;
    Debug("FinishLevel level01: " + level01 + " ,level02: " + level02 + ",score: " + std::to_string(score.value_or(0)));
    for (auto& item : analyticsList) {
        // A missing score picks the overload without one, so a back-end can tell "no score" from a
        // real 0. The log line above shows 0 for both.
        if (score) item->FinishLevel(level01, level02, *score);
        else item->FinishLevel(level01, level02);
    }
}

void AnalyticsManager::BusinessEvent(const std::string& itemId, const std::string& currency, int amount, float price,
                                     const std::string& receipt) {
    if (Defer([=, this] { BusinessEvent(itemId, currency, amount, price, receipt); })) return;
    Debug("BusinessEvent itemId:" + itemId + ",amount:" + std::to_string(amount) + ",currency:" + currency +
          ",receipt:" + receipt);
    for (auto& item : analyticsList) item->OnBusinessEvent(itemId, currency, amount, price, receipt);
}

// ------------------------------------------------------------------ events

std::vector<AnalyticsAbstract*> AnalyticsManager::GetAnalyticsItems(Mode mode) const {
    // Undefine selects every back-end; any other mode selects at most one, the first that reports
    // it, and the result is empty when none does. The pointers are borrowed from analyticsList and
    // hold only as long as it keeps its items.
    std::vector<AnalyticsAbstract*> out;
    for (const auto& item : analyticsList) {
        if (mode == Mode::Undefine) out.push_back(item.get());
        else if (item->GetMode() == mode) {
            out.push_back(item.get());
            break;
        }
    }
    return out;
}

// Each pair ends with a comma, the last one too: a=1 and b=2 give "a=1,b=2,".
std::string AnalyticsManager::DictionaryToStr(const AnalyticsValues& values) {
    std::string s;
    for (const auto& [k, v] : values) s += k + "=" + v + ",";
    return s;
}

void AnalyticsManager::OnEvent(const std::string& eventName, Mode mode) {
    if (Defer([=, this] { OnEvent(eventName, mode); })) return;
    Debug("OnEvent eventName : " + eventName);
    for (auto* item : GetAnalyticsItems(mode)) item->OnEvent(eventName);
}

void AnalyticsManager::OnEvent(const std::string& eventName, float value, Mode mode) {
    if (Defer([=, this] { OnEvent(eventName, value, mode); })) return;
    Debug("OnEvent eventName : " + eventName + " ,value : " + FloatText(value));
    for (auto* item : GetAnalyticsItems(mode)) item->OnEvent(eventName, value);
}

// Sends the value under the event's own name, so event "x" with value "5" becomes the single pair
// x=5. It needs no Defer because the overload it calls has one.
void AnalyticsManager::OnEvent(const std::string& eventName, const std::string& value, Mode mode) {
    OnEvent(eventName, AnalyticsValues{{eventName, value}}, mode);
}

void AnalyticsManager::OnEvent(const std::string& eventName, const AnalyticsValues& values, Mode mode) {
    if (Defer([=, this] { OnEvent(eventName, values, mode); })) return;
    // An event with an empty set of values is dropped, not sent as a plain event. Callers without
    // values should use the overload that takes only a name.
    if (values.empty()) {
        Debug("OnEvent values is empty, eventName: " + eventName);
        return;
    }
    Debug("OnEvent eventName : " + eventName);
    for (auto* item : GetAnalyticsItems(mode)) item->OnEvent(eventName, values);
}

// ------------------------------------------------------------------ pause

void AnalyticsManager::OnPause() {
    if (Defer([this] { OnPause(); })) return;
    for (auto& item : analyticsList) item->OnPause();
    // Tags are written only if one was set with save on since this manager was made. The flag is
    // not cleared, so later pauses write the whole record again. The flush comes last, after the
    // back-ends have handled the pause.
    if (saveCustomDimension) ZeltoPlayerPrefs::SaveJsonData(PrefsKey_CustomDimension, customDimension);
    platform::FlushAnalytics();
}

void AnalyticsManager::OnResume() {
    if (Defer([this] { OnResume(); })) return;
    for (auto& item : analyticsList) item->OnResume();
}

// ------------------------------------------------------------------ ads

void AnalyticsManager::OnAdSdkErrorEvent(const std::string& error) {
    std::optional<std::string> name = EventDefine::SdkErrorEventKey(error);
    // Errors for which SdkErrorEventKey gives no key are ignored. Deferring is left to OnEvent.
    if (name) OnEvent(*name);
}

void AnalyticsManager::OnAdEvent(const std::string& adItemName, const std::string& adEvent) {
    if (Defer([=, this] { OnAdEvent(adItemName, adEvent); })) return;
    Debug("OnAdEvent : " + adEvent);
    // The match is exact and case-sensitive. "interstitial_opened" gives ADInterstitial with
    // AdActionOpen, as "banner_show" gives ADBanner with the same action; a name outside the table
    // is logged and then dropped.
    auto it = std::find_if(kAdMappings.begin(), kAdMappings.end(), [&](const AdMapping& m) { return m.event == adEvent; });
    if (it == kAdMappings.end()) return;
    Debug(std::string("OnAdEvent adForm: ") + it->form + ",adAction:" + it->action + ",adType:" + adItemName);
    for (auto& item : analyticsList) item->OnAdEvent(it->form, it->action, adItemName);
}

void AnalyticsManager::OnAdRecommendEvent(const std::string& eventName, const std::string& packageName) {
    if (Defer([=, this] { OnAdRecommendEvent(eventName, packageName); })) return;
    // Dots are removed from the package name, so "a.b.c" is sent as "abc".
    std::string result;
    for (char c : packageName)
        if (c != '.') result += c;
    for (auto& item : analyticsList) item->OnRecommendEvent(eventName, result);
}

// ------------------------------------------------------------------ custom dimensions

void AnalyticsManager::LoadCustomDimension() {
    // Kept as the record, so a later save adds to what earlier runs stored.
    customDimension = ZeltoPlayerPrefs::LoadFromJson<GaCustomDimension>(PrefsKey_CustomDimension)
                          .value_or(GaCustomDimension{});
    // Sent with save off, so replaying neither changes the record nor marks it for writing. Tags
    // earned before Init wait in the queue until after this load; applied earlier, they would be
    // overwritten by the assignment above.
    const GaCustomDimension stored = customDimension;
    for (const auto& v : stored.customDimension01) SetCustomDimension01(v, false);
    for (const auto& v : stored.customDimension02) SetCustomDimension02(v, false);
    for (const auto& v : stored.customDimension03) SetCustomDimension03(v, false);
}

void AnalyticsManager::SetCustomDimension(int slot, const std::string& tag, bool save) {
    if (Defer([=, this] { SetCustomDimension(slot, tag, save); })) return;
    Debug("SetCustomDimension0" + std::to_string(slot) + " tag: " + tag);
    for (auto& item : analyticsList) {
        // Any slot other than 1 or 2 counts as 3, here and in the choice of list below, so the two
        // must stay in step.
        if (slot == 1) item->SetCustomDimension01(tag);
        else if (slot == 2) item->SetCustomDimension02(tag);
        else item->SetCustomDimension03(tag);
    }
    if (!save) return;
    saveCustomDimension = true;
    auto& list = slot == 1 ? customDimension.customDimension01
                 : slot == 2 ? customDimension.customDimension02
                             : customDimension.customDimension03;
    // A repeated tag is sent to the back-ends again but stored once, which keeps the record from
    // growing with each run.
    if (std::find(list.begin(), list.end(), tag) == list.end()) list.push_back(tag);
}

void AnalyticsManager::SetCustomDimension01(const std::string& tag, bool save) { SetCustomDimension(1, tag, save); }
void AnalyticsManager::SetCustomDimension02(const std::string& tag, bool save) { SetCustomDimension(2, tag, save); }
void AnalyticsManager::SetCustomDimension03(const std::string& tag, bool save) { SetCustomDimension(3, tag, save); }

// ------------------------------------------------------------------ device and play time

void AnalyticsManager::LogIsTablet() {
    // The stored flag means that the device kind has been reported, not that the device is a
    // tablet; it becomes true on phones as well.
    if (ZeltoPlayerPrefs::GetBool(PrefsKey_IsTablet, false)) return;
    OnEvent(Utils::IsTabletDevice() ? AnalyticsEvents::kTablet : AnalyticsEvents::kPhone);
    ZeltoPlayerPrefs::SaveBool(PrefsKey_IsTablet, true);
}

void AnalyticsManager::LogGameTimeSpan() {
    // Not queued before Init: the flags stay set, so the first call after Init reports any mark
    // already passed.
    if (!isReady) return;
    const auto t = static_cast<long long>(std::floor(engine::Time::time()));
    // Each mark is tested by itself and cleared once sent. If the clock jumps from 1100 to 1900
    // seconds between calls, the 20 and 30 minute events both go out in that call, and neither
    // repeats for this manager.
    if (logGameTimeMore20m && t >= GameTimeMore20m) {
        logGameTimeMore20m = false;
        OnEvent(AnalyticsEvents::kGameTimeMore20Min);
    }
    if (logGameTimeMore30m && t >= GameTimeMore30m) {
        logGameTimeMore30m = false;
        OnEvent(AnalyticsEvents::kGameTimeMore30Min);
    }
    if (logGameTimeMore40m && t >= GameTimeMore40m) {
        logGameTimeMore40m = false;
        OnEvent(AnalyticsEvents::kGameTimeMore40Min);
    }
}
