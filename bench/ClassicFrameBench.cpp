// Frame cost of the real game scene in the two busiest moments of a classic game: a piece
// dragged over the board (its shadow and the lines it would clear recomputed every frame),
// and a drop that completes four lines, with the clear, the score effect, the count-up and
// the refill of the tray, frame by frame until the effects are over (2.5 s of game time).
// The store lives in a temporary folder; logging is limited to errors.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>

#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/MainMap.h"
#include "levels/LevelManager.h"
#include "platform/engine/App.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "rules/GameLevelLogic.h"
#include "shell/GameScene.h"
#include "shell/ScriptGameProbe.h"
#include "shell/UIControl.h"
#include "shell/UIGame.h"
#include "ui/UITipHelp.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct ClassicScene {
    std::filesystem::path dir;
    std::unique_ptr<engine::App> app;

    ClassicScene() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        std::string tmpl = (std::filesystem::temp_directory_path() / "nf-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir = tmpl;
        engine::SetDataDir(dir);
        engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "prefs.json"));
        engine::Random::SetSeed(9);
        engine::Screen::Set(540, 960, 160);
        app = std::make_unique<engine::App>();
        BuildGameScene(*app);
        Frames(30);
        // A fresh store opens the first start's guide, whose lesson round would stand in for
        // the game: it is closed first, as a returning player has it.
        if (UITipHelp* guide = UIControl::Existing()->GetUITipHelp()) guide->CloseGuide();
        Frames(30);
        UIControl::Existing()->uiGame->StartNewGame(GameMode::Classic);
        Frames(60);
    }
    // Empty when the round in play is the classic game; otherwise what is wrong.
    static const char* NotClassic() {
        UIGame* game = UIControl::Existing() ? UIControl::Existing()->uiGame.Get() : nullptr;
        if (!game || !game->levelLogic || ScriptGameProbe::Round() != game->levelLogic.get()) return "the classic round is not the one in play";
        return nullptr;
    }
    ~ClassicScene() {
        app.reset();
        engine::PrefsStore::WaitForWrites();  // saves still on their way would recreate the folder
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Tick(kDt);
    }
    static GameLevelLogic* Round() { return ScriptGameProbe::Round(); }
};

void BM_FrameWhileDragging(benchmark::State& state) {
    ClassicScene scene;
    if (const char* wrong = ClassicScene::NotClassic()) {
        state.SkipWithError(wrong);
        return;
    }
    BlockContainer* piece = nullptr;
    for (int s : {0, 1, 2})
        if ((piece = ScriptGameProbe::PieceIn(s))) break;
    if (!piece) {
        state.SkipWithError("no piece in the tray");
        return;
    }
    engine::Vec2 finger = ScriptGameProbe::PressPointOf(*piece);
    engine::Input::QueuePointer({engine::PointerPhase::Down, 0, finger});
    scene.Frames(1);
    // Back and forth between two cells in the middle of the board, a few pixels a frame.
    auto a = ScriptGameProbe::AimFor(3, 3, finger), b = ScriptGameProbe::AimFor(5, 5, finger);
    if (!a || !b) {
        state.SkipWithError("the piece was not picked up");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const float t = float(step % 40) / 20.0f;
        const float k = t <= 1 ? t : 2 - t;
        engine::Input::QueuePointer({engine::PointerPhase::Move, 0, *a + (*b - *a) * k});
        scene.app->Tick(kDt);
        ++step;
    }
    state.counters["moving"] = ScriptGameProbe::Round()->movingContainer ? 1 : 0;
}
BENCHMARK(BM_FrameWhileDragging)->Unit(benchmark::kMillisecond);

// The cells a piece covers with its anchor square on (row, column).
std::vector<std::pair<int, int>> Cover(const BlockContainer& piece, int row, int column) {
    std::vector<std::pair<int, int>> out;
    for (const Block* b : piece.blocks)
        out.push_back({row + b->location.rowIndex - piece.firstBlock->location.rowIndex,
                       column + b->location.cloumnIndex - piece.firstBlock->location.cloumnIndex});
    return out;
}

// Each iteration: the board is made so that a tray piece dropped at (3, 3) completes every
// row and column it touches (four lines for most shapes), the piece is dragged there and
// dropped, and the frames run until the effects are over. Time is per frame.
void BM_FrameFourLineClear(benchmark::State& state) {
    ClassicScene scene;
    if (const char* wrong = ClassicScene::NotClassic()) {
        state.SkipWithError(wrong);
        return;
    }
    using Clock = std::chrono::steady_clock;
    double worst = 0, linesSum = 0, cleared = 0;
    int worstFrame = 0;  // 0 the press, 1-4 the moves, 5 the drop
    int64_t frames = 0;
    for (auto _ : state) {
        GameLevelLogic* round = ClassicScene::Round();
        MainMap* map = round ? round->mainMap.Get() : nullptr;
        if (!map) {
            state.SkipWithError("no round");
            return;
        }
        // The piece whose rows and columns add up closest to four.
        BlockContainer* piece = nullptr;
        int slot = -1, bestLines = 100;
        for (int s : {0, 1, 2}) {
            BlockContainer* p = ScriptGameProbe::PieceIn(s);
            if (!p) continue;
            std::set<int> rows, cols;
            for (auto [r, c] : Cover(*p, 3, 3)) rows.insert(r), cols.insert(c);
            const int lines = int(rows.size() + cols.size());
            if (std::abs(lines - 4) < std::abs(bestLines - 4)) piece = p, slot = s, bestLines = lines;
        }
        if (!piece) {
            state.SkipWithError("empty tray");
            return;
        }
        const auto cover = Cover(*piece, 3, 3);
        DataMapInfo::Matrix m(9, std::vector<int32_t>(9, 0));
        for (auto [r, c] : cover)
            for (int k = 0; k < 9; ++k) m[r][k] = m[k][c] = 1;
        for (auto [r, c] : cover) m[r][c] = 0;
        LevelManager::DictionaryReader(*map, m, false);
        scene.Frames(1);
        linesSum += bestLines;

        auto t0 = Clock::now();
        engine::Vec2 finger = ScriptGameProbe::PressPointOf(*piece);
        engine::Input::QueuePointer({engine::PointerPhase::Down, 0, finger});
        int n = 0;
        auto frame = [&] {
            auto f0 = Clock::now();
            scene.app->Tick(kDt);
            const double d = std::chrono::duration<double>(Clock::now() - f0).count();
            if (d > worst) worst = d, worstFrame = n;
            ++n;
        };
        frame();
        for (int i = 4; i >= 1; --i) {
            if (auto aim = ScriptGameProbe::AimFor(3, 3, finger)) finger = finger + (*aim - finger) * (1.0f / float(i));
            engine::Input::QueuePointer({engine::PointerPhase::Move, 0, finger});
            frame();
        }
        engine::Input::QueuePointer({engine::PointerPhase::Up, 0, finger});
        for (int i = 0; i < 150; ++i) frame();
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(seconds / n);
        frames += n;
        // Every filled cell was on a completed line: after the clear the board is empty.
        cleared += map->GetFilledMapBlocks().empty();
        (void)slot;
    }
    state.counters["max_frame_ms"] = worst * 1000;
    state.counters["max_at_frame"] = worstFrame;
    state.counters["lines"] = linesSum / double(state.iterations());
    state.counters["frames"] = double(frames);
    state.counters["cleared"] = cleared / double(state.iterations());
}
BENCHMARK(BM_FrameFourLineClear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
