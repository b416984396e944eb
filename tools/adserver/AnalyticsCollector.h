#pragma once
// The analytics collector of ninefold-adserver: POST /collect?stream=ga|app appends the posted
// JSON Lines to <dir>/<stream>.jsonl. Only the two known stream names make a file name, so a
// request never chooses a path; a body whose last line is unfinished is refused whole.
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

namespace adserver {

class AnalyticsCollector {
public:
    explicit AnalyticsCollector(std::filesystem::path dir) : dir_(std::move(dir)) {}

    void Install(httplib::Server& server) {
        server.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string stream = req.has_param("stream") ? req.get_param_value("stream") : "";
            if (stream != "ga" && stream != "app") {
                res.status = 400;
                res.set_content("unknown stream\n", "text/plain");
                return;
            }
            if (!req.body.empty() && req.body.back() != '\n') {
                res.status = 400;
                res.set_content("the last line is unfinished\n", "text/plain");
                return;
            }
            if (!Append(dir_ / (stream + ".jsonl"), req.body)) {
                res.status = 500;
                res.set_content("cannot write\n", "text/plain");
                return;
            }
            res.set_content("ok\n", "text/plain");
        });
    }

    const std::filesystem::path& Dir() const { return dir_; }

private:
    bool Append(const std::filesystem::path& file, const std::string& body) {
        std::lock_guard lock(mutex_);
        std::error_code ec;
        std::filesystem::create_directories(dir_, ec);
        FILE* f = std::fopen(file.c_str(), "ab");
        if (!f) return false;
        bool ok = std::fwrite(body.data(), 1, body.size(), f) == body.size();
        if (std::fclose(f) != 0) ok = false;
        return ok;
    }

    std::filesystem::path dir_;
    std::mutex mutex_;
};

}  // namespace adserver
