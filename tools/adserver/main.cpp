// ninefold-adserver: a local server for the game's remote configuration and house ads.
//
//   ninefold-adserver [--port N] [--config FILE] [--latency MS] [--fail-every N] [--status CODE]
//                     [--hang] [--pictures DIR] [--collect DIR]
//
//   /config                          the remote configuration (FILE, read again on every request,
//                                    so an edit shows at the game's next start; else a built-in one)
//   /default                         the shipped local table "Text/default"
//   /remote_config/conf/normal.conf  the house-ad campaign list
//   /remote_config/icon/NAME.png     icons and pictures, from the build's rasterised art
//   /remote_config/pic/NAME.png
//   POST /collect?stream=ga|app      appends the game's analytics to --collect DIR (./collected)
//
// --latency waits before each answer, --fail-every N answers 500 to every Nth request,
// --status CODE answers every request with CODE, --hang never answers /config (until stopped).
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "AnalyticsCollector.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p, bool& ok) {
    std::ifstream in(p, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Only plain file names: no folders, no "..".
bool SafeName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

const char* kBuiltInConfig = R"({
  "ad_provider": "admob=1;admob2=1;own=1",
  "ad_opts": "banner_on=1;full_on=1;rewardedvideo_on=1;retry_times=3;retry_interval=10",
  "full_opts_extra": "video_menu=10;delay=1;times=1;full_mode=0",
  "full_opts": "admob_f=5;admob2_f=5;own_f=3",
  "interstitial_show_game": "0",
  "show_inti_back_home": "1",
  "own_opts": "conf={HOST}/remote_config/conf/normal.conf;icon_url={HOST}/remote_config/icon/;pic_url={HOST}/remote_config/pic/",
  "recommend_ads": "exe=1;ids=com.ninefold.jigsaw"
})";

const char* kCampaigns = R"({
  "icon": ["gift_box.png,1,com.ninefold.jigsaw", "coin_x128.png,1,com.ninefold.daily"],
  "app": [
    {"id": "com.ninefold.jigsaw", "url": "https://play.google.com/store/apps/details?id=com.ninefold.jigsaw",
     "title": "Ninefold Jigsaw", "desc": "Pictures in pieces", "priority": 2, "reward": 0,
     "portrait_pic": ["jigsaw_img_c6.png"]},
    {"id": "com.ninefold.daily", "url": "https://play.google.com/store/apps/details?id=com.ninefold.daily",
     "title": "Ninefold Daily", "desc": "A puzzle a day", "priority": 1, "reward": 0,
     "portrait_pic": ["jigsaw_img_c7.png,2"]}
  ]
})";

std::atomic<bool> stopping{false};
httplib::Server* running = nullptr;

void OnSignal(int) {
    stopping = true;
    if (running) running->stop();
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8765, latencyMs = 0, failEvery = 0, status = 0;
    bool hang = false;
    std::string configFile;
    fs::path pictures = fs::path(NF_BINARY_DIR) / "assets/Texture";
    fs::path collectDir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        auto number = [&](int& out) {
            const char* v = next();
            if (!v) return false;
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            if (*end || n < 0 || n > 100000) return false;
            out = static_cast<int>(n);
            return true;
        };
        bool ok = true;
        if (a == "--port") ok = number(port) && port > 0 && port < 65536;
        else if (a == "--latency") ok = number(latencyMs);
        else if (a == "--fail-every") ok = number(failEvery);
        else if (a == "--status") ok = number(status) && status >= 100 && status < 600;
        else if (a == "--hang") hang = true;
        else if (a == "--config") ok = (configFile = next() ? argv[i] : "").size() > 0;
        else if (a == "--pictures") ok = next() && !(pictures = argv[i]).empty();
        else if (a == "--collect") ok = next() && !(collectDir = argv[i]).empty();
        else ok = false;
        if (!ok) {
            std::fprintf(stderr,
                         "usage: ninefold-adserver [--port N] [--config FILE] [--latency MS] [--fail-every N]\n"
                         "                         [--status CODE] [--hang] [--pictures DIR] [--collect DIR]\n");
            return 2;
        }
    }

    httplib::Server server;
    std::atomic<int> count{0};
    const std::string host = "http://127.0.0.1:" + std::to_string(port);
    // Common handling: latency, forced status, failing every Nth. True when it answered.
    auto gate = [&](httplib::Response& res) {
        if (latencyMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(latencyMs));
        const int n = ++count;
        if (status) {
            res.status = status;
            if (status == 429) res.set_header("Retry-After", "60");
            return true;
        }
        if (failEvery > 0 && n % failEvery == 0) {
            res.status = 500;
            return true;
        }
        return false;
    };
    server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        if (hang) {
            while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return;
        }
        if (gate(res)) return;
        std::string body = kBuiltInConfig;
        if (!configFile.empty()) {
            bool ok = false;
            body = ReadFile(configFile, ok);
            if (!ok) {
                res.status = 500;
                return;
            }
        }
        for (size_t at; (at = body.find("{HOST}")) != std::string::npos;) body.replace(at, 6, host);
        res.set_content(body, "application/json");
    });
    server.Get("/default", [&](const httplib::Request&, httplib::Response& res) {
        if (gate(res)) return;
        bool ok = false;
        std::string text = ReadFile(fs::path(NF_SOURCE_DIR) / "assets/Text/default.txt", ok);
        if (!ok) res.status = 404;
        else res.set_content(text, "text/plain");
    });
    server.Get("/remote_config/conf/normal.conf", [&](const httplib::Request&, httplib::Response& res) {
        if (gate(res)) return;
        res.set_content(kCampaigns, "application/json");
    });
    server.Get(R"(/remote_config/(icon|pic)/([^/]+))", [&](const httplib::Request& req, httplib::Response& res) {
        if (gate(res)) return;
        const std::string name = req.matches[2];
        bool ok = false;
        std::string png = SafeName(name) ? ReadFile(pictures / name, ok) : std::string();
        if (!ok) {
            res.status = 404;
            return;
        }
        res.set_content(png, "image/png");
    });

    // POST /collect appends the game's analytics to DIR/ga.jsonl and app.jsonl.
    adserver::AnalyticsCollector collector(collectDir.empty() ? std::filesystem::path("collected") : collectDir);
    collector.Install(server);

    running = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("ninefold-adserver on %s (config %s)\n", host.c_str(), configFile.empty() ? "built in" : configFile.c_str());
    std::fflush(stdout);
    if (!server.listen("127.0.0.1", port)) {
        std::fprintf(stderr, "ninefold-adserver: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    return 0;
}
