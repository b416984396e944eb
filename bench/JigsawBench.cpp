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
    static Puzzle puzzle;
    if (!puzzle.ok) return state.SkipWithError("no puzzle 9");
    for (auto _ : state)
        for (const auto& piece : puzzle.level.PiecesInfo)
            benchmark::DoNotOptimize(puzzle::CutPiecePicture(*puzzle.picture, puzzle.placement, piece, "piece"));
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
            const int rows = static_cast<int>(piece.pieceShape.size()), cols = static_cast<int>(piece.pieceShape[0].size());
            engine::Texture out("piece", cols * per, rows * per);
            const int first = puzzle::FirstColumnOfTopRow(piece.pieceShape);
            for (int y = 0; y < rows * per; ++y)
                for (int x = 0; x < cols * per; ++x) {
                    if (piece.pieceShape[y / per][x / per] != 1) continue;
                    const double bx = (piece.targetMatchLoc.cloumnIndex - first) * 144.0 + (x + 0.5) * 144.0 / per;
                    const double by = piece.targetMatchLoc.rowIndex * 144.0 + (y + 0.5) * 144.0 / per;
                    const int sx = static_cast<int>(std::floor((bx - pl.left) / pl.width * pl.textureWidth));
                    const int sy = static_cast<int>(std::floor((by - pl.top) / pl.height * pl.textureHeight));
                    out.SetPixel(x, rows * per - 1 - y, puzzle.picture->GetPixel(sx, pl.textureHeight - 1 - sy));
                }
            benchmark::DoNotOptimize(out.rgba().data());
        }
}
BENCHMARK(BM_CutAllPiecesPerPixelCalls)->Unit(benchmark::kMillisecond);

}  // namespace
