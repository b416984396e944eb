// The cost of one analytics event on the game's thread: the dispatcher, both back-ends and the
// hand-over to the background writers (the disk write itself is off the frame).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/engine/PrefsStore.h"
#include "platform/services/AnalyticsServices.h"
#include "services/AnalyticsManager.h"
#include "services/MainThreadQueue.h"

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

void BM_AnalyticsEvent(benchmark::State& state) {
    AnalyticsSetUp setUp(platform::AnalyticsConsent::Granted);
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
BENCHMARK(BM_AnalyticsEvent);

}  // namespace
