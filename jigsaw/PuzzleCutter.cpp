/*
 * Turns a finished picture into a puzzle record in stages that feed each other: sampling marks the
 * picture cells, a flood fill groups them into parts, each part gets a share of the pieces and is
 * split into that many regions, and the regions are recorded as pieces. One random generator
 * serves the parts in turn and is then handed on for the order of the pieces. Adding, dropping or
 * reordering a draw therefore changes the puzzle that a seed gives.
 */
#include "jigsaw/PuzzleCutter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "jigsaw/PuzzleGeometry.h"
#include "jigsaw/PuzzleLevelConfig.h"
#include "platform/engine/Texture.h"
#include "progress/DataConfig.h"

namespace {

constexpr int N = puzzle::kBoardSize;
using Grid = std::vector<std::vector<int>>;

// Random numbers from the seed in a form that is the same with every standard library.
struct Draw {
    std::mt19937_64 gen;
    explicit Draw(uint64_t seed) : gen(seed) {}
    // Takes the remainder directly because the standard fixes this engine's output but not that of
    // its distributions. For n = 0 it returns 0 and uses up no number.
    size_t Below(size_t n) { return n ? static_cast<size_t>(gen() % n) : 0; }
};

// Only cells sharing a side count, so picture cells that touch just at a corner fall into
// different parts.
std::vector<Location> Neighbours(Location l) {
    std::vector<Location> out;
    const Location steps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (Location s : steps) {
        Location n(l.rowIndex + s.rowIndex, l.cloumnIndex + s.cloumnIndex);
        if (n.rowIndex >= 0 && n.cloumnIndex >= 0 && n.rowIndex < N && n.cloumnIndex < N) out.push_back(n);
    }
    return out;
}

// Connected groups of picture cells, each sorted, in the order of their first cell.
std::vector<std::vector<Location>> Parts(const DataPuzzleLevel::Grid& board) {
    Grid seen(N, std::vector<int>(N, 0));
    std::vector<std::vector<Location>> parts;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            if (board[r][c] != 0 || seen[r][c]) continue;
            std::vector<Location> part, stack = {Location(r, c)};
            seen[r][c] = 1;
            while (!stack.empty()) {
                Location l = stack.back();
                stack.pop_back();
                part.push_back(l);
                for (Location n : Neighbours(l))
                    if (board[n.rowIndex][n.cloumnIndex] == 0 && !seen[n.rowIndex][n.cloumnIndex]) {
                        // Marked when pushed, not when popped, so a cell reachable from two sides
                        // enters the stack once.
                        seen[n.rowIndex][n.cloumnIndex] = 1;
                        stack.push_back(n);
                    }
            }
            std::sort(part.begin(), part.end());
            parts.push_back(std::move(part));
        }
    return parts;
}

// Splits one connected part into k connected regions: spread seeds (each the cell farthest from
// the seeds so far, ties drawn), then the smallest region that can grow takes a drawn neighbour.
std::vector<std::vector<Location>> Split(const std::vector<Location>& part, int k, Draw& draw) {
    Grid inPart(N, std::vector<int>(N, 0)), owner(N, std::vector<int>(N, -1));
    for (Location l : part) inPart[l.rowIndex][l.cloumnIndex] = 1;
    std::vector<std::vector<Location>> regions;
    auto claim = [&](Location l, int region) {
        owner[l.rowIndex][l.cloumnIndex] = region;
        regions[static_cast<size_t>(region)].push_back(l);
    };
    regions.emplace_back();
    // Needs a part with at least one cell. Until all k seeds are placed, each region holds just
    // its seed, which is why front() below is the seed.
    claim(part[draw.Below(part.size())], 0);
    while (static_cast<int>(regions.size()) < k) {
        // Distance of every part cell from the nearest seed.
        Grid dist(N, std::vector<int>(N, -1));
        std::vector<Location> queue;
        for (const auto& reg : regions) {
            dist[reg.front().rowIndex][reg.front().cloumnIndex] = 0;
            queue.push_back(reg.front());
        }
        for (size_t i = 0; i < queue.size(); ++i)
            for (Location n : Neighbours(queue[i]))
                if (inPart[n.rowIndex][n.cloumnIndex] && dist[n.rowIndex][n.cloumnIndex] < 0) {
                    dist[n.rowIndex][n.cloumnIndex] = dist[queue[i].rowIndex][queue[i].cloumnIndex] + 1;
                    queue.push_back(n);
                }
        int best = -1;
        std::vector<Location> far;
        for (Location l : part) {
            const int d = dist[l.rowIndex][l.cloumnIndex];
            // Seeds have distance 0 and free cells at least 1, so while a free cell is left no
            // seed is drawn twice.
            if (d > best) best = d, far.clear();
            if (d == best) far.push_back(l);
        }
        regions.emplace_back();
        claim(far[draw.Below(far.size())], static_cast<int>(regions.size()) - 1);
    }
    // Needs k no larger than the part, or this unsigned difference wraps round; Cut keeps each
    // share within its part's size.
    size_t left = part.size() - regions.size();
    while (left > 0) {
        // Regions that still have a free neighbour, smallest first.
        size_t smallest = SIZE_MAX;
        std::vector<int> candidates;
        for (size_t i = 0; i < regions.size(); ++i) {
            bool canGrow = false;
            for (Location l : regions[i])
                for (Location n : Neighbours(l))
                    canGrow |= inPart[n.rowIndex][n.cloumnIndex] && owner[n.rowIndex][n.cloumnIndex] < 0;
            if (!canGrow) continue;
            if (regions[i].size() < smallest) smallest = regions[i].size(), candidates.clear();
            if (regions[i].size() == smallest) candidates.push_back(static_cast<int>(i));
        }
        // There is always a candidate here: the part is connected, so while a free cell is left,
        // one of them borders a region.
        const int grow = candidates[draw.Below(candidates.size())];
        // A free cell that touches the region on two sides is listed once, so it gets no extra
        // chance in the draw.
        std::vector<Location> frontier;
        for (Location l : regions[static_cast<size_t>(grow)])
            for (Location n : Neighbours(l))
                if (inPart[n.rowIndex][n.cloumnIndex] && owner[n.rowIndex][n.cloumnIndex] < 0 &&
                    std::find(frontier.begin(), frontier.end(), n) == frontier.end())
                    frontier.push_back(n);
        std::sort(frontier.begin(), frontier.end());
        claim(frontier[draw.Below(frontier.size())], grow);
        --left;
    }
    for (auto& reg : regions) std::sort(reg.begin(), reg.end());
    return regions;
}

}  // namespace

