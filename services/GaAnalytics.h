#pragma once
// The game-analytics back-end: design, progression and business events and three custom
// dimensions, through platform::GameAnalytics().
#include "services/AnalyticsAbstract.h"

class GaAnalytics : public AnalyticsAbstract {
public:
    void Init() override;
    void StartLevel(const std::string& level01, const std::string& level02) override;
    void FinishLevel(const std::string& level01, const std::string& level02, int score) override;
    void FinishLevel(const std::string& level01, const std::string& level02) override;
    void FailLevel(const std::string& level01, const std::string& level02) override;
    void OnEvent(const std::string& eventName) override;
    void OnEvent(const std::string& eventName, float value) override;
    void OnEvent(const std::string& eventName, const AnalyticsValues& values) override;
    void OnPause() override;
    void OnResume() override;
    void OnAdEvent(const std::string& adForm, const std::string& adAction, const std::string& adType) override;
    void OnRecommendEvent(const std::string& eventName, const std::string& value) override;
    void OnBusinessEvent(const std::string& itemId, const std::string& currency, int amount, float price,
                         const std::string& receipt) override;
    void SetCustomDimension01(const std::string& s) override;
    void SetCustomDimension02(const std::string& s) override;
    void SetCustomDimension03(const std::string& s) override;
    Mode GetMode() const override { return Mode::GA; }

    // The design-event id of a named-values event: the name, then each non-empty value (at
    // most four), joined by ":".
    static std::string DesignId(const std::string& eventName, const AnalyticsValues& values);
};
