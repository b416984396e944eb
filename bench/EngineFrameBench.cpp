// One headless frame of a busy scene: 2,000 objects (a few levels deep, one updating
// component each), 200 endless tweens and 50 routines that resume every frame.
#include <benchmark/benchmark.h>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tween.h"

using namespace engine;

namespace {

class Spinner : public ComponentT<Spinner> {
public:
    static constexpr const char* kTypeName = "BenchSpinner";
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

Routine Forever(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

void BM_EngineFrame(benchmark::State& state) {
    App app;
    std::vector<GameObject*> objects;
    std::vector<Spinner*> spinners;
    // 40 panels of 49 children, like a screen full of boards and trays.
    for (int p = 0; p < 40; ++p) {
        GameObject* panel = GameObject::Create("Panel" + std::to_string(p));
        objects.push_back(panel);
        for (int c = 0; c < 49; ++c) {
            GameObject* cell = GameObject::Create("Cell", panel);
            spinners.push_back(cell->AddComponent<Spinner>());
            objects.push_back(cell);
        }
    }
    while (objects.size() < 2000) objects.push_back(GameObject::Create("Extra"));
    for (int i = 0; i < 200; ++i)
        Tween::Scale(objects[i * 9 + 1], 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    int resumes = 0;
    for (int i = 0; i < 50; ++i) spinners[i * 39]->StartRoutine(Forever(&resumes));
    app.Run(2);
    for (auto _ : state) app.Tick(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(app.scene().ObjectCount());
    state.counters["routine_resumes_per_frame"] =
        benchmark::Counter(static_cast<double>(resumes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
