#pragma once
// The routes of ninefold-adserver on an httplib::Server, with its switches: a latency before
// every answer, a 500 for every Nth request, one forced status for everything, and a /config
// that never answers. The tool's main and the tests install the same routes.
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace adserver {

struct Options {
    int latencyMs = 0;
    int failEvery = 0;  // 0: never
    int status = 0;     // 0: answer normally
    bool hang = false;
    std::string configFile;               // "": the built-in configuration
    std::filesystem::path pictures;       // icons and pictures served by file name
    std::filesystem::path defaultTable;   // the local table served at /default
};

class AdServer {
public:
    explicit AdServer(Options options) : options_(std::move(options)) {}

    // Adds the routes; `host` ("http://127.0.0.1:8765") replaces "{HOST}" in the configuration.
    void Install(httplib::Server& server, std::string host);
    // Lets hanging requests end, so the server can stop.
    void Release() { released_ = true; }
    int Requests() const { return count_; }

private:
    // Latency, forced status, every Nth failing. True when it answered already.
    bool Gate(httplib::Response& res);

    Options options_;
    std::string host_;
    std::atomic<int> count_{0};
    std::atomic<bool> released_{false};
};

}  // namespace adserver
