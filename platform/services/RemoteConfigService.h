#pragma once
// The remote-configuration service over HTTP: in-app defaults, a fetch that accepts cached
// values up to a given age, the last fetch's status (success, failure, pending; throttled with
// its end time on 429 and Retry-After), activation of the fetched values, and typed values.
// Fetched values are kept in a cache file in the data folder, written crash-safely, so the last
// activated configuration is there at the next start without any traffic.
//
// The server answers a JSON object of keys to values (strings, numbers or booleans), or such
// an object under "entries". Completions run on the main thread (from HttpClient::Poll).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/HttpClient.h"

namespace platform {

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

class RemoteConfigService {
public:
    RemoteConfigService(HttpClient& http, std::string url, std::filesystem::path cacheFile);
    ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    void SetDefaults(std::map<std::string, std::string> defaults) { defaults_ = std::move(defaults); }
    // `done(true)` when the fetch task completed (whatever its status), false when it failed.
    void Fetch(std::int64_t maxAgeSeconds, std::function<void(bool)> done);
    FetchStatus LastFetchStatus() const { return status_; }
    FetchFailureReason LastFailureReason() const { return reason_; }
    std::int64_t ThrottledEndTime() const { return throttledEnd_; }
    std::int64_t FetchTime() const { return fetchTime_; }
    // Makes the fetched values the active ones; true when there were fetched values.
    bool Activate();
    std::vector<std::string> Keys() const;
    std::string StringValue(const std::string& key) const;
    double DoubleValue(const std::string& key) const;
    bool BoolValue(const std::string& key) const;

    // Reads a server answer; false (and the reason) when it is not a configuration object.
    static bool ParseValues(const std::string& body, std::map<std::string, std::string>& out, std::string& error);

private:
    bool LoadCache();
    bool SaveCache() const;

    HttpClient& http_;
    std::string url_;
    std::filesystem::path cacheFile_;
    std::map<std::string, std::string> defaults_, active_, fetched_;
    bool hasFetched_ = false;
    FetchStatus status_ = FetchStatus::Pending;
    FetchFailureReason reason_ = FetchFailureReason::None;
    std::int64_t throttledEnd_ = 0;
    std::int64_t fetchTime_ = 0;
    bool inFlight_ = false;
    HttpClient::RequestId request_ = 0;
};

}  // namespace platform
