#pragma once
// Desktop analytics: each service appends its events to a JSON Lines file,
// <data-dir>/analytics/ga.jsonl and app.jsonl. Every line carries "t", the Unix time of the event.
#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/services/AnalyticsServices.h"
#include "platform/services/AnalyticsUploader.h"
#include "platform/services/JsonLinesSpool.h"

namespace platform {

JsonLinesSpool::Gate GateFor(AnalyticsConsent consent);

// The collector named by NINEFOLD_ANALYTICS_URL (or SetAnalyticsCollector); "" posts nothing.
std::string AnalyticsCollectorUrl();
void SetAnalyticsCollector(std::string url);
// Moves the posts to the collector on; once a frame on the main thread.
void PollAnalyticsUploads(HttpClient& http);
// At exit, after FlushAnalytics: posts what is still waiting, for at most `budget`. A collector
// that fails or is slow keeps the game from closing no longer than that; the files have it all.
void FinishAnalyticsUploads(HttpClient& http, std::chrono::milliseconds budget);

class DesktopGameAnalytics : public GameAnalyticsService {
public:
    explicit DesktopGameAnalytics(std::filesystem::path file);
    void Initialize() override;
    void DesignEvent(const std::string& eventId, std::optional<double> value) override;
    void ProgressionEvent(const std::string& status, const std::string& level01, const std::string& level02,
                          std::optional<int> score) override;
    void BusinessEvent(const std::string& currency, int amount, const std::string& itemType, const std::string& itemId,
                       const std::string& cartType, const std::string& receipt) override;
    void SetCustomDimension(int slot, const std::string& value) override;
    void OnPause() override;

    JsonLinesSpool spool;
    std::unique_ptr<AnalyticsUploader> uploader;  // null without a collector

private:
    void Put(nlohmann::json line);
};

class DesktopAppAnalytics : public AppAnalyticsService {
public:
    explicit DesktopAppAnalytics(std::filesystem::path file);
    // NINEFOLD_APP_ANALYTICS=off makes the check fail (the back-end then stays off).
    bool CheckDependencies() override;
    void LogEvent(const std::string& name, const nlohmann::json& params) override;
    void OnPause() override;

    JsonLinesSpool spool;
    std::unique_ptr<AnalyticsUploader> uploader;
};

}  // namespace platform
