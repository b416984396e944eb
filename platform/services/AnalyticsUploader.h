#pragma once
// Posts one analytics stream's JSON Lines to a collector. Lines are offered from any thread
// (the spool hands over what it writes, so nothing reaches here before consent); Poll() on the
// main thread sends at most one batch at a time through the HttpClient and never waits. A failed
// post keeps its lines, in order, for a retry after a pause; the buffer is bounded, so a collector
// that stays away loses the oldest lines (counted and logged) rather than growing without end.
#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "platform/services/HttpClient.h"

namespace platform {

class AnalyticsUploader {
public:
    struct Options {
        std::size_t capacity = 4096;      // lines kept while the collector is away
        std::size_t batchLines = 200;     // lines per post
        std::chrono::milliseconds interval{2000};  // a partial batch waits this long for company
        std::chrono::milliseconds retryDelay{5000};
    };
    using Clock = std::chrono::steady_clock;

    // `url` is the collector (e.g. http://127.0.0.1:8765/collect); `stream` names the file there.
    AnalyticsUploader(std::string url, std::string stream, Options options);
    AnalyticsUploader(std::string url, std::string stream) : AnalyticsUploader(std::move(url), std::move(stream), Options{}) {}
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    void Offer(std::string line);
    // Starts a post when one is due; `now` is for tests.
    void Poll(HttpClient& http, Clock::time_point now = Clock::now());
    // Sends what is waiting at the next Poll(), without waiting for a full batch (pause, exit).
    void FlushSoon();

    std::size_t Waiting() const;
    std::size_t Dropped() const;
    bool InFlight() const;
    const std::string& Url() const { return url_; }

private:
    std::string url_;
    std::string stream_;
    Options options_;
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
    std::size_t inFlight_ = 0;   // lines at the front that the running post carries
    bool posting_ = false;
    bool flushSoon_ = false;
    bool warnedFull_ = false;
    std::size_t dropped_ = 0;
    Clock::time_point firstWaiting_{};
    Clock::time_point retryAt_{};
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform
