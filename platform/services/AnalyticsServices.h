#pragma once
// The two analytics services the game reports to. On a phone these are the vendors' libraries;
// on the desktop each writes its events as JSON Lines under <data-dir>/analytics/, one object
// per event, through a background writer (DesktopAnalyticsServices.h).
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// The game-analytics service: design, progression and business events and three custom
// dimensions.
class GameAnalyticsService {
public:
    virtual ~GameAnalyticsService() = default;
    virtual void Initialize() = 0;
    virtual void DesignEvent(const std::string& eventId, std::optional<double> value) = 0;
    // status is "Start", "Complete" or "Fail".
    virtual void ProgressionEvent(const std::string& status, const std::string& level01, const std::string& level02,
                                  std::optional<int> score) = 0;
    virtual void BusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                               const std::string& itemId, const std::string& cartType, const std::string& receipt) = 0;
    // slot 1..3
    virtual void SetCustomDimension(int slot, const std::string& value) = 0;
    virtual void OnPause() {}
    virtual void OnResume() {}
};

// The app-analytics service: named events with named parameters (numbers or texts).
class AppAnalyticsService {
public:
    // The service's own names of its standard parameters and purchase event.
    static constexpr const char* kParamValue = "value";
    static constexpr const char* kParamCurrency = "currency";
    static constexpr const char* kEventPurchase = "purchase";

    virtual ~AppAnalyticsService() = default;
    // Whether the service's dependencies are in place (checked once at start-up).
    virtual bool CheckDependencies() = 0;
    // params is a JSON object of numbers and strings (empty for none).
    virtual void LogEvent(const std::string& name, const nlohmann::json& params) = 0;
    virtual void OnPause() {}
};

// The services in use; the desktop ones over the current data folder until replaced.
GameAnalyticsService& GameAnalytics();
AppAnalyticsService& AppAnalytics();
// Tests and other backends plug their own in; null restores the desktop ones (reopened over
// the data folder of that moment).
void SetGameAnalytics(std::unique_ptr<GameAnalyticsService> service);
void SetAppAnalytics(std::unique_ptr<AppAnalyticsService> service);

// Whether events may be written: until the player has answered the consent question they are
// held in memory; a refusal drops them. Applies to the desktop services (now and later ones).
enum class AnalyticsConsent { Unknown, Granted, Refused };
void SetAnalyticsConsent(AnalyticsConsent consent);
AnalyticsConsent GetAnalyticsConsent();
// Writes what the desktop services have accepted (pause and exit).
void FlushAnalytics();

}  // namespace platform
