/*
 * Serves configuration values from two layers: active values first, then defaults. The constructor
 * fills the active layer from the cache file, Fetch places a downloaded set aside, and Activate
 * makes that set active and saves it. Readers therefore see no change until Activate is called.
 * Downloads complete inside the HTTP client's Poll, so that client must outlive this object and be
 * polled.
 */
#include "platform/services/RemoteConfigService.h"
#include "platform/engine/FileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "services/TimerUtils.h"

namespace platform {

namespace fs = std::filesystem;

RemoteConfigService::RemoteConfigService(HttpClient& http, std::string url, fs::path cacheFile)
    : http_(http), url_(std::move(url)), cacheFile_(std::move(cacheFile)) {
    LoadCache();
}

// The completion captures this object, so a request still under way must be cancelled before the
// object goes.
RemoteConfigService::~RemoteConfigService() {
    if (inFlight_) http_.Cancel(request_);
}

// Flattens a JSON object, or the object under its "entries" key, to text values.
// {"entries":{"a":1,"b":true,"c":[1,2]}} gives a="1", b="true" and c="[1,2]". On failure only the
// error is set and out stays as it was.
bool RemoteConfigService::ParseValues(const std::string& body, std::map<std::string, std::string>& out,
                                      std::string& error) {
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    if (auto it = j.find("entries"); it != j.end()) {
        if (!it->is_object()) {
            error = "\"entries\" is not an object";
            return false;
        }
        // Copied out first, because the iterator points into j, which is about to be replaced.
        nlohmann::json inner = *it;
        j = std::move(inner);
    }
    std::map<std::string, std::string> values;
    for (auto& [key, v] : j.items()) {
        // Integers are tested before numbers in general, since an integer satisfies both tests.
        if (v.is_string()) values[key] = v.get<std::string>();
        else if (v.is_boolean()) values[key] = v.get<bool>() ? "true" : "false";
        else if (v.is_number_integer()) values[key] = std::to_string(v.get<std::int64_t>());
        else if (v.is_number()) values[key] = v.dump();
        else if (v.is_object() || v.is_array()) values[key] = v.dump();  // JSON held as text
        // null: no value
    }
    out = std::move(values);
    return true;
}

// A missing file is normal and gives false silently; an unreadable one is logged. The members
// change only after everything has parsed, so a bad cache leaves no half-loaded state.
bool RemoteConfigService::LoadCache() {
    std::ifstream in(cacheFile_, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    std::map<std::string, std::string> values;
    std::string error;
    if (j.is_discarded() || !j.is_object() || !j.contains("values") ||
        !ParseValues(j["values"].dump(), values, error)) {
        engine::Log::Warning("Remote configuration cache \"" + cacheFile_.string() + "\" is not readable; ignored");
        return false;
    }
    auto t = j.find("fetchTime");
    // A missing or non-integer time becomes 0, which Fetch takes as never fetched, so the values
    // are usable but not fresh.
    fetchTime_ = t != j.end() && t->is_number_integer() ? t->get<std::int64_t>() : 0;
    active_ = std::move(values);
    return true;
}

// The fetch time is stored with the values so that the age check in Fetch still works after a
// restart.
bool RemoteConfigService::SaveCache() const {
    nlohmann::json doc = {{"fetchTime", fetchTime_}, {"values", active_}};
    const std::string text = doc.dump(2);
    std::string error;
    if (engine::ReplaceFile(cacheFile_, text, error)) return true;
    engine::Log::Error("Remote configuration cache: " + error + "; kept the old one");
    return false;
}

// The checks run in order: request under way, throttled, fresh values, no URL. In these four cases
// done runs before Fetch returns; otherwise it runs from a later Poll.
void RemoteConfigService::Fetch(std::int64_t maxAgeSeconds, std::function<void(bool)> done) {
    const std::int64_t now = TimerUtils::GetTimeStamp();
    if (inFlight_) {
        // No second request is started. This caller gets true at once, with the status still
        // Pending and the answer yet to come.
        status_ = FetchStatus::Pending;
        if (done) done(true);
        return;
    }
    // Comes before the freshness check, so during a throttle even fresh values are reported as a
    // failure.
    if (throttledEnd_ > now) {
        status_ = FetchStatus::Failure;
        reason_ = FetchFailureReason::Throttled;
        if (done) done(false);
        return;
    }
    // Values fetched recently enough (this run or a cached one) serve without traffic.
    if (fetchTime_ > 0 && now - fetchTime_ < maxAgeSeconds && !active_.empty()) {
        // The active values are offered as if just fetched, so the usual Activate afterwards
        // succeeds. With a fetch at 1000 and a maximum age of 3600, a call at 4000 is served here
        // and one at 4600 goes to the network.
        fetched_ = active_;
        hasFetched_ = true;
        status_ = FetchStatus::Success;
        reason_ = FetchFailureReason::None;
        if (done) done(true);
        return;
    }
    if (url_.empty()) {
        status_ = FetchStatus::Failure;
        reason_ = FetchFailureReason::Error;
        if (done) done(false);
        return;
    }
    inFlight_ = true;
    status_ = FetchStatus::Pending;
    HttpOptions options;
    options.connectTimeoutMs = 2000;
    options.totalTimeoutMs = 5000;
    options.maxBodyBytes = 1u << 20;
    request_ = http_.Get(url_, [this, done](const HttpResponse& r) {
        // Cleared before done runs, so that done may call Fetch again.
        inFlight_ = false;
        const std::int64_t at = TimerUtils::GetTimeStamp();
        // Tested before r.ok, since the client reports 429 as a failure too and the server's wait
        // would be lost among ordinary errors.
        if (r.status == 429) {
            std::int64_t wait = 60;
            if (auto it = r.headers.find("retry-after"); it != r.headers.end()) {
                char* end = nullptr;
                const long long s = std::strtoll(it->second.c_str(), &end, 10);
                // "120" gives 120 seconds. A missing header, a negative number or a date, from
                // which no digits are read, keeps the 60.
                if (end != it->second.c_str() && s >= 0) wait = s;
            }
            throttledEnd_ = at + wait;
            status_ = FetchStatus::Failure;
            reason_ = FetchFailureReason::Throttled;
            if (done) done(false);
            return;
        }
        std::map<std::string, std::string> values;
        std::string error = r.error;
        // A transport error keeps the client's text; the body is parsed only when the request
        // succeeded, and a parse failure then supplies the text.
        if (!r.ok || !ParseValues(r.body, values, error)) {
            engine::Log::Warning("Remote configuration: fetch from " + url_ + " failed: " + error);
            status_ = FetchStatus::Failure;
            reason_ = FetchFailureReason::Error;
            if (done) done(false);
            return;
        }
        fetched_ = std::move(values);
        hasFetched_ = true;
        fetchTime_ = at;
        status_ = FetchStatus::Success;
        reason_ = FetchFailureReason::None;
        if (done) done(true);
    });
}

// The flag is cleared, so a second call without a new fetch returns false. A failed save does not
// undo the activation; only the cache file misses it.
bool RemoteConfigService::Activate() {
    if (!hasFetched_) return false;
    active_ = fetched_;
    hasFetched_ = false;
    SaveCache();
    return true;
}

// Lists the default keys first, then active keys that have no default, so a key in both appears
// once.
std::vector<std::string> RemoteConfigService::Keys() const {
    std::vector<std::string> keys;
    for (auto& [k, v] : defaults_) keys.push_back(k);
    for (auto& [k, v] : active_)
        if (!defaults_.count(k)) keys.push_back(k);
    return keys;
}

// An active value wins even when it is empty; an unknown key gives "".
std::string RemoteConfigService::StringValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return "";
}

// Reads the leading number: "12abc" gives 12, while "abc", an empty value or an unknown key gives
// 0.
double RemoteConfigService::DoubleValue(const std::string& key) const {
    const std::string v = StringValue(key);
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    return end != v.c_str() ? d : 0;
}

// Only these exact spellings count as true; "TRUE" or a missing key gives false. JSON true and 1
// match because ParseValues stores them as "true" and "1".
bool RemoteConfigService::BoolValue(const std::string& key) const {
    const std::string v = StringValue(key);
    return v == "true" || v == "1" || v == "True" || v == "yes" || v == "on";
}

}  // namespace platform
