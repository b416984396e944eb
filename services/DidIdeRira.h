#pragma once
// Advertising revenue for the app-analytics service: every paid impression as "iaa_revenue",
// and the running total as "total_iaa_revenue_001" each time it reaches one cent. The total
// not yet reported is kept under "Revenue3_0" as shortest round-trip decimal text. While the
// service is not ready nothing is sent and the total keeps growing, so no revenue is lost.
#include <optional>
#include <string>
#include <string_view>

class DidIdeRira {
public:
    static constexpr const char* Prefs_Ad_Revenue_3_0 = "Revenue3_0";
    static constexpr double Total_Ads_Revenue_001 = 0.01;

    // Main thread only (BlockAnalytics moves the reports there). revenue in US dollars.
    static void OnAdRevenuePaid(double revenue, const std::string& adNetwork, const std::string& adFormat);

    // The stored total as a number; nullopt unless the whole text is one.
    static std::optional<double> ParseRevenue(std::string_view text);
    static std::string RevenueText(double value);

private:
    static bool AppAnalyticsReady();
    static void OnAdRevenuePaidPre(double revenue, const std::string& adNetwork, const std::string& adFormat);
    static void OnAdRevenuePaidTotal(double revenue, const std::string& adNetwork);
};
