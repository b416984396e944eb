/*
 * Drives the house-ad download path end to end: an HTTP server inside the test process hands out a
 * campaign list and pictures, and the real downloader, cache folder and ad list work against it.
 * Requests only make progress while the test thread polls the shared HTTP client, so each test
 * starts work, drains the queue and then checks results, files on disk and hit counts per path.
 * The downloader and the ad list are process-wide singletons, so the fixture resets them on both
 * sides of each test. Counting hits is how the tests tell a retry, a merged request or a cache
 * answer from a plain download.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "ads/AssetDownloader.h"
#include "ads/SelfAd.h"
#include "platform/services/HttpClient.h"
#include "services/Utils.h"
#include "support/FreshStore.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Binary mode keeps the bytes as stored, so pictures can be compared exactly. A file that cannot
// be opened reads as an empty string, with no error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A real PNG made by the build, served as every picture.
std::string Png() { return ReadAll(fs::path(NF_BINARY_DIR) / "assets/Texture/fx_glow.png"); }

// The handler runs on the server's own threads while the test thread reads counts and sets
// failures, so both maps are used under the lock. The list text is set before the first request
// goes out.
class AssetServer {
public:
    std::map<std::string, int> hits;
    std::map<std::string, int> failFirst;  // path -> answers of 500 before the real one
    std::string conf;
    std::mutex lock;

    AssetServer() {
        // The pattern matches each GET path, so requests for unknown paths are counted too before
        // they end in a 404.
        server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard g(lock);
            const std::string path = req.path;
            ++hits[path];
            // With a count of 3, the first three requests get 500 and the fourth falls through to
            // the real answer. A path never configured starts at 0 through the map's operator[]
            // and is answered at once.
            if (failFirst[path] > 0) {
                --failFirst[path];
                res.status = 500;
                return;
            }
            // The order matters: the broken-picture prefix also matches the general picture prefix
            // below it, so it has to be tested first.
            if (path == "/conf/normal.conf") res.set_content(conf, "application/json");
            else if (path.rfind("/pic/bad", 0) == 0) res.set_content("not a png", "image/png");
            else if (path.rfind("/pic/", 0) == 0 || path.rfind("/icon/", 0) == 0) res.set_content(Png(), "image/png");
            else res.status = 404;
        });
        server_.set_keep_alive_max_count(1);  // each answer closes its connection: a quick stop
        // Binding happens before the thread starts, so the system-chosen port is already known
        // when the constructor returns and Url can be used.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // The join must come before the members go away: the handlers use the maps and the lock, and
    // destroying a thread that is still joinable ends the process.
    ~AssetServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int Hits(const std::string& path) {
        std::lock_guard g(lock);
        return hits[path];
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Each test gets its own data folder with the download cache below it, so no picture from one test
// can satisfy a request in another.
class HouseAdTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = nf_test::UseFreshDataDir("houseads", false);
        SelfAd::Instance().Reset();
        PackageInstalledUtils::Reset();
        AssetDownloader::Instance().SetCacheFolder(dir / "cache");
    }
    void TearDown() override {
        SelfAd::Instance().Reset();
        // The downloader is pointed away from the folder before the folder is deleted. Deletion
        // reports through an error code, so a leftover file does not fail the test by an
        // exception.
        AssetDownloader::Instance().SetCacheFolder({});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Polls the HTTP client until the queue is idle (at most 3 s of wall time).
    void Drain() {
        const auto end = std::chrono::steady_clock::now() + 3s;
        while (std::chrono::steady_clock::now() < end) {
            platform::Http().Poll();
            // Checked right after a poll, because callbacks run there and may queue more work. On
            // timeout it just returns, and the caller's expectations show what is missing.
            if (!AssetDownloader::Instance().isRunning && platform::Http().Pending() == 0) return;
            std::this_thread::sleep_for(2ms);
        }
    }
};

// The second call arrives while the first is still waiting, as nothing has been polled yet. Both
// callbacks receive the same path, whose file name is the MD5 of the whole URL.
TEST_F(HouseAdTest, TwoRequestsForOneUrlMakeOneDownloadAndTwoCallbacks) {
    AssetServer server;
    std::vector<std::string> got;
    auto& dl = AssetDownloader::Instance();
    dl.DownloadFile(server.Url("/pic/a.png"), 2.5f, 1, [&](const std::string& p) { got.push_back(p); });
    dl.DownloadFile(server.Url("/pic/a.png"), 2.5f, 1, [&](const std::string& p) { got.push_back(p); });
    Drain();
    EXPECT_EQ(server.Hits("/pic/a.png"), 1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(fs::path(got[0]).filename().string(), Utils::Md5Sum(server.Url("/pic/a.png")));
    EXPECT_EQ(ReadAll(got[0]), Png());
    EXPECT_FALSE(fs::exists(got[0] + ".part")) << "written under a temporary name, then renamed";
}

TEST_F(HouseAdTest, FailuresAreRetriedThenDroppedWithoutACallback) {
    struct Case {
        const char* path;
        int failFirst;
        int retry;
        int hits;
        bool delivered;
    };
    // Tries are one plus the retry count, cut short by the first success. For r2, two failures
    // against one retry use up both tries, so nothing is delivered; r3 fails three times and
    // succeeds on its fourth and last try.
    const Case cases[] = {{"/pic/r1.png", 1, 1, 2, true}, {"/pic/r2.png", 2, 1, 2, false},
                          {"/pic/r3.png", 3, 3, 4, true}, {"/nothing", 0, 2, 3, false}};
    AssetServer server;
    for (const Case& c : cases) {
        {
            // The lock is held only for this block. Keeping it through the drain would block the
            // handler that has to answer.
            std::lock_guard g(server.lock);
            server.failFirst[c.path] = c.failFirst;
        }
        int delivered = 0;
        AssetDownloader::Instance().DownloadFile(server.Url(c.path), 0, c.retry, [&](const std::string&) { ++delivered; });
        Drain();
        EXPECT_EQ(server.Hits(c.path), c.hits) << c.path;
        EXPECT_EQ(delivered, c.delivered ? 1 : 0) << c.path;
        EXPECT_EQ(AssetDownloader::Instance().IsAssetCached(server.Url(c.path)), c.delivered) << c.path;
    }
}

// The server answers well both times, so the two hits show that a failed write goes through the
// same retry count as a failed request.
TEST_F(HouseAdTest, AFileThatCannotBeWrittenIsAFailedDownload) {
    AssetServer server;
    // The cache folder's place is taken by a file: nothing can be stored.
    std::ofstream(dir / "blocked") << "x";
    AssetDownloader::Instance().SetCacheFolder(dir / "blocked");
    int delivered = 0;
    AssetDownloader::Instance().DownloadFile(server.Url("/pic/w.png"), 0, 1, [&](const std::string&) { ++delivered; });
    Drain();
    EXPECT_EQ(server.Hits("/pic/w.png"), 2) << "tried again";
    EXPECT_EQ(delivered, 0);
}

// Follows one picture through three states of the cache: broken, refused after download, and good.
TEST_F(HouseAdTest, ABrokenCachedPictureIsDeletedAndFetchedAgain) {
    AssetServer server;
    auto& dl = AssetDownloader::Instance();
    const std::string url = server.Url("/pic/c.png");
    fs::create_directories(dl.CacheFolder());
    const fs::path cached = dl.CacheFolder() / Utils::Md5Sum(url);
    std::ofstream(cached) << "half a picture";  // a kill in the middle of an old write
    auto asset = std::make_shared<SelfAdAsset>();
    asset->assetUrl = url;
    asset->FetchPicture();
    EXPECT_FALSE(asset->isLoaded);
    Drain();
    EXPECT_TRUE(asset->isLoaded);
    // After loading, the asset's address is the local cached path and no longer the web address,
    // which is why the last part starts again from the saved URL.
    EXPECT_EQ(asset->assetUrl, cached.string());
    EXPECT_EQ(ReadAll(cached), Png());
    // A download that is no picture does not count as loaded and leaves no file.
    auto bad = std::make_shared<SelfAdAsset>();
    bad->assetUrl = server.Url("/pic/bad.png");
    bad->FetchPicture();
    Drain();
    EXPECT_FALSE(bad->isLoaded);
    EXPECT_FALSE(dl.IsAssetCached(bad->assetUrl));
    // Cached and good: loaded at once, no traffic.
    const int hits = server.Hits("/pic/c.png");
    auto again = std::make_shared<SelfAdAsset>();
    again->assetUrl = url;
    again->FetchPicture();
    // Checked without a drain, so the load from the cache has to finish inside the call itself.
    EXPECT_TRUE(again->isLoaded);
    EXPECT_EQ(server.Hits("/pic/c.png"), hits);
}

// Four campaigns are listed and one carries the game's own id, so three remain. The icon list also
// holds an entry with no id, which must not disturb the rest.
TEST_F(HouseAdTest, CampaignListSkipsTheGameItselfAndRotatesLoadedCampaigns) {
    AssetServer server;
    server.conf = R"({
      "icon": ["ia.png,2,app.a", "ib.png,1,app.b", "ic.png,1,app.c", "plain.png", "own.png,1,com.ninefold.blockpuzzle"],
      "app": [
        {"id": "app.a", "url": "https://s.example/a", "portrait_pic": ["a.png"]},
        {"id": "com.ninefold.blockpuzzle", "url": "https://s.example/self", "portrait_pic": ["s.png"]},
        {"id": "app.b", "url": "https://s.example/b", "portrait_pic": ["b.png,3"]},
        {"id": "app.c", "url": "https://s.example/c", "portrait_pic": ["c.png"]}
      ]})";
    SelfAd& ads = SelfAd::Instance();
    ads.Init(server.Url("/conf/normal.conf"), server.Url("/icon/"), server.Url("/pic/"));
    // Nothing is expected to listen on this address, so had the call replaced the first settings,
    // the pictures below could not load.
    ads.Init("http://127.0.0.1:1/other", "", "");  // a second call changes nothing
    Drain();
    ASSERT_EQ(ads.selfAdUnitList.size(), 3u);
    EXPECT_EQ(server.Hits("/icon/own.png"), 0) << "the game's own entries are skipped";
    EXPECT_EQ(server.Hits("/pic/s.png"), 0);
    std::vector<std::string> order;
    // Four calls over three campaigns show the wrap from the last back to the first.
    for (int i = 0; i < 4; ++i) order.push_back(ads.GetInterstitial(true)->id);
    EXPECT_EQ(order, (std::vector<std::string>{"app.a", "app.b", "app.c", "app.a"}));
    EXPECT_EQ(ads.GetInterstitial(false), nullptr) << "landscape is never loaded";
    EXPECT_TRUE(ads.InterstitialReady(true));
    EXPECT_FALSE(ads.InterstitialReady(false));
    std::shared_ptr<SelfAdCampaign> found;
    EXPECT_TRUE(ads.TryGetAdCampaign("app.b", true, found));
    EXPECT_EQ(found->url, "https://s.example/b");
    EXPECT_FALSE(ads.TryGetAdCampaign("app.x", true, found));
}

// Ten prepared failures exceed the four tries made, so the real list is never served.
TEST_F(HouseAdTest, AnUnreachableListServerIsTriedFourTimesAndLeavesNoCampaigns) {
    AssetServer server;
    {
        std::lock_guard g(server.lock);
        server.failFirst["/conf/normal.conf"] = 10;
    }
    SelfAd::Instance().Init(server.Url("/conf/normal.conf"), server.Url("/icon/"), server.Url("/pic/"));
    Drain();
    EXPECT_EQ(server.Hits("/conf/normal.conf"), 4);
    EXPECT_TRUE(SelfAd::Instance().selfAdUnitList.empty());
    EXPECT_EQ(SelfAd::Instance().GetInterstitial(true), nullptr);
}

TEST_F(HouseAdTest, BrokenListsAreRefusedWithoutCrashing) {
    for (const char* text : {"", "not json", "[]", R"({"app": [{"id": "x", "priority": "high"}]})",
                             R"({"icon": [1, null], "app": "no"})"}) {
        SelfAd::Instance().Reset();
        SelfAd::Instance().mPicUrl = "http://127.0.0.1:1/pic/";
        // The text is handed straight to the parser, so no server is needed. The inputs run from
        // text that is no JSON to well-formed objects with wrong types inside, and each starts
        // from a reset list.
        SelfAd::Instance().OnFetchConfig(text);
        EXPECT_TRUE(SelfAd::Instance().selfAdUnitList.empty()) << text;
    }
}

}  // namespace
