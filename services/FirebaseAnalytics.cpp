/*
 * Translates the common analytics calls into named events with JSON parameters for the
 * app-analytics service. Each call is dropped until Init has set isReady, and the OnEvent
 * overloads also drop names that contain a colon. Where a call brings a single value and no
 * parameter name, one of its own strings becomes the key.
 */
#include "services/FirebaseAnalytics.h"

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsServices.h"

namespace {
platform::AppAnalyticsService& Service() { return platform::AppAnalytics(); }
}  // namespace

void FirebaseAnalytics::OnEvent(const std::string& eventName) {
    if (!isReady || !IsValidName(eventName)) return;
    Service().LogEvent(eventName, nlohmann::json::object());
}

// The number is sent as a parameter named after the event itself.
void FirebaseAnalytics::OnEvent(const std::string& eventName, float value) {
    if (!isReady || !IsValidName(eventName)) return;
    Service().LogEvent(eventName, {{eventName, value}});
}

void FirebaseAnalytics::OnEvent(const std::string& eventName, const AnalyticsValues& values) {
    if (!isReady || !IsValidName(eventName)) return;
    nlohmann::json params = nlohmann::json::object();
    // Should a key occur twice, the later value replaces the earlier one.
    for (const auto& [key, value] : values) params[key] = value;
    Service().LogEvent(eventName, params);
}

void FirebaseAnalytics::OnPause() {
    if (isReady) Service().OnPause();
}

// The ad form is the event name and the action is the parameter key, so a banner click is sent
// with "Click" mapped to the ad type.
void FirebaseAnalytics::OnAdEvent(const std::string& adForm, const std::string& adAction, const std::string& adType) {
    if (!isReady) return;
    Service().LogEvent(adForm, {{adAction, adType}});
}

void FirebaseAnalytics::OnRecommendEvent(const std::string& eventName, const std::string& value) {
    if (!isReady) return;
    Service().LogEvent(eventName, {{eventName, value}});
}

void FirebaseAnalytics::OnBusinessEvent(const std::string& itemId, const std::string& currency, int amount,
                                        float price, const std::string& receipt) {
    if (!isReady) return;
    nlohmann::json params = nlohmann::json::object();
    // Empty texts are left out, while amount and price are sent even when zero.
    if (!itemId.empty()) params["itemId"] = itemId;
    if (!currency.empty()) params["currency"] = currency;
    params["amount"] = amount;
    params["price"] = price;
    Service().LogEvent(platform::AppAnalyticsService::kEventPurchase, params);
}
