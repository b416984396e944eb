// From nothing to the first drawn home-screen frame: the game scene is made (every manager
// starts, the boards are built), one frame runs (the first screen is chosen) and is drawn
// offscreen at 540 x 960. The first run in a process pays for reading the templates, the
// pictures and the fonts; later runs find them cached, as a second scene would.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/App.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/UIRenderer.h"
#include "platform/headless/OffscreenTarget.h"
#include "progress/PlayerManager.h"
#include "shell/GameScene.h"
#include "shell/UIControl.h"

namespace {

std::filesystem::path FreshStore() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nf-startup-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    engine::SetDataDir(tmpl);
    engine::SetPrefs(std::make_unique<engine::PrefsStore>(std::filesystem::path(tmpl) / "prefs.json"));
    return tmpl;
}

void StartToFirstFrame(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Screen::Set(540, 960, 160);
    std::unique_ptr<engine::OffscreenTarget> target;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::path dir = FreshStore();
        PlayerManager::Instance() = PlayerManager();
        state.ResumeTiming();

        auto app = std::make_unique<engine::App>();
        BuildGameScene(*app);
        app->Tick(1.0f / 60.0f);
        if (!target) target = std::make_unique<engine::OffscreenTarget>(540, 960);
        engine::DrawList list;
        engine::UIRenderer::Build(app->scene(), list);
        target->Draw(list);
        benchmark::DoNotOptimize(target->PixelAt(270, 480));

        state.PauseTiming();
        app.reset();
        engine::PrefsStore::WaitForWrites();  // saves still on their way would recreate the folder
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
}

}  // namespace

// The cold start: the first scene of the process.
BENCHMARK(StartToFirstFrame)->Name("Startup/ColdToFirstHomeFrame")->Iterations(1)->Unit(benchmark::kMillisecond);
// Later scenes, with the caches filled.
BENCHMARK(StartToFirstFrame)->Name("Startup/WarmToFirstHomeFrame")->Iterations(20)->Unit(benchmark::kMillisecond);
