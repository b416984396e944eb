/*
 * Lines wait in one deque guarded by mutex_. A batch is a copy of its front, and the originals
 * stay until the post succeeds. Offer appends, Poll decides whether a batch is due and starts it,
 * and the post's completion either erases the sent lines or sets the earliest retry time.
 */
#include "platform/services/AnalyticsUploader.h"

#include "platform/engine/Log.h"

namespace platform {

AnalyticsUploader::AnalyticsUploader(std::string url, std::string stream, Options options)
    : url_(std::move(url)), stream_(std::move(stream)), options_(options) {
    // A capacity of 0 would make Offer pop from an empty deque, and a batch size of 0 would post
    // empty bodies without ever removing a line.
    if (options_.capacity == 0) options_.capacity = 1;
    if (options_.batchLines == 0) options_.batchLines = 1;
}

// A post still running when this goes finds the token gone and does nothing; no Cancel(), since
// at exit the client may already be destroyed.
AnalyticsUploader::~AnalyticsUploader() = default;

void AnalyticsUploader::Offer(std::string line) {
    std::lock_guard lock(mutex_);
    if (lines_.empty()) firstWaiting_ = Clock::now();
    if (lines_.size() >= options_.capacity) {
        lines_.pop_front();
        // The line a running post carries is gone from here either way.
        if (inFlight_ > 0) --inFlight_;
        ++dropped_;
        // Logged once until a post succeeds, not for each lost line.
        if (!warnedFull_) {
            warnedFull_ = true;
            engine::Log::Warning("AnalyticsUploader: the collector " + url_ + " is behind, the oldest " + stream_ +
                                 " lines are dropped");
        }
    }
    lines_.push_back(std::move(line));
}

void AnalyticsUploader::FlushSoon() {
    std::lock_guard lock(mutex_);
    flushSoon_ = true;
}

void AnalyticsUploader::Poll(HttpClient& http, Clock::time_point now) {
    std::string body;
    {
        std::lock_guard lock(mutex_);
        if (posting_ || lines_.empty() || now < retryAt_) return;
        const bool full = lines_.size() >= options_.batchLines;
        // With the default options 30 lines go out 2 s after firstWaiting_, 200 lines at once. A
        // flush request skips this wait but not the retry pause above.
        if (!full && !flushSoon_ && now - firstWaiting_ < options_.interval) return;
        flushSoon_ = false;
        inFlight_ = std::min(lines_.size(), options_.batchLines);
        for (std::size_t i = 0; i < inFlight_; ++i) {
            body += lines_[i];
            body += '\n';
        }
        posting_ = true;
    }
    // The lock is released by now because Offer and the completion below take the same mutex.
    const std::string url = url_ + (url_.find('?') == std::string::npos ? "?stream=" : "&stream=") + stream_;
    HttpOptions options;
    options.maxBodyBytes = 64 * 1024;  // the collector answers with a line, not a page
    std::weak_ptr<int> alive = alive_;
    http.Post(url, std::move(body), "application/x-ndjson", [this, alive](const HttpResponse& r) {
        if (alive.expired()) return;
        std::lock_guard lock(mutex_);
        posting_ = false;
        if (r.ok) {
            // If 200 lines were posted and Offer has dropped 5 of them since, inFlight_ is 195 and
            // just those are erased, so newer lines stay.
            lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(std::min(inFlight_, lines_.size())));
            warnedFull_ = false;
            if (!lines_.empty()) firstWaiting_ = Clock::now();
        } else {
            engine::Log::Warning("AnalyticsUploader: posting " + std::to_string(inFlight_) + " " + stream_ +
                                 " lines to " + url_ + " failed (" + r.error + "), kept for a retry");
            retryAt_ = Clock::now() + options_.retryDelay;
        }
        inFlight_ = 0;
    }, options);
}

// Includes the lines of a running post until it succeeds.
std::size_t AnalyticsUploader::Waiting() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

std::size_t AnalyticsUploader::Dropped() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

bool AnalyticsUploader::InFlight() const {
    std::lock_guard lock(mutex_);
    return posting_;
}

}  // namespace platform
