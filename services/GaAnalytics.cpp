/*
 * Maps the common analytics calls onto the game-analytics service, whose design events are
 * identified by one text with parts joined by colons. Named values, ad events and recommendations
 * are therefore folded into that text instead of being sent as parameters. Level calls become
 * progression events and purchases become business events. Init starts the service and sets
 * isReady, but the other methods don't test that flag themselves.
 */
#include "services/GaAnalytics.h"

#include <cmath>

#include "platform/services/AnalyticsServices.h"
#include "services/ZeltoLog.h"

namespace {
platform::GameAnalyticsService& Service() { return platform::GameAnalytics(); }
}  // namespace

void GaAnalytics::Init() {
    Service().Initialize();
    isReady = true;
}

void GaAnalytics::StartLevel(const std::string& level01, const std::string& level02) {
    Service().ProgressionEvent("Start", level01, level02, std::nullopt);
}
// Uses the same "Complete" status as the overload without a score; only this one passes a number
// along.
void GaAnalytics::FinishLevel(const std::string& level01, const std::string& level02, int score) {
    Service().ProgressionEvent("Complete", level01, level02, score);
}
void GaAnalytics::FinishLevel(const std::string& level01, const std::string& level02) {
    Service().ProgressionEvent("Complete", level01, level02, std::nullopt);
}
void GaAnalytics::FailLevel(const std::string& level01, const std::string& level02) {
    Service().ProgressionEvent("Fail", level01, level02, std::nullopt);
}

void GaAnalytics::OnEvent(const std::string& eventName) { Service().DesignEvent(eventName, std::nullopt); }
void GaAnalytics::OnEvent(const std::string& eventName, float value) { Service().DesignEvent(eventName, value); }

// Only the values go into the id, not their keys, so their order in the container decides the
// meaning of each part. Name "buy" with values "", "a", "b" gives "buy:a:b".
std::string GaAnalytics::DesignId(const std::string& eventName, const AnalyticsValues& values) {
    std::string id = eventName;
    int taken = 0;
    for (const auto& [key, value] : values) {
        // Skipped before the limit is tested, so empty values don't use up one of the four places.
        if (value.empty()) continue;
        if (taken == 4) break;
        id += ":" + value;
        ++taken;
    }
    return id;
}

void GaAnalytics::OnEvent(const std::string& eventName, const AnalyticsValues& values) {
    const std::string id = DesignId(eventName, values);
    ZeltoLog::Debug("GA OnEvent:" + id);
    Service().DesignEvent(id, std::nullopt);
}

void GaAnalytics::OnPause() { Service().OnPause(); }
void GaAnalytics::OnResume() { Service().OnResume(); }

void GaAnalytics::OnAdEvent(const std::string& adForm, const std::string& adAction, const std::string& adType) {
    Service().DesignEvent(adForm + ":" + adAction + ":" + adType, std::nullopt);
}

void GaAnalytics::OnRecommendEvent(const std::string& eventName, const std::string& value) {
    OnEvent(eventName + ":" + value);
}

// Rounding matters because a float price can lie just under its decimal value: 1.15f times 100 is
// about 114.999998, which a plain cast would turn into 114 cents instead of 115. The amount isn't
// passed on.
void GaAnalytics::OnBusinessEvent(const std::string& itemId, const std::string& currency, int amount, float price,
                                  const std::string& receipt) {
    // The service counts in cents.
    const int cents = static_cast<int>(std::lround(static_cast<double>(price) * 100.0));
    (void)amount;
    Service().BusinessEvent(currency, cents, itemId, itemId, "GooglePlay", receipt);
}

void GaAnalytics::SetCustomDimension01(const std::string& s) { Service().SetCustomDimension(1, s); }
void GaAnalytics::SetCustomDimension02(const std::string& s) { Service().SetCustomDimension(2, s); }
void GaAnalytics::SetCustomDimension03(const std::string& s) { Service().SetCustomDimension(3, s); }
