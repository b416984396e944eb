// Baking the pieces' pictures of a shipped puzzle: the raw-buffer cut the game uses, against the
// same cut through the per-pixel accessors.
#include <benchmark/benchmark.h>

#include <cmath>

#include "jigsaw/PieceCutout.h"
#include "jigsaw/PuzzleGeometry.h"
#include "jigsaw/PuzzleLevelConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"

namespace {

// Loads puzzle 9 and works out where its picture lies on the board. ok stays false if the level,
// the picture or the placement is missing, and the benchmarks test it before touching the other
// fields.
struct Puzzle {
    DataPuzzleLevel level;
    std::shared_ptr<engine::Texture> picture;
    puzzle::Placement placement;
    bool ok = false;
    Puzzle() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        auto l = PuzzleLevelConfig::LoadPuzzleLevelData(9);
        picture = PuzzleLevelConfig::DefaultPicture(PuzzleLevelConfig::FinishedPictureName(9));
        if (!l || !picture) return;
        level = *l;
        auto p = puzzle::Place(level, picture->width(), picture->height());
        if (!p) return;
        placement = *p;
        picture->rgba();  // decoded once, outside the timing
        ok = true;
    }
};

void BM_CutAllPieces(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count; the loading then happens once.
    static Puzzle puzzle;
    if (!puzzle.ok) return state.SkipWithError("no puzzle 9");
    for (auto _ : state)
        for (const auto& piece : puzzle.level.PiecesInfo)
            benchmark::DoNotOptimize(puzzle::CutPiecePicture(*puzzle.picture, puzzle.placement, piece, "piece"));
    // Counts pieces rather than passes, so the reported rate is pieces per second.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(puzzle.level.PiecesInfo.size()));
}
BENCHMARK(BM_CutAllPieces)->Unit(benchmark::kMillisecond);

// The same pixels through GetPixel and SetPixel (y up), for comparison only.
void BM_CutAllPiecesPerPixelCalls(benchmark::State& state) {
    static Puzzle puzzle;
    if (!puzzle.ok) return state.SkipWithError("no puzzle 9");
    const auto& pl = puzzle.placement;
    const int per = puzzle::PixelsPerCell(pl);
    for (auto _ : state)
        for (const auto& piece : puzzle.level.PiecesInfo) {
            // Reading the width from row 0 relies on the shape having at least one row.
            const int rows = static_cast<int>(piece.pieceShape.size()), cols = static_cast<int>(piece.pieceShape[0].size());
            engine::Texture out("piece", cols * per, rows * per);
            const int first = puzzle::FirstColumnOfTopRow(piece.pieceShape);
            for (int y = 0; y < rows * per; ++y)
                for (int x = 0; x < cols * per; ++x) {
                    // Integer division turns a pixel into its cell: with per = 72, y = 80 lies in
                    // shape row 1. Pixels of empty cells are skipped.
                    if (piece.pieceShape[y / per][x / per] != 1) continue;
                    // Board coordinates run 144 units to a cell, and the 0.5 samples the pixel's
                    // centre. The target column belongs to shape column `first`, so with target 4
                    // and first 1, shape column 0 starts at board column 3, or 432 units.
                    const double bx = (piece.targetMatchLoc.cloumnIndex - first) * 144.0 + (x + 0.5) * 144.0 / per;
                    const double by = piece.targetMatchLoc.rowIndex * 144.0 + (y + 0.5) * 144.0 / per;
                    // floor and not a bare cast, which rounds toward zero: a point just left of
                    // the picture, at -0.4, must give -1 and not column 0.
                    const int sx = static_cast<int>(std::floor((bx - pl.left) / pl.width * pl.textureWidth));
                    const int sy = static_cast<int>(std::floor((by - pl.top) / pl.height * pl.textureHeight));
                    // y and sy count down from the top while the accessors count up, so both are
                    // flipped: in a picture 144 pixels high, row 0 is written at 143.
                    out.SetPixel(x, rows * per - 1 - y, puzzle.picture->GetPixel(sx, pl.textureHeight - 1 - sy));
                }
            benchmark::DoNotOptimize(out.rgba().data());
        }
}
BENCHMARK(BM_CutAllPiecesPerPixelCalls)->Unit(benchmark::kMillisecond);

}  // namespace

