// One whole placement on a busy board: the drop fills three cells and completes a row,
// which clears, scores, and empties the tray; the tray is refilled by plan 1 and every
// new piece is fit-tested against the board. Each iteration puts the row back and deals
// the same piece again (from the pool), so every iteration does the same work. The
// frame that plays the animations runs outside the timing, once every 64 placements.
#include <benchmark/benchmark.h>

#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/BoardComponents.h"
#include "board/MainMap.h"
#include "levels/DataMapInfo.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "rules/BlockContainerSpawnManager.h"
#include "rules/GameLevelLogic.h"
#include "rules/ScoreHistory.h"

namespace {

class BenchMode : public GameLevelLogic {
public:
    explicit BenchMode(MainMap* map) { InitMainMapData(map); }
    bool CheckGameOver() override { return GetOverState(); }
    engine::Routine DoInGameOver() override { co_return; }
    void SaveData() override {}
    void NewGame() override {
        InitGame();
        gameMode = GameMode::Test;
        gameState = GameState::start;
    }
};

class NoHistory : public ScoreHistory {
public:
    bool HasTenRecords() const override { return false; }
    std::vector<int> GetScoreRecords() const override { return {}; }
};

struct BusyRound {
    engine::App app;
    MainMap* map = nullptr;
    std::unique_ptr<BenchMode> mode;
    NoHistory history;

    BusyRound() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        engine::Random::SetSeed(7);
        RegisterBoardComponents();
        engine::GameObject* root = engine::GameObject::Create("ItemBoard");
        map = root->AddComponent<MainMap>();
        map->mapTransform = engine::GameObject::Create("Map", root);
        map->CreateMap(9, true);
        engine::GameObject* tray = engine::GameObject::Create("Tray", root);
        for (int i = 0; i < 3; ++i)
            map->spawnLocations.emplace_back(engine::GameObject::Create("SpawnLocation" + std::to_string(i), tray));
        // Two cells of every three filled outside row 4: about 60 % of the board is taken
        // and the fit tests must scan far before they find a spot.
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                if (r != 4 && (r + c) % 3 != 0) map->mapBlockList[r][c]->SetClearCount(1);
        auto& spawner = BlockContainerSpawnManager::Instance();
        spawner.Init();
        spawner.SetScoreHistory(&history);
        spawner.NewContainerWeight();
        mode = std::make_unique<BenchMode>(map);
        mode->NewGame();
    }
    ~BusyRound() {
        mode->QuitGame();
        BlockContainerSpawnManager::Instance().SetScoreHistory(nullptr);
        engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    }

    // Row 4 full but for columns 0 to 2, and a lone 1 by 3 piece in the tray.
    BlockContainer* Prepare() {
        for (int c = 3; c < 9; ++c) map->mapBlockList[4][c]->SetClearCount(1);
        for (int c = 0; c < 3; ++c) map->mapBlockList[4][c]->SetClearCount(0);
        mode->containerManager->ResetContainerList();
        mode->gameState = GameState::playing;  // a refill that fit nothing must not stop the next drop
        DataMapInfo info;
        info.containersId = {3};
        info.containerLocIds = {0};
        mode->containerManager->LoadContainers(info, map->spawnLocations, nullptr);
        return mode->containerManager->GetExistContainers().front();
    }

    void Place(BlockContainer* piece) {
        engine::PointerEventData e;
        e.pointerCurrentRaycast.gameObject = piece->gameObject();
        mode->OnPointerDown(e);
        piece->MatchingAtCell(*map, map->mapBlockList[4][0]);
        mode->MatchLogic();
        mode->OnPointerUp(e);
    }
};

void BM_RoundPlacement(benchmark::State& state) {
    BusyRound round;
    int64_t n = 0;
    for (auto _ : state) {
        BlockContainer* piece = round.Prepare();
        round.Place(piece);
        benchmark::DoNotOptimize(round.mode->GetCurrentScore());
        if (++n % 64 == 0) {
            state.PauseTiming();
            round.app.Tick(1.0f);
            state.ResumeTiming();
        }
    }
    if (round.mode->LastClear().lines != 1) state.SkipWithError("the placement did not clear its row");
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_RoundPlacement)->Unit(benchmark::kMicrosecond);

// The re-deal alone (put the row back, recycle the tray, deal the piece from the pool),
// to be subtracted from the figure above for the placement by itself.
void BM_RoundPlacementSetUpOnly(benchmark::State& state) {
    BusyRound round;
    for (auto _ : state) benchmark::DoNotOptimize(round.Prepare());
}
BENCHMARK(BM_RoundPlacementSetUpOnly)->Unit(benchmark::kMicrosecond);

// One drag event over the busy board: fit at the anchor, shadow, the lines it would
// clear and the lit squares.
void BM_RoundDragStep(benchmark::State& state) {
    BusyRound round;
    BlockContainer* piece = round.Prepare();
    engine::PointerEventData e;
    e.pointerCurrentRaycast.gameObject = piece->gameObject();
    round.mode->OnPointerDown(e);
    int c = 0;
    for (auto _ : state) {
        piece->MatchingAtCell(*round.map, round.map->mapBlockList[4][c]);
        round.mode->MatchLogic();
        c = (c + 1) % 3;
    }
}
BENCHMARK(BM_RoundDragStep)->Unit(benchmark::kNanosecond);

}  // namespace
