/*
 * Keeps leaderboards for a local player in one JSON file. Activate must come first: it loads the
 * file, and Authenticate succeeds only afterwards, so ReportScore, which needs a signed-in player,
 * does not save before the boards have been read. A new score changes the table in memory, the
 * whole table is written out, and the change is undone if writing fails. Answers go back through
 * the post function given to the constructor, while showing a board goes to one process-wide
 * handler.
 */
#include "platform/services/DesktopGamesPlatform.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

std::function<void(const std::string&)>& ShowHandler() {
    static std::function<void(const std::string&)> h;
    return h;
}

std::unique_ptr<GamesPlatform>& Slot() {
    static std::unique_ptr<GamesPlatform> s;
    return s;
}

// Writes beside the target and renames over it, so a failed write leaves the previous file in
// place. A folder that cannot be created shows up as a failed open of the temporary file.
bool WriteWhole(const fs::path& file, const std::string& text, std::string& why) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered output can fail late, so the flush comes before the stream is tested; the end
        // of the block then closes the file before the rename.
        out.flush();
        if (!out) {
            why = "cannot write " + temp.string();
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        why = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

DesktopGamesPlatform::DesktopGamesPlatform(fs::path file, std::function<void(std::function<void()>)> post,
                                           std::function<std::int64_t()> now)
    : file_(std::move(file)), post_(std::move(post)), now_(std::move(now)) {}

void DesktopGamesPlatform::Activate() {
    if (activated_) return;
    activated_ = true;
    engine::Log::Debug("Games service: activated over " + file_.string());
    Load();
}

void DesktopGamesPlatform::Load() {
    std::ifstream in(file_);
    if (!in) return;
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, bad JSON gives a discarded value, which is not an object, so it is
    // handled like a wrong shape.
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    std::map<std::string, std::vector<LeaderboardEntry>> read;
    bool ok = j.is_object() && j.contains("boards") && j["boards"].is_object();
    if (ok) {
        for (const auto& [id, list] : j["boards"].items()) {
            if (!list.is_array()) {
                ok = false;
                break;
            }
            for (const auto& e : list) {
                if (!e.is_object() || !e.contains("score") || !e["score"].is_number_integer() || !e.contains("date") ||
                    !e["date"].is_number_integer()) {
                    ok = false;
                    break;
                }
                read[id].push_back({e["score"].get<int>(), e["date"].get<std::int64_t>()});
            }
        }
    }
    if (!ok) {
        const fs::path aside = file_.string() + ".unreadable." + std::to_string(now_ ? now_() : 0);
        std::error_code ec;
        // Moved aside so that the next Save does not overwrite it.
        fs::rename(file_, aside, ec);
        engine::Log::Error("Games service: " + file_.string() + " is not a leaderboard table; kept as " +
                           aside.string() + ", the boards start empty");
        return;
    }
    for (auto& [id, list] : read) {
        // The file's order and length are not relied on: boards in memory are highest first and
        // hold at most kKept entries.
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
        if (list.size() > kKept) list.resize(kKept);
    }
    boards_ = std::move(read);
}

bool DesktopGamesPlatform::Save(std::string& why) const {
    nlohmann::json j{{"boards", nlohmann::json::object()}};
    for (const auto& [id, list] : boards_) {
        auto& out = j["boards"][id] = nlohmann::json::array();
        for (const auto& e : list) out.push_back({{"score", e.score}, {"date", e.date}});
    }
    return WriteWhole(file_, j.dump(2) + "\n", why);
}

void DesktopGamesPlatform::Authenticate(std::function<void(bool)> done) {
    const char* v = std::getenv("NINEFOLD_GAMES_SIGNIN");
    const bool ok = activated_ && !(v && std::string_view(v) == "fail");
    // The lambda captures this, so the object must outlive whatever post_ still holds.
    // authenticated_ changes when the answer is delivered, not when it is asked for.
    post_([this, ok, done = std::move(done)] {
        authenticated_ = ok;
        if (done) done(ok);
    });
}

void DesktopGamesPlatform::ReportScore(const std::string& leaderboardId, int score, std::function<void(bool)> done) {
    bool ok = authenticated_;
    if (ok) {
        auto& list = boards_[leaderboardId];
        // A score already on the board counts as reported: it keeps its first date and nothing is
        // written.
        const bool already = std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.score == score; });
        if (!already) {
            auto before = boards_;
            list.push_back({score, now_ ? now_() : 0});
            std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
            // The new entry may be the one cut: on a full board of 100, 90 and so on down to 10, a
            // 5 is dropped, yet the answer is still true.
            if (list.size() > kKept) list.resize(kKept);
            std::string why;
            if (!Save(why)) {
                engine::Log::Error("Games service: the score is not kept: " + why);
                // This replaces the lists inside the map, so `list` must not be used from here on.
                boards_ = std::move(before);
                ok = false;
            }
        }
    }
    post_([ok, done = std::move(done)] {
        if (done) done(ok);
    });
}

void DesktopGamesPlatform::ShowLeaderboard(const std::string& leaderboardId) {
    if (!authenticated_) return;
    if (ShowHandler()) ShowHandler()(leaderboardId);
    else engine::Log::Info("Games service: no leaderboard screen in this build");
}

std::vector<LeaderboardEntry> DesktopGamesPlatform::Scores(const std::string& leaderboardId) const {
    auto it = boards_.find(leaderboardId);
    return it == boards_.end() ? std::vector<LeaderboardEntry>{} : it->second;
}

void DesktopGamesPlatform::SetShowHandler(std::function<void(const std::string&)> handler) {
    ShowHandler() = std::move(handler);
}

// The post function given here runs its argument at once, so callbacks fire before Authenticate or
// ReportScore returns. The caller still has to call Activate, and the reference lasts until
// SetGames.
GamesPlatform& Games() {
    auto& s = Slot();
    if (!s)
        s = std::make_unique<DesktopGamesPlatform>(
            engine::DefaultDataDir() / "leaderboard.json",
            [](std::function<void()> fn) { fn(); },
            [] {
                return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                    .count();
            });
    return *s;
}

void SetGames(std::unique_ptr<GamesPlatform> platform) { Slot() = std::move(platform); }

}  // namespace platform
