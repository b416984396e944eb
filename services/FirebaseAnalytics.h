#pragma once
// The app-analytics back-end: named events with parameters, through platform::AppAnalytics().
// Off (every call ignored) unless the service's dependency check passed; names with ":" are
// not valid event names there and are skipped.
#include "services/AnalyticsAbstract.h"

class FirebaseAnalytics : public AnalyticsAbstract {
public:
    // dependenciesOk: the start-up's dependency check of the service.
    explicit FirebaseAnalytics(bool dependenciesOk = true) : dependenciesOk_(dependenciesOk) {}

    void Init() override { isReady = dependenciesOk_; }
    void OnEvent(const std::string& eventName) override;
    void OnEvent(const std::string& eventName, float value) override;
    void OnEvent(const std::string& eventName, const AnalyticsValues& values) override;
    void OnPause() override;
    void OnAdEvent(const std::string& adForm, const std::string& adAction, const std::string& adType) override;
    void OnRecommendEvent(const std::string& eventName, const std::string& value) override;
    void OnBusinessEvent(const std::string& itemId, const std::string& currency, int amount, float price,
                         const std::string& receipt) override;
    Mode GetMode() const override { return Mode::Firebase; }

    static bool IsValidName(const std::string& eventName) { return eventName.find(':') == std::string::npos; }

private:
    bool dependenciesOk_;
};
