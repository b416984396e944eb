// Drawing the demo scene at 540x960 with the software renderer, as a headless
// screenshot does it: scene -> DrawList (UIRenderer) -> offscreen surface.
#include <benchmark/benchmark.h>

#include "platform/engine/App.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/UIRenderer.h"
#include "platform/headless/OffscreenTarget.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlRenderer.h"
#include "shell/DemoScene.h"

namespace {

struct DemoFixture {
    engine::App app;
    engine::OffscreenTarget target{540, 960};
    engine::DrawList list;
    DemoFixture() {
        engine::Screen::Set(540, 960);
        engine::Random::SetSeed(1);
        engine::FontMetrics::SetCurrent(&target.fonts());
        BuildDemoScene(app);
        app.Tick(1.0f / 60);
        list.Clear();
        engine::UIRenderer::Build(app.scene(), list);
        target.Draw(list);  // uploads and label pictures are made once
    }
    ~DemoFixture() { engine::FontMetrics::SetCurrent(nullptr); }
};

// The whole frame: building the list from the scene and executing it.
void BM_RenderDemoFrame(benchmark::State& state) {
    DemoFixture f;
    for (auto _ : state) {
        f.list.Clear();
        engine::UIRenderer::Build(f.app.scene(), f.list);
        f.target.Draw(f.list);
        benchmark::DoNotOptimize(f.target.PixelAt(270, 480));
    }
    state.counters["commands"] = static_cast<double>(f.list.commands.size());
}
BENCHMARK(BM_RenderDemoFrame)->Unit(benchmark::kMillisecond);

// Only the backend's part: executing a ready DrawList.
void BM_ExecuteDemoDrawList(benchmark::State& state) {
    DemoFixture f;
    for (auto _ : state) {
        f.target.Draw(f.list);
        benchmark::DoNotOptimize(f.target.PixelAt(270, 480));
    }
}
BENCHMARK(BM_ExecuteDemoDrawList)->Unit(benchmark::kMillisecond);

}  // namespace
