// The board's per-drag and per-move queries on a half-full board.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/BoardComponents.h"
#include "board/DataBlockStyles.h"
#include "board/MainMap.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Image.h"

namespace {

struct Board {
    engine::App app;
    MainMap* map = nullptr;
    std::vector<BlockContainer*> tray;

    Board() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        RegisterBoardComponents();
        auto& reg = engine::ComponentRegistry::Instance();
        if (!reg.Has("Image")) reg.Register<engine::Image>();
        engine::GameObject* root = engine::GameObject::Create("ItemBoard");
        map = root->AddComponent<MainMap>();
        map->mapTransform = engine::GameObject::Create("Map", root);
        map->CreateMap(9, true);
        // 40 of 81 cells filled, the same ones every run.
        std::mt19937 rng(12345);
        std::vector<int> order(81);
        for (int i = 0; i < 81; ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        for (int i = 0; i < 40; ++i) map->mapBlockList[order[i] / 9][order[i] % 9]->SetClearCount(1);
        for (int id : {11, 20, 10}) {
            engine::GameObject* slot = engine::GameObject::Create("Slot", root);
            BlockContainer* p = BlockContainer::Create(slot);
            p->Init(*DataBlockStyles::Shared().FindStyle(id));
            tray.push_back(p);
        }
    }
};

void BM_CheckAllContainersCanMatch(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        b.map->CheckAllContainersCanMatch(b.tray);
        benchmark::DoNotOptimize(b.tray[0]->canPlace);
    }
}
BENCHMARK(BM_CheckAllContainersCanMatch);

// A board where the held piece completes a row and a column: the costly drag position.
void SetUpDragBoard(Board& b, BlockContainer*& piece) {
    for (auto& row : b.map->mapBlockList)
        for (BlockMap* c : row) c->SetClearCount(0);
    for (int c = 0; c < 9; ++c)
        if (c < 3 || c > 5) b.map->mapBlockList[4][c]->SetClearCount(1);
    for (int r = 0; r < 9; ++r)
        if (r != 4) b.map->mapBlockList[r][5]->SetClearCount(1);
    engine::GameObject* slot = engine::GameObject::Create("Slot");
    piece = BlockContainer::Create(slot);
    piece->Init(*DataBlockStyles::Shared().FindStyle(3));
}

void BM_CheckFullFilled(benchmark::State& state) {
    Board b;
    BlockContainer* piece = nullptr;
    SetUpDragBoard(b, piece);
    piece->MatchingAtCell(*b.map, b.map->mapBlockList[4][3]);
    size_t lists = 0;
    for (auto _ : state) {
        lists = b.map->CheckFullFilled(piece->matchingMapBlocks).lists.size();
        benchmark::DoNotOptimize(lists);
    }
    if (lists != 4) state.SkipWithError("expected a row and a column in halves");
}
BENCHMARK(BM_CheckFullFilled);

// One whole drag event on the board: find the fit under the anchor, move the shadow, find
// and highlight the lines it would clear. Alternates between two cells so the shadow moves.
void BM_DragStep(benchmark::State& state) {
    Board b;
    BlockContainer* piece = nullptr;
    SetUpDragBoard(b, piece);
    BlockMap* spots[2] = {b.map->mapBlockList[4][3], b.map->mapBlockList[7][0]};
    int k = 0;
    MainMap::CompletedLines lines;  // kept between steps, as the round keeps its drag lines
    for (auto _ : state) {
        piece->MatchingAtCell(*b.map, spots[k ^= 1]);
        b.map->CheckFullFilled(piece->matchingMapBlocks, lines);
        benchmark::DoNotOptimize(lines.lists.size());
    }
}
BENCHMARK(BM_DragStep);

}  // namespace
