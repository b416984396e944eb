/*
 * Serves the game's configuration, a local table, a campaign list and pictures over HTTP, with
 * faults that can be switched on. Install registers the handlers, which capture this object and
 * run later on the server's threads, so the AdServer must outlive the serving. A handler normally
 * passes through Gate first, which may delay the request or answer it with an error. A hanging
 * /config is the exception: it waits, without passing Gate, until Release sets the shared flag.
 */
#include "AdServer.h"

#include <chrono>
#include <cctype>
#include <fstream>
#include <sstream>
#include <thread>

namespace adserver {
namespace {

namespace fs = std::filesystem;



std::string ReadFile(const fs::path& p, bool& ok) {
    std::ifstream in(p, std::ios::binary);
    // ok tells whether the file could be opened. An existing empty file therefore gives ok and an
    // empty string.
    ok = static_cast<bool>(in);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Only plain file names: no folders, no "..".
bool SafeName(const std::string& name) {
    // The leading-dot rule refuses "." and ".." as well as hidden files. The loop below then
    // refuses separators: "gift_box.png" passes, "a/b.png" fails at the slash.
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

}  // namespace

bool AdServer::Gate(httplib::Response& res) {
    if (options_.latencyMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options_.latencyMs));
    // The request's own number is kept in n, because another thread may raise the counter before
    // the test below. With failEvery 3, requests 3, 6 and 9 get the 500.
    const int n = ++count_;
    // A forced status wins over failEvery, and such requests are still counted.
    if (options_.status) {
        res.status = options_.status;
        if (options_.status == 429) res.set_header("Retry-After", "60");
        return true;
    }
    if (options_.failEvery > 0 && n % options_.failEvery == 0) {
        res.status = 500;
        return true;
    }
    return false;
}

void AdServer::Install(httplib::Server& server, std::string host) {
    host_ = std::move(host);
    // One answer a connection: a small answer on a kept-alive connection took ~26 ms to reach
    // libcurl (0.3 ms on a fresh one), and a kept-alive connection holds up the server's stop.
    server.set_keep_alive_max_count(1);
    server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
        if (options_.hang) {
            while (!released_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return;
        }
        if (Gate(res)) return;
        std::string body = kBuiltInConfig;
        if (!options_.configFile.empty()) {
            bool ok = false;
            body = ReadFile(options_.configFile, ok);
            if (!ok) {
                res.status = 500;
                return;
            }
        }
        // The search restarts at the front after each replacement, so host_ must not itself
        // contain "{HOST}", or the loop would not end. The 6 is the length of that mark.
        for (size_t at; (at = body.find("{HOST}")) != std::string::npos;) body.replace(at, 6, host_);
        res.set_content(body, "application/json");
    });
    server.Get("/default", [this](const httplib::Request&, httplib::Response& res) {
        if (Gate(res)) return;
        bool ok = false;
        std::string text = ReadFile(options_.defaultTable, ok);
        if (!ok) res.status = 404;
        else res.set_content(text, "text/plain");
    });
    server.Get("/remote_config/conf/normal.conf", [this](const httplib::Request&, httplib::Response& res) {
        if (Gate(res)) return;
        res.set_content(kCampaigns, "application/json");
    });
    server.Get(R"(/remote_config/(icon|pic)/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        if (Gate(res)) return;
        const std::string name = req.matches[2];
        bool ok = false;
        // A refused name leaves ok false and so gets the same 404 as a missing file. Icons and
        // pictures come from one folder, whichever path was asked for.
        std::string png = SafeName(name) ? ReadFile(options_.pictures / name, ok) : std::string();
        if (!ok) {
            res.status = 404;
            return;
        }
        res.set_content(png, "image/png");
    });
}

}  // namespace adserver
