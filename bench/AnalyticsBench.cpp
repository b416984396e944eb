// The cost of one analytics event on the game's thread: the dispatcher, both back-ends and the
// hand-over to the background writers (the disk write itself is off the frame); and the post
// of a batch to a collector.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/engine/PrefsStore.h"
#include "platform/services/AnalyticsServices.h"
#include "platform/services/AnalyticsUploader.h"
#include "platform/services/DesktopAnalyticsServices.h"
#include "platform/services/HttpClient.h"
#include "services/AnalyticsManager.h"
#include "services/MainThreadQueue.h"
#include "tools/adserver/AnalyticsCollector.h"

namespace {

struct AnalyticsSetUp {
    std::filesystem::path dir;
    explicit AnalyticsSetUp(platform::AnalyticsConsent consent) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "nf-analytics-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        engine::SetDataDir(dir);
        engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "prefs.json"));
        platform::SetAnalyticsConsent(consent);
        platform::SetGameAnalytics(nullptr);
        platform::SetAppAnalytics(nullptr);
        AnalyticsManager::Reset();
        MainThreadQueue::MarkMainThread();
        AnalyticsManager::Instance().Init(AnalyticsManager::DefaultItems(true));
    }
    ~AnalyticsSetUp() {
        platform::FlushAnalytics();
        AnalyticsManager::Reset();
        platform::SetGameAnalytics(nullptr);
        platform::SetAppAnalytics(nullptr);
        platform::SetAnalyticsConsent(platform::AnalyticsConsent::Unknown);
        engine::PrefsStore::WaitForWrites();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// One design event per iteration.
void LogEvents(benchmark::State& state) {
    AnalyticsManager& am = AnalyticsManager::Instance();
    int i = 0;
    for (auto _ : state) {
        am.OnEvent("Level_Complete", static_cast<float>(i++ % 4000));
        // Keep the writers' queues from overflowing: flush now and then, outside the timing.
        if (i % 2000 == 0) {
            state.PauseTiming();
            platform::FlushAnalytics();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_AnalyticsEvent(benchmark::State& state) {
    AnalyticsSetUp setUp(platform::AnalyticsConsent::Granted);
    LogEvents(state);
}
BENCHMARK(BM_AnalyticsEvent);

// The post path: one batch of JSON Lines from the uploader through the game's HTTP client to the
// collector of ninefold-adserver on 127.0.0.1, polled as frames would poll it, until answered.
// Wall time is the round trip; CPU is this thread's share (building the body, the polls).
void BM_AnalyticsPostBatch(benchmark::State& state) {
    const auto lines = static_cast<std::size_t>(state.range(0));
    std::string tmpl = (std::filesystem::temp_directory_path() / "nf-collect-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(tmpl.data());
    adserver::AnalyticsCollector collector(dir);
    httplib::Server server;
    server.set_tcp_nodelay(true);  // as ninefold-adserver runs it
    collector.Install(server);
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    platform::HttpClient http;
    platform::AnalyticsUploader::Options options;
    options.batchLines = lines;
    platform::AnalyticsUploader uploader("http://127.0.0.1:" + std::to_string(port) + "/collect", "ga", options);
    const std::string line =
        R"({"id":"Level_Complete","kind":"design","t":1798156800,"value":1234.0})";
    for (auto _ : state) {
        for (std::size_t i = 0; i < lines; ++i) uploader.Offer(line);
        uploader.FlushSoon();
        uploader.Poll(http);
        while (uploader.Waiting() > 0) {
            http.Poll();
            uploader.Poll(http);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines));
    server.stop();
    thread.join();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_AnalyticsPostBatch)->Arg(1)->Arg(200)->UseRealTime();

// One event on the game's thread while a collector is named: as BM_AnalyticsEvent, plus the
// hand-over of each written line to the two uploaders (posting itself runs in later frames).
void BM_AnalyticsEventWithCollector(benchmark::State& state) {
    platform::SetAnalyticsCollector("http://127.0.0.1:9/collect");
    {
        AnalyticsSetUp setUp(platform::AnalyticsConsent::Granted);
        LogEvents(state);
    }
    platform::SetAnalyticsCollector("");
}
BENCHMARK(BM_AnalyticsEventWithCollector);

}  // namespace
