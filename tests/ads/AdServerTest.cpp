// The switches of ninefold-adserver, seen through the game's own HTTP client: latency, every
// Nth request failing, one forced status, and a /config that hangs until the client gives up.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>
#include <vector>

#include "AdServer.h"
#include "platform/services/HttpClient.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The tool's routes on 127.0.0.1 in this process.
class RunningAdServer {
public:
    // The order matters. Binding yields the port, the routes need it for the address they are
    // given, and only then does the thread start to accept requests. The wait at the end makes
    // sure that the server is running before a test sends a request or the destructor stops it.
    explicit RunningAdServer(adserver::Options options) : routes_(std::move(options)) {
        // Each connection serves a single request, so no idle connection is left over when the
        // server is stopped.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        routes_.Install(server_, Url(""));
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~RunningAdServer() {
        // Release comes before the stop because with the hang switch a /config request may still
        // be held, and the join waits until the server thread has ended.
        routes_.Release();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    adserver::AdServer routes_;
    int port_ = 0;
    std::thread thread_;
};

// The response stays at its default when no completion arrives; took covers the time until the
// completion or until the waiting ended.
struct Answer {
    platform::HttpResponse response;
    std::chrono::milliseconds took{0};
};

// One GET through the game's client, polled as the game polls it; gives up after 5 s.
Answer Fetch(platform::HttpClient& http, const std::string& url, platform::HttpOptions options) {
    Answer a;
    bool done = false;
    const auto start = Clock::now();
    http.Get(url, [&](const platform::HttpResponse& r) {
        a.response = r;
        done = true;
    }, options);
    // Five seconds is more than the longest client timeout used here, 3000 ms, so the loop
    // normally ends through a completion, be it an answer or the client's own timeout.
    while (!done && Clock::now() - start < 5s) {
        http.Poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(done) << url << ": no completion";
    a.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return a;
}

// Options with no switch set. The pictures come from the build output and the default table from
// the source tree.
adserver::Options Base() {
    adserver::Options o;
    o.pictures = std::filesystem::path(NF_BINARY_DIR) / "assets/Texture";
    o.defaultTable = std::filesystem::path(NF_SOURCE_DIR) / "assets/Text/default.txt";
    return o;
}

TEST(AdServerTest, EachSwitchShowsInTheGamesClient) {
    // paths and statuses belong together by index and need the same length.
    struct Case {
        const char* name;
        adserver::Options options;
        std::vector<std::string> paths;  // requested in order
        long timeoutMs;
        std::vector<long> statuses;      // per request; 0: no answer (the client gave up)
        int minMs;                       // each answer took at least this long
    };
    auto with = [](auto change) {
        adserver::Options o = Base();
        change(o);
        return o;
    };
    const std::string pic = "/remote_config/pic/jigsaw_img_c6.png";
    const std::string list = "/remote_config/conf/normal.conf";
    // failEvery counts requests across all paths: with 3, the third (the picture) and the sixth
    // (/default) get a 500. Every case starts its own server, so the count begins again each time.
    const Case cases[] = {
        {"no switch", Base(), {"/config", list, pic, "/default", "/remote_config/pic/..bad"}, 3000,
         {200, 200, 200, 200, 404}, 0},
        {"latency", with([](adserver::Options& o) { o.latencyMs = 250; }), {"/config", list}, 3000, {200, 200}, 250},
        {"latency beyond the client's timeout", with([](adserver::Options& o) { o.latencyMs = 800; }), {"/config"}, 200,
         {0}, 150},
        {"every third fails", with([](adserver::Options& o) { o.failEvery = 3; }),
         {"/config", list, pic, "/config", "/config", "/default"}, 3000, {200, 200, 500, 200, 200, 500}, 0},
        {"forced status", with([](adserver::Options& o) { o.status = 503; }), {"/config", list, pic}, 3000,
         {503, 503, 503}, 0},
        {"forced 429", with([](adserver::Options& o) { o.status = 429; }), {"/config"}, 3000, {429}, 0},
        {"hang: /config never answers, the rest does", with([](adserver::Options& o) { o.hang = true; }),
         {"/config", list}, 300, {0, 200}, 0},
    };
    platform::HttpClient http;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningAdServer server(c.options);
        platform::HttpOptions options;
        options.connectTimeoutMs = 1000;
        options.totalTimeoutMs = c.timeoutMs;
        for (size_t i = 0; i < c.paths.size(); ++i) {
            SCOPED_TRACE(c.paths[i]);
            const Answer a = Fetch(http, server.Url(c.paths[i]), options);
            EXPECT_EQ(a.response.status, c.statuses[i]) << a.response.error;
            EXPECT_EQ(a.response.ok, c.statuses[i] == 200) << a.response.error;
            EXPECT_GE(a.took.count(), c.minMs);
            if (c.statuses[i] == 0) {
                // The 50 ms allow for timer differences: with a timeout of 200 ms, an answer after
                // 150 ms or more is accepted.
                EXPECT_GE(a.took.count(), c.timeoutMs - 50) << "the client's own timeout ended it";
                EXPECT_FALSE(a.response.error.empty());
            }
            // The header is looked up in lower case, the form in which the client's map is
            // expected to hold it.
            if (c.statuses[i] == 429) EXPECT_EQ(a.response.headers.count("retry-after"), 1u);
            if (c.paths[i] == "/config" && a.response.ok)
                EXPECT_NE(a.response.body.find(server.Url("/remote_config/pic/")), std::string::npos)
                    << "the house-ad locations name this server";
            // A PNG file starts with one byte that is not a letter, followed by the letters PNG,
            // hence the offset of 1.
            if (c.paths[i] == pic && a.response.ok) EXPECT_EQ(a.response.body.substr(1, 3), "PNG");
        }
    }
}

}  // namespace
