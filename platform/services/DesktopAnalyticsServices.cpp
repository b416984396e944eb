/*
 * Turns analytics calls into JSON objects, one per line, and writes them to a spool per stream,
 * whose gate follows the player's consent. When a collector URL is set, a tap on the spool also
 * hands the written lines to an uploader, which PollAnalyticsUploads drives. The two services sit
 * in static slots and are built on first use, taking the folder, consent and collector URL of that
 * moment, so the URL has to be set before a service is first asked for.
 */
#include "platform/services/DesktopAnalyticsServices.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"

namespace platform {

namespace {

std::int64_t NowUnix() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Guards both service slots. It is not recursive, so code that holds it must not call
// GameAnalytics() or AppAnalytics().
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
// Atomic rather than guarded by Mutex(), since the desktop constructors read it while
// GameAnalytics() or AppAnalytics() already holds that lock.
std::atomic<AnalyticsConsent>& Consent() {
    static std::atomic<AnalyticsConsent> c{AnalyticsConsent::Unknown};
    return c;
}
std::unique_ptr<GameAnalyticsService>& GaSlot() {
    static std::unique_ptr<GameAnalyticsService> s;
    return s;
}
std::unique_ptr<AppAnalyticsService>& AppSlot() {
    static std::unique_ptr<AppAnalyticsService> s;
    return s;
}
std::filesystem::path Folder() { return engine::DefaultDataDir() / "analytics"; }

// Separate from Mutex(), which is already held when UploaderFor runs during a service's first use.
// Taking Mutex() while holding this one would reverse that order and could deadlock.
std::mutex& CollectorMutex() {
    static std::mutex m;
    return m;
}
std::string& CollectorSlot() {
    // The environment is read once, at the first use of this slot; after that only
    // SetAnalyticsCollector changes the URL.
    static std::string url = [] {
        const char* v = std::getenv("NINEFOLD_ANALYTICS_URL");
        return std::string(v ? v : "");
    }();
    return url;
}

// The spool hands the uploader only what it writes: what consent let through, in order.
std::unique_ptr<AnalyticsUploader> UploaderFor(JsonLinesSpool& spool, const char* stream) {
    std::string url;
    {
        std::lock_guard lock(CollectorMutex());
        url = CollectorSlot();
    }
    // Without a URL no tap is set and the service has a null uploader, which is why its users test
    // the pointer first.
    if (url.empty()) return nullptr;
    auto up = std::make_unique<AnalyticsUploader>(url, stream);
    // The tap keeps a bare pointer. Returning the unique_ptr does not move the object itself, but
    // its owner must keep it for as long as the spool can call the tap.
    spool.SetTap([u = up.get()](const std::string& line) { u->Offer(line); });
    return up;
}

}  // namespace

// Unknown leaves the switch and ends at Hold, so an unanswered question neither writes nor
// discards events.
JsonLinesSpool::Gate GateFor(AnalyticsConsent consent) {
    switch (consent) {
        case AnalyticsConsent::Granted: return JsonLinesSpool::Gate::Open;
        case AnalyticsConsent::Refused: return JsonLinesSpool::Gate::Closed;
        case AnalyticsConsent::Unknown: break;
    }
    return JsonLinesSpool::Gate::Hold;
}

// ------------------------------------------------------------------ game analytics

DesktopGameAnalytics::DesktopGameAnalytics(std::filesystem::path file)
    : spool(std::move(file), GateFor(GetAnalyticsConsent())), uploader(UploaderFor(spool, "ga")) {}

// The spool is flushed first, so that lines it still has to write can join the early post.
void DesktopGameAnalytics::OnPause() {
    spool.Flush();
    if (uploader) uploader->FlushSoon();
}

// The time is taken when the event is made, so a line held for consent keeps its own time. The
// replace handler turns invalid UTF-8 into U+FFFD, where dump() would by default throw.
void DesktopGameAnalytics::Put(nlohmann::json line) {
    line["t"] = NowUnix();
    spool.Write(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DesktopGameAnalytics::Initialize() { Put({{"kind", "init"}}); }

void DesktopGameAnalytics::DesignEvent(const std::string& eventId, std::optional<double> value) {
    nlohmann::json j{{"kind", "design"}, {"id", eventId}};
    // Without a value the key is left out, while a value of 0 is written as 0.
    if (value) j["value"] = *value;
    Put(std::move(j));
}

void DesktopGameAnalytics::ProgressionEvent(const std::string& status, const std::string& level01,
                                            const std::string& level02, std::optional<int> score) {
    nlohmann::json j{{"kind", "progression"}, {"status", status}, {"level01", level01}, {"level02", level02}};
    if (score) j["score"] = *score;
    Put(std::move(j));
}

void DesktopGameAnalytics::BusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                         const std::string& itemId, const std::string& cartType,
                                         const std::string& receipt) {
    Put({{"kind", "business"},
         {"currency", currency},
         {"amount", amount},
         {"itemType", itemType},
         {"itemId", itemId},
         {"cartType", cartType},
         {"receipt", receipt}});
}

void DesktopGameAnalytics::SetCustomDimension(int slot, const std::string& value) {
    Put({{"kind", "dimension"}, {"slot", slot}, {"value", value}});
}

// ------------------------------------------------------------------ app analytics

DesktopAppAnalytics::DesktopAppAnalytics(std::filesystem::path file)
    : spool(std::move(file), GateFor(GetAnalyticsConsent())), uploader(UploaderFor(spool, "app")) {}

void DesktopAppAnalytics::OnPause() {
    spool.Flush();
    if (uploader) uploader->FlushSoon();
}

bool DesktopAppAnalytics::CheckDependencies() {
    const char* v = std::getenv("NINEFOLD_APP_ANALYTICS");
    // Just the exact text "off" reports the service as missing; an unset variable or "OFF" counts
    // as present.
    return !(v && std::string_view(v) == "off");
}

void DesktopAppAnalytics::LogEvent(const std::string& name, const nlohmann::json& params) {
    // Null, an array or a bare number is replaced by {}, so readers find an object under params in
    // each line.
    nlohmann::json j{{"name", name}, {"params", params.is_object() ? params : nlohmann::json::object()}};
    j["t"] = NowUnix();
    spool.Write(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// ------------------------------------------------------------------ the services in use

GameAnalyticsService& GameAnalytics() {
    std::lock_guard lock(Mutex());
    auto& s = GaSlot();
    // The returned reference holds until SetGameAnalytics replaces the service.
    if (!s) s = std::make_unique<DesktopGameAnalytics>(Folder() / "ga.jsonl");
    return *s;
}

AppAnalyticsService& AppAnalytics() {
    std::lock_guard lock(Mutex());
    auto& s = AppSlot();
    if (!s) s = std::make_unique<DesktopAppAnalytics>(Folder() / "app.jsonl");
    return *s;
}

void SetGameAnalytics(std::unique_ptr<GameAnalyticsService> service) {
    std::lock_guard lock(Mutex());
    // Destroys the previous service, so references handed out earlier must no longer be used.
    GaSlot() = std::move(service);
}

void SetAppAnalytics(std::unique_ptr<AppAnalyticsService> service) {
    std::lock_guard lock(Mutex());
    AppSlot() = std::move(service);
}

void SetAnalyticsConsent(AnalyticsConsent consent) {
    std::lock_guard lock(Mutex());
    // Stored under the lock that first use also takes: a service built before this gets its gate
    // changed below, and one built after reads the new value in its constructor.
    Consent() = consent;
    if (auto* ga = dynamic_cast<DesktopGameAnalytics*>(GaSlot().get())) ga->spool.SetGate(GateFor(consent));
    if (auto* app = dynamic_cast<DesktopAppAnalytics*>(AppSlot().get())) app->spool.SetGate(GateFor(consent));
}

std::string AnalyticsCollectorUrl() {
    std::lock_guard lock(CollectorMutex());
    return CollectorSlot();
}

void SetAnalyticsCollector(std::string url) {
    std::lock_guard lock(CollectorMutex());
    // An uploader that already exists keeps the URL it was built with.
    CollectorSlot() = std::move(url);
}

// Looks at the slots directly, so polling does not create a service, and one that is not a desktop
// service is passed over.
void PollAnalyticsUploads(HttpClient& http) {
    std::lock_guard lock(Mutex());
    if (auto* ga = dynamic_cast<DesktopGameAnalytics*>(GaSlot().get()); ga && ga->uploader) ga->uploader->Poll(http);
    if (auto* app = dynamic_cast<DesktopAppAnalytics*>(AppSlot().get()); app && app->uploader) app->uploader->Poll(http);
}

void FinishAnalyticsUploads(HttpClient& http, std::chrono::milliseconds budget) {
    std::vector<AnalyticsUploader*> uploaders;
    {
        // The lock covers just this collection, because PollAnalyticsUploads takes it again in the
        // loop. The bare pointers require that neither service is replaced until this function
        // returns.
        std::lock_guard lock(Mutex());
        if (auto* ga = dynamic_cast<DesktopGameAnalytics*>(GaSlot().get()); ga && ga->uploader) uploaders.push_back(ga->uploader.get());
        if (auto* app = dynamic_cast<DesktopAppAnalytics*>(AppSlot().get()); app && app->uploader) uploaders.push_back(app->uploader.get());
    }
    if (uploaders.empty()) return;
    // A budget of 0 skips the loop and leaves just the count below.
    const auto end = std::chrono::steady_clock::now() + budget;
    while (std::chrono::steady_clock::now() < end) {
        for (AnalyticsUploader* u : uploaders) u->FlushSoon();
        PollAnalyticsUploads(http);
        http.Poll();
        // Done when nothing is posting and nothing more can start now (all sent, or a failed
        // post waiting for its retry, which exit does not wait for).
        bool busy = false;
        for (AnalyticsUploader* u : uploaders) busy = busy || u->InFlight();
        if (!busy) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Waiting() includes lines whose post has not been answered yet, so the number can cover lines
    // the collector has already received.
    std::size_t left = 0;
    for (AnalyticsUploader* u : uploaders) left += u->Waiting();
    if (left > 0)
        engine::Log::Warning("Analytics: " + std::to_string(left) + " lines not posted to the collector before exit (kept in the files)");
}

AnalyticsConsent GetAnalyticsConsent() {
    return Consent().load();
}

// With a collector set this also requests an early post, which starts at a later
// PollAnalyticsUploads, not here.
void FlushAnalytics() {
    std::lock_guard lock(Mutex());
    if (auto* ga = dynamic_cast<DesktopGameAnalytics*>(GaSlot().get())) ga->OnPause();
    if (auto* app = dynamic_cast<DesktopAppAnalytics*>(AppSlot().get())) app->OnPause();
}

}  // namespace platform
