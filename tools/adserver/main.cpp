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

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AdServer.h"
#include "AnalyticsCollector.h"

namespace {

namespace fs = std::filesystem;

httplib::Server* running = nullptr;
adserver::AdServer* routes = nullptr;

void OnSignal(int) {
    if (routes) routes->Release();
    if (running) running->stop();
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8765;
    adserver::Options options;
    options.pictures = fs::path(NF_BINARY_DIR) / "assets/Texture";
    options.defaultTable = fs::path(NF_SOURCE_DIR) / "assets/Text/default.txt";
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
        else if (a == "--latency") ok = number(options.latencyMs);
        else if (a == "--fail-every") ok = number(options.failEvery);
        else if (a == "--status") ok = number(options.status) && options.status >= 100 && options.status < 600;
        else if (a == "--hang") options.hang = true;
        else if (a == "--config") ok = (options.configFile = next() ? argv[i] : "").size() > 0;
        else if (a == "--pictures") ok = next() && !(options.pictures = argv[i]).empty();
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
    // Answers leave at once: with Nagle's algorithm an answer on a reused connection waits for the
    // client's delayed acknowledgement, some 40 ms a request.
    server.set_tcp_nodelay(true);
    const std::string host = "http://127.0.0.1:" + std::to_string(port);
    adserver::AdServer ads(options);
    ads.Install(server, host);

    // POST /collect appends the game's analytics to DIR/ga.jsonl and app.jsonl.
    adserver::AnalyticsCollector collector(collectDir.empty() ? std::filesystem::path("collected") : collectDir);
    collector.Install(server);

    running = &server;
    routes = &ads;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    const std::string configName = options.configFile.empty() ? "built in" : options.configFile;
    std::printf("ninefold-adserver on %s (config %s)\n", host.c_str(), configName.c_str());
    std::fflush(stdout);
    if (!server.listen("127.0.0.1", port)) {
        std::fprintf(stderr, "ninefold-adserver: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    return 0;
}
