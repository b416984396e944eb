/*
 * Checks the HTTP client, the remote configuration service built on it and the ad configuration
 * that reads that service, each against a real server on a local port. The client delivers its
 * answers only when polled, so the first two groups poll it directly, while the last one ticks a
 * whole app and lets its frames do that. Two kinds of time are involved: waits for the network use
 * the wall clock, while value ages and throttling use a clock the tests set by hand. Server
 * behaviour is changed between cases through shared fields, and the hit counter shows whether a
 * fetch caused traffic.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/services/HttpClient.h"
#include "platform/services/RemoteConfigService.h"
#include "services/TimerUtils.h"
#include "ads/AdSdk.h"
#include "platform/engine/PrefsStore.h"
#include "support/FreshStore.h"

namespace {

using namespace std::chrono_literals;

// An HTTP server on 127.0.0.1 in this process, answering as the test says.
class TestServer {
public:
    // The three numbers are atomic, so a test may change them at any moment. The two strings are
    // not, and are written under the lock once requests may be running.
    std::atomic<int> hits{0};
    std::atomic<int> status{200};
    std::atomic<int> delayMs{0};
    std::string body = R"({"ad_opts": "banner_on=1;full_on=1", "times": 5, "flag": true})";
    std::string retryAfter;
    std::mutex lock;

    TestServer() {
        server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            // The sleep comes before the lock is taken, so a hanging answer does not stop the test
            // from changing the body or the header.
            if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
            std::lock_guard g(lock);
            res.status = status;
            if (!retryAfter.empty()) res.set_header("Retry-After", retryAfter);
            res.set_content(body, "application/json");
        });
        // The answer is 4096 bytes whatever the status and delay fields say, which makes it a
        // fixed target for the size cap.
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4096, 'x'), "text/plain");
        });
        server_.set_keep_alive_max_count(1);  // each answer closes its connection: a quick stop
        // The port is picked by the system and stored before the listening thread starts, so Url
        // is valid as soon as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // The handlers use this object's fields, so the listening thread has to be stopped and joined
    // before they are destroyed.
    ~TestServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Polls until the condition holds, at most `limit` of wall time.
bool PollUntil(platform::HttpClient& http, const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        http.Poll();
        std::this_thread::sleep_for(2ms);
    }
    // Evaluated once more after the loop, so a condition met by the last poll still counts even if
    // the time ran out.
    return done();
}

// Runs each kind of outcome through the same client. An answer is ok only with a good status and a
// body within the cap; otherwise the error text is set and the body is empty.
TEST(HttpClientTest, AnswersStatusesFailuresAndCaps) {
    TestServer server;
    platform::HttpClient http;
    struct Case {
        const char* name;
        std::string url;
        int status;
        int delayMs;
        platform::HttpOptions options;
        bool ok;
        long expectStatus;
    };
    // The cap of 1000 bytes is well below the 4096 the server sends, and the 300 ms limit is well
    // below its 1500 ms delay, so neither case depends on close timing.
    platform::HttpOptions small;
    small.maxBodyBytes = 1000;
    platform::HttpOptions quick;
    quick.totalTimeoutMs = 300;
    const Case cases[] = {
        {"200", server.Url("/config"), 200, 0, {}, true, 200},
        {"500 is a failure", server.Url("/config"), 500, 0, {}, false, 500},
        {"404 is a failure", server.Url("/nothing"), 200, 0, {}, false, 404},
        {"body over the cap", server.Url("/big"), 200, 0, small, false, 200},
        {"hanging server times out", server.Url("/config"), 200, 1500, quick, false, 0},
        {"no server", "http://127.0.0.1:1/x", 200, 0, {}, false, 0},
        {"not http", "file:///etc/passwd", 200, 0, {}, false, 0},
    };
    for (const Case& c : cases) {
        server.status = c.status;
        server.delayMs = c.delayMs;
        bool done = false;
        platform::HttpResponse got;
        http.Get(c.url, [&](const platform::HttpResponse& r) {
            got = r;
            done = true;
        }, c.options);
        // This holds even for an address refused without any traffic, so callers need not expect
        // their callback to run inside Get.
        EXPECT_FALSE(done) << c.name << ": completions run from Poll only";
        ASSERT_TRUE(PollUntil(http, [&] { return done; })) << c.name;
        EXPECT_EQ(got.ok, c.ok) << c.name << " " << got.error;
        // An expected status of 0 means the case has no answer to take a status from, and it is
        // not compared. The oversized body still reports 200, since the status arrived before the
        // cap was passed.
        if (c.expectStatus) EXPECT_EQ(got.status, c.expectStatus) << c.name;
        EXPECT_EQ(got.error.empty(), c.ok) << c.name;
        if (!c.ok) EXPECT_TRUE(got.body.empty()) << c.name;
    }
    server.delayMs = 0;
}

// The pending count drops as soon as the request is cancelled. The polls that follow, about 40 ms
// in all, give a late answer time to show up if it were still delivered.
TEST(HttpClientTest, ACancelledRequestNeverAnswers) {
    TestServer server;
    platform::HttpClient http;
    int answers = 0;
    auto id = http.Get(server.Url("/config"), [&](const platform::HttpResponse&) { ++answers; });
    http.Cancel(id);
    EXPECT_EQ(http.Pending(), 0u);
    for (int i = 0; i < 20; ++i) {
        http.Poll();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(answers, 0);
}

// Time stands still unless a test moves it, so ages and throttle ends can be compared exactly, in
// whole seconds.
class RemoteConfigServiceTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::int64_t now = 1'800'000'000;
    void SetUp() override {
        dir = nf_test::UseFreshDataDir("rc", false);
        TimerUtils::SetClock([this] { return now; });
    }
    void TearDown() override {
        // The clock function captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        TimerUtils::SetClock({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Returns whether the callback arrived in time, not whether the fetch succeeded. The flag
    // passed to the callback is dropped, and tests read the outcome from the service's last
    // status.
    bool FetchAndWait(platform::HttpClient& http, platform::RemoteConfigService& rc, std::int64_t maxAge) {
        bool done = false;
        rc.Fetch(maxAge, [&](bool) { done = true; });
        return PollUntil(http, [&] { return done; });
    }
};

// Takes one service per case through a fetch and, on success, an activation. Values may stand at
// the top level or under an entries object; anything else that is not a JSON object is a failure.
TEST_F(RemoteConfigServiceTest, FetchStatusesByAnswer) {
    TestServer server;
    platform::HttpClient http;
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string retryAfter;
        platform::FetchStatus expected;
        platform::FetchFailureReason reason;
    };
    const Case cases[] = {
        {"values", 200, R"({"a": "1"})", "", platform::FetchStatus::Success, platform::FetchFailureReason::None},
        {"under entries", 200, R"({"entries": {"a": "2"}})", "", platform::FetchStatus::Success,
         platform::FetchFailureReason::None},
        {"server error", 500, "oops", "", platform::FetchStatus::Failure, platform::FetchFailureReason::Error},
        {"not an object", 200, "[1,2]", "", platform::FetchStatus::Failure, platform::FetchFailureReason::Error},
        {"broken JSON", 200, "{\"a\":", "", platform::FetchStatus::Failure, platform::FetchFailureReason::Error},
        {"throttled", 429, "", "120", platform::FetchStatus::Failure, platform::FetchFailureReason::Throttled},
    };
    for (const Case& c : cases) {
        {
            // Both strings change under one lock, so the handler cannot pair the body of one case
            // with the header of another.
            std::lock_guard g(server.lock);
            server.body = c.body;
            server.retryAfter = c.retryAfter;
        }
        server.status = c.status;
        // Each case has its own cache file, so values activated in one are not loaded at the start
        // of the next.
        platform::RemoteConfigService rc(http, server.Url("/config"), dir / (std::string(c.name) + ".json"));
        ASSERT_TRUE(FetchAndWait(http, rc, 0)) << c.name;
        EXPECT_EQ(rc.LastFetchStatus(), c.expected) << c.name;
        EXPECT_EQ(rc.LastFailureReason(), c.reason) << c.name;
        if (c.reason == platform::FetchFailureReason::Throttled) {
            // The Retry-After header gives seconds from now: 120 moves the end to 1,800,000,120.
            // The clock does not advance, so the second fetch falls inside that window and must
            // fail without reaching the server.
            EXPECT_EQ(rc.ThrottledEndTime(), now + 120);
            const int hits = server.hits;
            ASSERT_TRUE(FetchAndWait(http, rc, 0));
            EXPECT_EQ(rc.LastFailureReason(), platform::FetchFailureReason::Throttled);
            EXPECT_EQ(server.hits, hits) << "no traffic while throttled";
        }
        if (c.expected == platform::FetchStatus::Success) {
            // Fetching and activating are separate steps, so values do not change under code that
            // is reading them until it asks for the new ones.
            EXPECT_EQ(rc.StringValue("a"), "") << "fetched values wait for activation";
            EXPECT_TRUE(rc.Activate());
            EXPECT_FALSE(rc.StringValue("a").empty());
        }
    }
}

// Plays two runs over one cache file: the first service fetches and activates, and a second one,
// created later, starts from what was stored.
TEST_F(RemoteConfigServiceTest, ActivatedValuesAreCachedAndServeTheNextRunWithinTheirAge) {
    TestServer server;
    platform::HttpClient http;
    const auto cache = dir / "remote_config.json";
    {
        platform::RemoteConfigService rc(http, server.Url("/config"), cache);
        // Defaults answer until the activation. After it the server's value wins for a shared key,
        // while a key the server does not send keeps its default.
        rc.SetDefaults({{"ad_opts", "banner_on=0"}, {"only_default", "d"}});
        EXPECT_EQ(rc.StringValue("ad_opts"), "banner_on=0");
        ASSERT_TRUE(FetchAndWait(http, rc, 3600));
        ASSERT_TRUE(rc.Activate());
        EXPECT_EQ(rc.StringValue("ad_opts"), "banner_on=1;full_on=1");
        EXPECT_EQ(rc.DoubleValue("times"), 5);
        EXPECT_TRUE(rc.BoolValue("flag"));
        EXPECT_EQ(rc.StringValue("only_default"), "d");
    }
    ASSERT_TRUE(std::filesystem::exists(cache));
    // No temporary file may remain next to the finished cache.
    EXPECT_FALSE(std::filesystem::exists(cache.string() + ".tmp"));
    const int hits = server.hits;
    // The stored values are now 600 seconds old. That is within the 3600 allowed by the next
    // fetch, so it succeeds from the cache, but beyond the 60 allowed by the one after it, which
    // has to ask the server.
    now += 600;
    platform::RemoteConfigService next(http, server.Url("/config"), cache);
    EXPECT_EQ(next.StringValue("ad_opts"), "banner_on=1;full_on=1") << "the last run's values at start";
    ASSERT_TRUE(FetchAndWait(http, next, 3600));
    EXPECT_EQ(next.LastFetchStatus(), platform::FetchStatus::Success);
    EXPECT_EQ(server.hits, hits) << "ten-minute-old values serve without traffic";
    // Older than allowed and the server down: a failure, and the cached values stay.
    server.status = 500;
    ASSERT_TRUE(FetchAndWait(http, next, 60));
    EXPECT_EQ(next.LastFetchStatus(), platform::FetchStatus::Failure);
    // The failed fetch must not clear what is active.
    EXPECT_EQ(next.StringValue("ad_opts"), "banner_on=1;full_on=1");
    // A broken cache file is ignored, not fatal.
    std::ofstream(cache) << "{ broken";
    platform::RemoteConfigService broken(http, "", cache);
    EXPECT_EQ(broken.StringValue("ad_opts"), "");
}

}  // namespace

// ------------------------------------------------------------------ the configuration over HTTP

#include "ads/AdConfig.h"
#include "ads/AdLogicManager.h"
#include "ads/DefaultConfig.h"
#include "ads/FirebaseRemoteConfig.h"
#include "platform/engine/App.h"

namespace {

// Builds a whole app for each run, because the ad configuration and the ad logic are singletons
// that work with the engine. The remote mode is a global too, so it is set before the app is
// created and put back after the app is gone.
class RemoteAdConfigTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<engine::App> app;
    void SetUp() override {
        dir = nf_test::UseFreshDataDir("rcads");
        AdSdk::REMOTECONFIG_MODE = RemoteMode::Firebase;
        app = std::make_unique<engine::App>();
        AdLogicManager::Instance()->FirebaseReady = true;  // the dependency check said yes
    }
    void TearDown() override {
        app.reset();
        AdSdk::REMOTECONFIG_MODE = RemoteMode::Engine;
        // Preference writes may still be under way after the app is destroyed. Waiting for them
        // keeps a late write from landing in the folder while it is being deleted.
        engine::PrefsStore::WaitForWrites();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Frames of 1/60 s, each after a short real pause so the server can answer.
    void FramesUntil(const std::function<bool()>& done, int frames) {
        // The limit counts frames, not real time: 720 frames are 12 seconds for the app, but may
        // pass much faster on the wall clock.
        for (int i = 0; i < frames && !done(); ++i) {
            app->Tick(1.0f / 60.0f);
            std::this_thread::sleep_for(1ms);
        }
    }
};

// The server's pacing value of 5 must win when it answers, and the built-in 2 must apply when it
// fails or hangs. In those two cases the configuration still has to become ready, in local mode,
// within 10.5 seconds of app time.
TEST_F(RemoteAdConfigTest, ServerValuesSteerThePacingAndABrokenServerLeavesTheDefaults) {
    struct Case {
        const char* name;
        int status;
        int delayMs;
        RemoteMode mode;
        int showInterval;
        float readyBySeconds;
    };
    const Case cases[] = {
        {"answers", 200, 0, RemoteMode::Firebase, 5, 1},
        {"answers 500", 500, 0, RemoteMode::Local, 2, 10.5f},
        {"hangs", 200, 2500, RemoteMode::Local, 2, 10.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test body, so the fixture is torn down and set up again by hand.
        // Otherwise a configuration already made ready by one case would carry over to the next.
        TearDown();
        SetUp();
        TestServer server;
        {
            std::lock_guard g(server.lock);
            server.body = R"({"full_opts_extra": "times=5", "ad_opts": "full_on=1"})";
        }
        server.status = c.status;
        server.delayMs = c.delayMs;
        auto service = std::make_shared<platform::RemoteConfigService>(platform::Http(), server.Url("/config"),
                                                                       dir / "remote_config.json");
        AdConfig& config = *AdConfig::Instance();
        // The defaults and the remote source are handed over together, so the configuration has
        // something to fall back on when the remote one gives nothing.
        config.Init({std::make_shared<DefaultConfig>(), std::make_shared<FirebaseRemoteConfig>(service)});
        int frames = 0;
        // The counter goes up with each check, and a check comes before each tick, so readiness
        // after n ticks gives n + 1.
        FramesUntil([&] { return ++frames, config.ready; }, 60 * 12);
        ASSERT_TRUE(config.ready);
        // The two extra frames cover that additional check and rounding. The limits come to 62
        // frames for the answering server and 632 for the other two.
        EXPECT_LE(frames, static_cast<int>(c.readyBySeconds * 60) + 2);
        EXPECT_EQ(config.remoteConfig->GetMode(), c.mode);
        EXPECT_EQ(config.show_interval, c.showInterval);
        server.delayMs = 0;
    }
}

}  // namespace
