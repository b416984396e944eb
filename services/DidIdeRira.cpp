/*
 * Reports each paid ad impression and also adds it to a total kept as text in player prefs.
 * OnAdRevenuePaid drives both steps: the single event goes out only if the app-analytics back-end
 * is ready, while the total is updated in either case. Once the total reaches the threshold and
 * the back-end is ready, it is sent whole and the stored text returns to "0".
 */
#include "services/DidIdeRira.h"
#include "platform/engine/NumberText.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsServices.h"
#include "progress/ZeltoPlayerPrefs.h"
#include "services/AnalyticsManager.h"
#include "services/AnalyticsEvents.h"
#include "services/ZeltoLog.h"

// Infinity and NaN are refused along with bad text: a NaN total would stay NaN after every
// addition and never pass the threshold test.
std::optional<double> DidIdeRira::ParseRevenue(std::string_view text) {
    double v = 0;
    if (!engine::ParseWholeDouble(text, v) || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string DidIdeRira::RevenueText(double value) {
    return engine::ShortestText(value);
}

// Needs both a ready manager and at least one ready Firebase item, as the manager can be up while
// that back-end is off.
bool DidIdeRira::AppAnalyticsReady() {
    AnalyticsManager& am = AnalyticsManager::Instance();
    if (!am.IsReady()) return false;
    for (AnalyticsAbstract* item : am.GetAnalyticsItems(AnalyticsAbstract::Mode::Firebase))
        if (item->isReady) return true;
    return false;
}

void DidIdeRira::OnAdRevenuePaid(double revenue, const std::string& adNetwork, const std::string& adFormat) {
    const bool ready = AppAnalyticsReady();
    if (ready) OnAdRevenuePaidPre(revenue, adNetwork, adFormat);
    OnAdRevenuePaidTotal(revenue, adNetwork);
}

void DidIdeRira::OnAdRevenuePaidPre(double revenue, const std::string& adNetwork, const std::string& adFormat) {
    nlohmann::json params{{platform::AppAnalyticsService::kParamValue, revenue},
                          {platform::AppAnalyticsService::kParamCurrency, "USD"}};
    // Empty names are left out instead of being sent as blank parameters.
    if (!adNetwork.empty()) params["ad_network"] = adNetwork;
    if (!adFormat.empty()) params["ad_format"] = adFormat;
    platform::AppAnalytics().LogEvent(AnalyticsEvents::kIaaRevenue, params);
}

void DidIdeRira::OnAdRevenuePaidTotal(double revenue, const std::string& adNetwork) {
    const std::string stored = ZeltoPlayerPrefs::GetString(Prefs_Ad_Revenue_3_0, "0");
    std::optional<double> cached = ParseRevenue(stored);
    if (!cached) {
        // A broken text would otherwise stop the total for good.
        ZeltoLog::Error("DidIdeRira: \"" + std::string(Prefs_Ad_Revenue_3_0) + "\" holds \"" + stored +
                        "\", not a number; the total starts again from 0");
        cached = 0.0;
    }
    const double total = *cached + revenue;
    ZeltoLog::Debug("DidIdeRira cacheRevenue:" + RevenueText(*cached));
    ZeltoLog::Debug("DidIdeRira total:" + RevenueText(total));
    // With "0.006" stored, a payment of 0.005 makes 0.011 and is reported in full, with no
    // remainder carried over. With 0.003 the sum 0.009 is only stored. A total past the threshold
    // also waits here while the back-end isn't ready.
    if (total >= Total_Ads_Revenue_001 && AppAnalyticsReady()) {
        platform::AppAnalytics().LogEvent(AnalyticsEvents::kTotalIaaRevenue001,
                                          {{platform::AppAnalyticsService::kParamValue, total},
                                           {platform::AppAnalyticsService::kParamCurrency, "USD"}});
        ZeltoLog::Debug("DidIdeRira iaa_revenue:" + RevenueText(total) + ",ad_network:" + adNetwork);
        ZeltoPlayerPrefs::SaveString(Prefs_Ad_Revenue_3_0, "0");
    } else {
        ZeltoLog::Debug("DidIdeRira cache total:" + RevenueText(total));
        ZeltoPlayerPrefs::SaveString(Prefs_Ad_Revenue_3_0, RevenueText(total));
    }
}