// Starts with walls (1) and clears a cell to 0 when enough of its 16 by 16 sample points are
// opaque. Without a placement the board stays all walls, which Cut reports as a picture that
// covers no cell.
DataPuzzleLevel::Grid PuzzleCutter::BoardOf(const engine::Texture& finished, const DataPuzzleLevel& level, double coverage) {
    DataPuzzleLevel::Grid board(N, std::vector<int32_t>(N, 1));
    auto placement = puzzle::Place(level, finished.width(), finished.height());
    if (!placement) return board;
    const auto& px = finished.rgba();
    const int w = finished.width(), h = finished.height();
    constexpr int kSamples = 16;
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            int opaque = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double bx = (c + (sx + 0.5) / kSamples) * puzzle::kCell, by = (r + (sy + 0.5) / kSamples) * puzzle::kCell;
                    const int tx = static_cast<int>(std::floor((bx - placement->left) * w / placement->width));
                    const int ty = static_cast<int>(std::floor((by - placement->top) * h / placement->height));
                    if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                    opaque += px[(static_cast<size_t>(ty) * w + tx) * 4 + 3] >= 128;
                }
            // Samples off the picture still count in the 256, as not opaque. With coverage 0.3 the
            // limit is 76.8, so a cell needs 77 opaque samples.
            if (opaque >= coverage * kSamples * kSamples) board[r][c] = 0;
        }
    return board;
}

std::optional<DataPuzzleLevel> PuzzleCutter::Cut(const engine::Texture& finished, const PuzzleCutOptions& options, std::string& error) {
    DataPuzzleLevel level = DataPuzzleLevel::New(N);
    level.LevelId = options.fileId;
    std::string mask = DataConfig::Img_MaskName;
    mask.replace(mask.find("{0}"), 3, std::to_string(options.fileId));
    level.MaskPath = mask;
    // Has to come before BoardOf, which places the picture by this box; a box of size 0 would give
    // no placement.
    level.MaskSizeX = level.MaskSizeY = N * puzzle::kCell;
    level.BoardXLength = level.BoardYLength = N;
    level.BoardInfo = BoardOf(finished, level, options.coverage);

    const auto parts = Parts(level.BoardInfo);
    size_t cells = 0;
    for (const auto& p : parts) cells += p.size();
    if (cells == 0) {
        error = "the picture covers no cell";
        return std::nullopt;
    }
    const int wanted = options.pieces > 0 ? options.pieces : static_cast<int>(std::lround(cells / 5.0));
    const int pieces = std::clamp(wanted, static_cast<int>(parts.size()), std::min<int>(puzzle::kMaxPieces, static_cast<int>(cells)));
    if (static_cast<int>(parts.size()) > pieces) {
        error = "the picture falls into " + std::to_string(parts.size()) + " parts, more than " + std::to_string(pieces) + " pieces";
        return std::nullopt;
    }
    // Pieces per part by size: one each, the rest to the part with the most cells per piece.
    std::vector<int> share(parts.size(), 1);
    // Each extra piece goes where the cells per piece would stay highest after adding it. Parts of
    // 20 and 12 cells with 5 pieces: 10 beats 6, then 6.67 beats 6, then 6 beats 5, giving 3 and 2
    // pieces.
    for (int extra = pieces - static_cast<int>(parts.size()); extra > 0; --extra) {
        size_t best = 0;
        for (size_t i = 1; i < parts.size(); ++i)
            if (static_cast<double>(parts[i].size()) / (share[i] + 1) > static_cast<double>(parts[best].size()) / (share[best] + 1))
                best = i;
        // A full part scores below 1 and a part with room at least 1, so a full best part means
        // that no part has room.
        if (share[best] >= static_cast<int>(parts[best].size())) break;
        ++share[best];
    }
    Draw draw(options.seed);
    std::map<int, std::vector<Location>> marked;
    int id = 0;
    for (size_t i = 0; i < parts.size(); ++i)
        for (auto& region : Split(parts[i], share[i], draw)) marked[id++] = std::move(region);
    PuzzleLevelConfig::RecordPiecesInfo(level, marked, draw.gen);
    return level;
}
