// Analytics posted to a collector: the real collector of ninefold-adserver runs in this process
// on 127.0.0.1 and the game's back-ends post to it through the HttpClient.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "AnalyticsFixture.h"
#include "platform/services/AnalyticsUploader.h"
#include "platform/services/DesktopAnalyticsServices.h"
#include "platform/services/HttpClient.h"
#include "services/GameServices.h"
#include "tools/adserver/AnalyticsCollector.h"

namespace {

using namespace std::chrono_literals;

// Runs the collector behind a real HTTP server on a free local port, with the listening done on
// its own thread. The constructor returns once the server is running, so a test can post to Url()
// straight away.
class CollectorServer {
public:
    // Counts each POST that arrives, including those answered with 500. Atomic, as is failFirst,
    // because the server's threads change it while the test thread reads it.
    std::atomic<int> posts{0};
    std::atomic<int> failFirst{0};  // answers 500 to this many posts before taking any

    explicit CollectorServer(std::filesystem::path dir) : collector_(std::move(dir)) {
        // This handler runs before the collector's routes. Returning Handled ends the request
        // there, so a post failed on purpose leaves nothing in the collector's files, while
        // Unhandled lets the request go on to them.
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (req.method != "POST") return httplib::Server::HandlerResponse::Unhandled;
            ++posts;
            if (failFirst > 0) {
                --failFirst;
                res.status = 500;
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
        collector_.Install(server_);
        // One request per connection: otherwise a kept-alive connection could occupy a server
        // thread and hold up the stop at the end of a test.
        server_.set_keep_alive_max_count(1);
        // The port has to be known before listening starts, because Url() is built from it.
        // Letting the system choose avoids a clash with another process.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The wait that follows matters for teardown as well: stop() acts on a running server, so
        // a very short test could otherwise call it too early and then hang in join().
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // stop() makes listen_after_bind() return, which lets join() finish. The thread must be joined
    // before the members go, since destroying a joinable std::thread ends the process.
    ~CollectorServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }
    // Reads the stream's file afresh at each call. A file that does not exist yet gives an empty
    // list, so tests can poll this before the first post has arrived.
    std::vector<std::string> Received(const char* stream) const {
        std::vector<std::string> out;
        std::ifstream in(collector_.Dir() / (std::string(stream) + ".jsonl"));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

private:
    // Declared before server_, so it is destroyed after the server object on which it installed
    // its routes.
    adserver::AnalyticsCollector collector_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Drives uploads from the calling thread until done() holds or the limit passes. done() is asked
// once more at the end, so a condition met during the last round still counts. With a done() that
// stays false this is a wait of fixed length.
bool PollUntil(platform::HttpClient& http, const std::function<void()>& tick, const std::function<bool()>& done,
               std::chrono::milliseconds limit = 3000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        tick();
        http.Poll();
        std::this_thread::sleep_for(2ms);
    }
    return done();
}

std::vector<std::string> FileLines(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class AnalyticsUploadTest : public AnalyticsFixture {
protected:
    // The collector address is shared by the whole process, while each test's server is a local
    // that is already gone here. Replacing the address keeps later tests from posting to a closed
    // port.
    void TearDown() override {
        platform::SetAnalyticsCollector("");
        AnalyticsFixture::TearDown();
    }
};

TEST(HttpClientPostTest, SendsTheBodyAndReportsFailures) {
    httplib::Server server;
    std::string got, type;
    std::mutex lock;
    server.Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        // The handler runs on a server thread, so got and type are shared with the test thread and
        // need the lock on both sides.
        std::lock_guard g(lock);
        got = req.body;
        type = req.get_header_value("Content-Type");
        // The query picks the status, so one route serves the success and both failure cases.
        res.status = std::stoi(req.get_param_value("status"));
        res.set_content("seen", "text/plain");
    });
    server.set_keep_alive_max_count(1);
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread t([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/echo?status=";

    // The last case has a scheme other than HTTP: it must fail with status 0, and the server must
    // see no request at all.
    struct Case {
        std::string url;
        bool ok;
        long status;
        bool reachesServer;
    } cases[] = {
        {base + "200", true, 200, true},
        {base + "500", false, 500, true},
        {base + "404", false, 404, true},
        {"file:///etc/passwd", false, 0, false},
    };
    platform::HttpClient http;
    for (const auto& c : cases) {
        {
            // The lock is released before posting. Held any longer, it would block the handler and
            // the answer would not come. Clearing got keeps the previous case's body from passing
            // as this one's.
            std::lock_guard g(lock);
            got.clear();
        }
        const std::string body = "{\"a\":1}\n{\"b\":\"two\"}\n";
        std::optional<platform::HttpResponse> answer;
        http.Post(c.url, body, "application/x-ndjson", [&](const platform::HttpResponse& r) { answer = r; });
        ASSERT_TRUE(PollUntil(http, [] {}, [&] { return answer.has_value(); })) << c.url;
        EXPECT_EQ(answer->ok, c.ok) << c.url;
        EXPECT_EQ(answer->status, c.status) << c.url;
        // Checks the pairing in both directions: a success carries no error text, and a failure
        // must carry some.
        EXPECT_EQ(answer->ok, answer->error.empty()) << c.url;
        if (c.ok) EXPECT_EQ(answer->body, "seen");
        std::lock_guard g(lock);
        EXPECT_EQ(got, c.reachesServer ? body : "") << c.url;
        if (c.reachesServer) EXPECT_EQ(type, "application/x-ndjson");
    }
    server.stop();
    t.join();
}

TEST_F(AnalyticsUploadTest, EventsReachTheCollectorInOrderAsWritten) {
    CollectorServer server(dir / "collected");
    platform::SetAnalyticsCollector(server.Url());
    InitBoth();
    for (int i = 0; i < 30; ++i) AnalyticsManager::Instance().OnEvent("Level_Start", i);
    // Flushing comes before the two files are read below, because they serve as the expected
    // result and must be complete by then.
    platform::FlushAnalytics();
    platform::HttpClient& http = platform::Http();  // the uploaders outlive a test's own client
    const auto ga = FileLines(dir / "analytics" / "ga.jsonl");
    const auto app = FileLines(dir / "analytics" / "app.jsonl");
    ASSERT_GE(ga.size(), 30u);
    ASSERT_GE(app.size(), 30u);
    // Waits on line counts with >=, so that a duplicate delivery also ends the wait and is then
    // caught by the exact comparisons, which check order and text.
    ASSERT_TRUE(PollUntil(http, [&] { platform::PollAnalyticsUploads(http); },
                          [&] { return server.Received("ga").size() >= ga.size() && server.Received("app").size() >= app.size(); }));
    EXPECT_EQ(server.Received("ga"), ga);
    EXPECT_EQ(server.Received("app"), app);
}

// No ad manager runs here: the services' own per-frame step alone moves the posts on.
TEST_F(AnalyticsUploadTest, TheServicesFrameStepPostsWithoutTheAds) {
    CollectorServer server(dir / "collected");
    platform::SetAnalyticsCollector(server.Url());
    InitBoth();
    AnalyticsManager::Instance().OnEvent("Level_Start");
    platform::FlushAnalytics();
    // A loop of its own instead of PollUntil, which calls http.Poll() itself and would hide a
    // Step() that fails to do so.
    const auto end = std::chrono::steady_clock::now() + 3000ms;
    while (server.Received("ga").empty() && std::chrono::steady_clock::now() < end) {
        GameServices::Step();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(server.Received("ga"), FileLines(dir / "analytics" / "ga.jsonl"));
}

TEST_F(AnalyticsUploadTest, NothingIsPostedBeforeConsentNorAfterARefusal) {
    struct Case {
        platform::AnalyticsConsent answer;
        bool posted;
    } cases[] = {{platform::AnalyticsConsent::Granted, true}, {platform::AnalyticsConsent::Refused, false}};
    for (const auto& c : cases) {
        // Each case starts with no answer given. The analytics files of the previous case are
        // removed too, since they are later compared with what was received.
        ResetAll(platform::AnalyticsConsent::Unknown);
        std::filesystem::remove_all(dir / "analytics");
        // A folder per answer, so lines collected in the Granted case cannot be mistaken for
        // arrivals in the Refused one.
        CollectorServer server(dir / ("collected" + std::to_string(static_cast<int>(c.answer))));
        platform::SetAnalyticsCollector(server.Url());
        InitBoth();
        AnalyticsManager::Instance().OnEvent("Level_Start");
        platform::FlushAnalytics();
        platform::HttpClient& http = platform::Http();
        // The condition stays false on purpose: the full 300 ms pass, giving a wrongly sent post
        // time to show up in the counter.
        PollUntil(http, [&] { platform::PollAnalyticsUploads(http); }, [] { return false; }, 300ms);
        EXPECT_EQ(server.posts.load(), 0) << "before the answer";

        platform::SetAnalyticsConsent(c.answer);
        platform::FlushAnalytics();
        // An expected arrival gets up to 3 s and ends early when it comes. An expected absence has
        // to wait out its whole limit, so that one is short.
        const bool arrived = PollUntil(http, [&] { platform::PollAnalyticsUploads(http); },
                                       [&] { return !server.Received("ga").empty(); }, c.posted ? 3000ms : 300ms);
        EXPECT_EQ(arrived, c.posted);
        if (c.posted) {
            EXPECT_EQ(server.Received("ga"), FileLines(dir / "analytics" / "ga.jsonl"));
            bool held = false;
            for (const auto& l : server.Received("ga")) held |= l.find("Level_Start") != std::string::npos;
            EXPECT_TRUE(held) << "the event held before the answer is posted after it";
        } else {
            EXPECT_EQ(server.posts.load(), 0);
        }
    }
}

// Ten lines in batches of four make posts of 4, 4 and 2 lines. With three failures set, the server
// therefore counts 3 + 3 = 6 posts, yet its file must hold each line once and in order.
TEST(AnalyticsUploaderTest, AFailedPostIsRetriedAndDeliversOnce) {
    auto dir = std::filesystem::temp_directory_path() / ("nf-collect-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    struct Case {
        int failures;
    } cases[] = {{0}, {1}, {3}};
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir);
        CollectorServer server(dir);
        server.failFirst = c.failures;
        platform::AnalyticsUploader::Options o;
        o.batchLines = 4;
        o.interval = 0ms;
        o.retryDelay = 20ms;
        platform::AnalyticsUploader up(server.Url(), "app", o);
        std::vector<std::string> sent;
        for (int i = 0; i < 10; ++i) {
            sent.push_back("{\"n\":" + std::to_string(i) + "}");
            up.Offer(sent.back());
        }
        platform::HttpClient http;
        // Both conditions are needed: a batch under way may still fail and put its lines back in
        // the buffer.
        ASSERT_TRUE(PollUntil(http, [&] { up.Poll(http); }, [&] { return up.Waiting() == 0 && !up.InFlight(); }))
            << c.failures;
        EXPECT_EQ(server.Received("app"), sent) << c.failures;
        EXPECT_EQ(server.posts.load(), c.failures + 3) << "three batches of at most four lines, plus the failures";
        EXPECT_EQ(up.Dropped(), 0u);
    }
    std::filesystem::remove_all(dir);
}

// Twelve lines go into a buffer of five while posts keep failing, so 12 - 5 = 7 must be counted as
// dropped. Lines returned by a failed post have to respect the same bound.
TEST(AnalyticsUploaderTest, AnAbsentCollectorKeepsOnlyTheNewestLinesWithinTheBound) {
    auto dir = std::filesystem::temp_directory_path() / ("nf-collect-b-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    platform::AnalyticsUploader::Options o;
    o.capacity = 5;
    // Larger than the number of lines offered, so the batch size does not limit a post here and
    // capacity is the bound under test.
    o.batchLines = 100;
    o.interval = 0ms;
    o.retryDelay = 20ms;
    std::string url;
    {
        CollectorServer gone(dir);
        url = gone.Url();  // nothing listens there once it is stopped
    }
    platform::AnalyticsUploader up(url, "ga", o);
    platform::HttpClient http;
    std::vector<std::string> all;
    for (int i = 0; i < 12; ++i) {
        all.push_back("{\"n\":" + std::to_string(i) + "}");
        up.Offer(all.back());
        // Polling between offers starts posts while lines are still coming in, so failed batches
        // return to a buffer that has filled up meanwhile.
        up.Poll(http);
        http.Poll();
    }
    // Let the refused connections finish so the lines are back in the buffer.
    PollUntil(http, [] {}, [&] { return !up.InFlight(); });
    EXPECT_EQ(up.Waiting(), 5u);
    EXPECT_EQ(up.Dropped(), 7u);
    EXPECT_EQ(http.Pending(), 0u);
}

// The stream name becomes part of a file name in the collector's folder, so an unknown, path-like
// or absent name must be answered with 400. So must a body whose last line lacks its newline.
TEST(AnalyticsCollectorTest, RefusesUnknownStreamsAndUnfinishedLines) {
    auto dir = std::filesystem::temp_directory_path() / ("nf-collect-c-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    CollectorServer server(dir);
    struct Case {
        std::string query;
        std::string body;
        long status;
    } cases[] = {
        {"?stream=ga", "{\"a\":1}\n", 200},
        {"?stream=../ga", "{\"a\":1}\n", 400},
        {"?stream=prefs", "{\"a\":1}\n", 400},
        {"", "{\"a\":1}\n", 400},
        {"?stream=ga", "{\"a\":", 400},
    };
    platform::HttpClient http;
    for (const auto& c : cases) {
        std::optional<platform::HttpResponse> answer;
        http.Post(server.Url() + c.query, c.body, "application/x-ndjson",
                  [&](const platform::HttpResponse& r) { answer = r; });
        ASSERT_TRUE(PollUntil(http, [] {}, [&] { return answer.has_value(); }));
        EXPECT_EQ(answer->status, c.status) << c.query << " " << c.body;
    }
    // Only the first case may leave a line. The refused half line was sent to the same stream, so
    // this also shows that no part of it was stored.
    EXPECT_EQ(server.Received("ga"), (std::vector<std::string>{"{\"a\":1}"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.jsonl"));
    std::filesystem::remove_all(dir);
}

}  // namespace
