#pragma once
// Every analytics event of the game goes through here to the back-ends (GaAnalytics,
// FirebaseAnalytics). Events sent before Init are kept, bounded and in order, and delivered at
// Init, so the guide and a quick first game are not lost; calls from other threads are moved to
// the main thread first. Custom dimensions earned are re-sent at each start.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/AnalyticsAbstract.h"
#include "services/GaCustomDimension.h"

class AnalyticsManager {
public:
    static constexpr const char* MESSAGE_ANALYTICS_INIT = "MESSAGE_ANALYTICS_INIT";
    static constexpr const char* Tag = "[Zelto.ANALYTICS]";
    static constexpr const char* PrefsKey_CustomDimension = "Zelto_CustomDimension";
    static constexpr const char* PrefsKey_IsTablet = "Zelto_IsTablet";
    static constexpr int GameTimeMore20m = 1200;
    static constexpr int GameTimeMore30m = 1800;
    static constexpr int GameTimeMore40m = 2400;
    // Calls kept before Init; the oldest go first when more arrive.
    static constexpr size_t kPendingLimit = 512;

    using Mode = AnalyticsAbstract::Mode;
    using Items = std::vector<std::shared_ptr<AnalyticsAbstract>>;

    static AnalyticsManager& Instance();
    // A fresh manager (tests, and a new run in the same process).
    static void Reset();

    // The standard back-ends: the game-analytics one, then the app-analytics one when its
    // dependency check passed.
    static Items DefaultItems(bool appAnalyticsOk);

    void Init(Items items = {});
    bool IsReady() const { return isReady; }

    void StartLevel(const std::string& level01, const std::string& level02 = "");
    void FailLevel(const std::string& level01, const std::string& level02 = "");
    void FinishLevel(const std::string& level01) { FinishLevel(level01, "", std::nullopt); }
    void FinishLevel(const std::string& level01, int score) { FinishLevel(level01, "", score); }
    void FinishLevel(const std::string& level01, const std::string& level02) { FinishLevel(level01, level02, std::nullopt); }
    void FinishLevel(const std::string& level01, const std::string& level02, std::optional<int> score);
    void BusinessEvent(const std::string& itemId, const std::string& currency, int amount, float price,
                       const std::string& receipt);

    void OnEvent(const std::string& eventName, Mode mode = Mode::Undefine);
    void OnEvent(const std::string& eventName, float value, Mode mode = Mode::Undefine);
    void OnEvent(const std::string& eventName, const std::string& value, Mode mode = Mode::Undefine);
    void OnEvent(const std::string& eventName, const char* value, Mode mode = Mode::Undefine) {
        OnEvent(eventName, std::string(value), mode);
    }
    void OnEvent(const std::string& eventName, const AnalyticsValues& values, Mode mode = Mode::Undefine);

    std::vector<AnalyticsAbstract*> GetAnalyticsItems(Mode mode) const;
    static std::string DictionaryToStr(const AnalyticsValues& values);

    void OnResume();
    void OnPause();

    // An ad error by its name ("interstitial_show_nofill").
    void OnAdSdkErrorEvent(const std::string& error);
    // An ad event by its name ("interstitial_opened") for the ad item named adItemName.
    void OnAdEvent(const std::string& adItemName, const std::string& adEvent);
    void OnAdRecommendEvent(const std::string& eventName, const std::string& packageName);

    void LoadCustomDimension();
    void SetCustomDimension01(const std::string& tag, bool save);
    void SetCustomDimension02(const std::string& tag, bool save);
    void SetCustomDimension03(const std::string& tag, bool save);
    const GaCustomDimension& CustomDimension() const { return customDimension; }

    void LogIsTablet();
    // Play-time events, from the round's per-frame step; reads the game clock, not the frame time.
    void LogGameTimeSpan();

    size_t PendingCount() const { return pending_.size(); }

private:
    // Runs call now when ready (and on the main thread), else keeps it for Init.
    bool Defer(std::function<void()> call);
    void SetCustomDimension(int slot, const std::string& tag, bool save);

    GaCustomDimension customDimension;
    bool saveCustomDimension = false;
    Items analyticsList;
    bool isReady = false;
    bool logGameTimeMore20m = true;
    bool logGameTimeMore30m = true;
    bool logGameTimeMore40m = true;
    std::vector<std::function<void()>> pending_;
    size_t droppedPending_ = 0;
};
