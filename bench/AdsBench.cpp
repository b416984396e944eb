// The ads on the game's thread and on the wire: the coordinator's share of a frame (its event
// queue, the pacing guards' tick, the per-frame HTTP poll), the time from the first ad request to
// ready in the simulated network with the shipped profile, and a house-ad fetch from the local
// ad server through the game's HTTP client.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "AdServer.h"
#include "ads/AdConfig.h"
#include "ads/AdHelper.h"
#include "ads/AdLogicManager.h"
#include "ads/AdSdk.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Screen.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/HttpClient.h"
#include "platform/services/SimAdNetwork.h"
#include "progress/PlayerManager.h"
#include "services/DataGDPRConfirm.h"
#include "shell/GameScene.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshStore(const char* name) {
    std::string tmpl = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) return {};
    engine::SetDataDir(tmpl);
    engine::SetPrefs(std::make_unique<engine::PrefsStore>(fs::path(tmpl) / "prefs.json"));
    return tmpl;
}

void DropStore(const fs::path& dir) {
    engine::PrefsStore::WaitForWrites();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

class FixedConfig : public RemoteConfigProvider {
public:
    bool Ready() override { return true; }
    RemoteMode GetMode() override { return AdSdk::REMOTECONFIG_MODE; }
    std::string GetValue(const std::string& key) override {
        if (key == "ad_opts") return "banner_on=1;full_on=1;rewardedvideo_on=1";
        if (key == "full_opts_extra") return "times=1;delay=0";
        return "";
    }
    std::string StringValue(const std::string& key) override { return GetValue(key); }
};

// An item whose formats never load: the coordinator asks it every frame and gets no.
class IdleItem : public AdBase {
public:
    explicit IdleItem(std::string n) : name(std::move(n)) {}
    std::string name;
    std::string ToString() const override { return name; }
    void ShowBanner() override {}
    void HideBanner() override {}
};

// One frame of an app holding only the ad coordinator (four items), the pacing guards and the
// manager that polls HTTP; range(0) events arrive from the ad library before each frame.
void BM_AdCoordinatorFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    const fs::path dir = FreshStore("nf-ads-bench");
    {
        engine::App app;
        AdConfig::Instance()->Init({std::make_shared<FixedConfig>()});
        AdHelper::Instance()->Init();
        AdLogicManager::Instance();
        AdSdk& sdk = *AdSdk::Instance();
        sdk.isInited = sdk.isAdInited = sdk.isRequestAd = true;
        std::vector<std::shared_ptr<IdleItem>> items;
        for (const char* n : {"admob", "admob2", "admob3", "own"}) {
            auto item = std::make_shared<IdleItem>(n);
            sdk.adList.emplace_back(n, item);
            items.push_back(item);
        }
        app.Tick(1.0f / 60.0f);
        const int events = static_cast<int>(state.range(0));
        for (auto _ : state) {
            for (int i = 0; i < events; ++i)
                sdk.OnAdEvent(items[i % items.size()].get(), AdBase::AdEvent::banner_loaded);
            app.Tick(1.0f / 60.0f);
        }
        AdSdk::ClearQueue();
    }
    DropStore(dir);
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
}
BENCHMARK(BM_AdCoordinatorFrame)->Arg(0)->Arg(8)->Unit(benchmark::kMicrosecond);

// The same empty app without the ad managers, to take their share out of the frame.
void BM_EmptyAppFrame(benchmark::State& state) {
    engine::App app;
    for (auto _ : state) app.Tick(1.0f / 60.0f);
}
BENCHMARK(BM_EmptyAppFrame)->Unit(benchmark::kMicrosecond);

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The whole game with the simulated network on the shipped profile (assets/Ads/SimProfile.json),
// stepped at 60 frames a second from the scene's creation: game seconds from the first ad
// request to the first banner, interstitial and rewarded video ready (counters), and the wall
// time of the whole run.
void BM_SimRequestToReady(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Screen::Set(540, 960, 160);
    platform::SimProfile profile;
    std::string error;
    if (!platform::SimProfile::FromJson(ReadAll(fs::path(NF_SOURCE_DIR) / "assets/Ads/SimProfile.json"), profile, error)) {
        state.SkipWithError(("profile: " + error).c_str());
        return;
    }
    double request = 0, banner = 0, inti = 0, video = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path dir = FreshStore("nf-ads-sim");
        PlayerManager::Instance() = PlayerManager();
        DataGDPRConfirm::Reset();
        platform::SetAdNetwork(std::make_unique<platform::SimAdNetwork>(profile));
        state.ResumeTiming();
        {
            auto app = std::make_unique<engine::App>();
            BuildGameScene(*app);
            double t = 0, req = -1, b = -1, i = -1, v = -1;
            for (int frame = 0; frame < 60 * 30 && (b < 0 || i < 0 || v < 0); ++frame) {
                app->Tick(1.0f / 60.0f);
                t += 1.0 / 60.0;
                AdSdk* sdk = AdSdk::Existing();
                if (!sdk) continue;
                if (req < 0 && sdk->isRequestAd) req = t;
                for (auto& [name, item] : sdk->adList) {
                    if (b < 0 && item->IsBannerLoaded()) b = t;
                    if (i < 0 && item->IsInterstitalLoaded()) i = t;
                    if (v < 0 && item->IsVideoLoaded()) v = t;
                }
            }
            request += req;
            banner += b - req;
            inti += i - req;
            video += v - req;
            state.PauseTiming();
            app.reset();
        }
        platform::SetAdNetwork(nullptr);
        AdSdk::ClearQueue();
        DropStore(dir);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_request_s"] = request / n;
    state.counters["banner_ready_s"] = banner / n;
    state.counters["interstitial_ready_s"] = inti / n;
    state.counters["video_ready_s"] = video / n;
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
}
BENCHMARK(BM_SimRequestToReady)->Iterations(3)->Unit(benchmark::kMillisecond);

// One house-ad fetch through the game's HTTP client from the ad server's routes on 127.0.0.1
// (in this process), polled without pause: range(0) 0 is the campaign list, 1 a 960 x 960
// picture. The game polls once a frame, so in play each answer waits for its next frame too.
void BM_HouseAdFetch(benchmark::State& state) {
    adserver::Options options;
    options.pictures = fs::path(NF_BINARY_DIR) / "assets/Texture";
    adserver::AdServer routes(options);
    httplib::Server server;
    const int port = server.bind_to_any_port("127.0.0.1");
    const std::string host = "http://127.0.0.1:" + std::to_string(port);
    routes.Install(server, host);
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string url =
        host + (state.range(0) == 0 ? "/remote_config/conf/normal.conf" : "/remote_config/pic/jigsaw_img_c6.png");
    platform::HttpClient http;
    size_t bytes = 0;
    for (auto _ : state) {
        bool done = false, ok = false;
        http.Get(url, [&](const platform::HttpResponse& r) {
            done = true;
            ok = r.ok;
            bytes += r.body.size();
        });
        while (!done) http.Poll();
        if (!ok) {
            state.SkipWithError("fetch failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    routes.Release();
    server.stop();
    thread.join();
}
BENCHMARK(BM_HouseAdFetch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