// 50 jigsaw levels opened and left in a row through the game screen, each drawn once with its
// pieces (so every piece picture is uploaded by the renderer), at 540 x 960. The counters are the
// resident memory after the first, the 25th and the 50th level, and the engine's bytes of pixels
// held then: only the latest level's pieces are kept, so neither grows.
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "jigsaw/GameJigsaw.h"
#include "jigsaw/UIJigsaw.h"
#include "platform/engine/App.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/UIRenderer.h"
#include "platform/headless/OffscreenTarget.h"
#include "progress/PlayerManager.h"
#include "shell/GameScene.h"
#include "shell/UIControl.h"
#include "shell/UIGame.h"

namespace {

// Resident memory of this process in KiB, from Linux's procfs; 0 when the file can't be read or
// has no VmRSS line.
double ResidentKiB() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            in >> kib;
            return kib;
        }
        // Drops the rest of the line, so that the next word read is again a line's key.
        std::getline(in, key);
    }
    return 0;
}

// Runs on a fresh player state with its preferences in a temporary folder, so stored progress
// neither affects the levels nor is overwritten.
void BM_FiftyJigsawLevels(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Screen::Set(540, 960, 160);
    std::string tmpl = (std::filesystem::temp_directory_path() / "nf-jigsaw-XXXXXX").string();
    // mkdtemp replaces the X's in place; from here tmpl is the real folder's path.
    if (!mkdtemp(tmpl.data())) return state.SkipWithError("no temporary folder");
    engine::SetDataDir(tmpl);
    engine::SetPrefs(std::make_unique<engine::PrefsStore>(std::filesystem::path(tmpl) / "prefs.json"));
    PlayerManager::Instance() = PlayerManager();
    auto app = std::make_unique<engine::App>();
    BuildGameScene(*app);
    app->Tick(1.0f / 60.0f);
    engine::OffscreenTarget target(540, 960);
    UIControl* control = UIControl::Existing();
    double first = 0, middle = 0, last = 0;
    size_t firstPixels = 0, lastPixels = 0;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            // Ids go from 1 to 33 and wrap: i = 33 opens level 1 again and i = 49 opens level 17.
            control->uiJigsaw->selectedLevelId = i % 33 + 1;
            control->uiGame->StartNewGame(GameMode::JigsawLevel);
            // 40 frames of 1/60 s give the level about 0.67 s of game time before it is drawn.
            for (int f = 0; f < 40; ++f) app->Tick(1.0f / 60.0f);
            engine::DrawList list;
            engine::UIRenderer::Build(app->scene(), list);
            target.Draw(list);
            control->uiGame->QuitGame(false);
            app->Tick(1.0f / 60.0f);
            // Read after the level was left and one more frame ran, so the figures show what
            // remains held, not the peak during play.
            if (i == 0) first = ResidentKiB(), firstPixels = engine::Texture::ResidentBytes();
            if (i == 24) middle = ResidentKiB();
        }
        last = ResidentKiB();
        lastPixels = engine::Texture::ResidentBytes();
    }
    state.counters["rss_kib_after_1"] = first;
    state.counters["rss_kib_after_25"] = middle;
    state.counters["rss_kib_after_50"] = last;
    state.counters["pixels_kib_after_1"] = firstPixels / 1024.0;
    state.counters["pixels_kib_after_50"] = lastPixels / 1024.0;
    // The order matters: the app goes first, then pending saves are waited for, and the folder is
    // removed last, as a late write could bring it back.
    app.reset();
    engine::PrefsStore::WaitForWrites();
    std::filesystem::remove_all(tmpl);
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
}
// One iteration is fixed because a second pass would overwrite `first` with a reading from a
// process that had already opened 50 levels.
BENCHMARK(BM_FiftyJigsawLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
