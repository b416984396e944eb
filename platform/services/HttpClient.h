#pragma once
// HTTP GET and POST on libcurl's multi interface, polled once a frame on the main thread: no threads,
// no waiting. Every request has a connect timeout, a total timeout and a body size cap; only
// http and https are spoken (redirects included); a status of 400 or more is a failure.
// Completions run inside Poll(), in the order the transfers finish.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

struct HttpResponse {
    bool ok = false;      // a complete answer with a status below 400
    long status = 0;      // 0 when no answer came
    std::string body;
    std::string error;    // why it failed ("" when ok)
    std::map<std::string, std::string> headers;  // names in lower case
};

struct HttpOptions {
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 10000;
    std::size_t maxBodyBytes = 8u << 20;
};

class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Done = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET; `done` runs once, from a later Poll(). A URL that is not http(s) fails in
    // the next Poll() without any traffic.
    RequestId Get(const std::string& url, Done done, HttpOptions options = {});
    // Starts a POST of `body` (sent as `contentType`); the same rules, caps and completion as Get.
    RequestId Post(const std::string& url, std::string body, const std::string& contentType, Done done,
                   HttpOptions options = {});
    // Drops a request; its completion never runs.
    void Cancel(RequestId id);
    // Moves every transfer on and runs the completions of those that ended.
    void Poll();
    std::size_t Pending() const;

private:
    RequestId Start(const std::string& url, Done done, const HttpOptions& options, const std::string* body,
                    const std::string& contentType);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The process-wide client, polled once a frame by the services' frame step (and the ads).
HttpClient& Http();

}  // namespace platform
