#include "jigsaw/PuzzleValidator.h"

#include <algorithm>
#include <set>

#include "jigsaw/PuzzleGeometry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"

const char* PuzzleRuleName(PuzzleRule rule) {
    switch (rule) {
        case PuzzleRule::Readable: return "readable";
        case PuzzleRule::LevelId: return "level id";
        case PuzzleRule::Board: return "board";
        case PuzzleRule::Picture: return "picture";
        case PuzzleRule::PieceCount: return "piece count";
        case PuzzleRule::PieceIds: return "piece ids";
        case PuzzleRule::PieceShape: return "piece shape";
        case PuzzleRule::PieceOnWall: return "piece on wall";
        case PuzzleRule::Coverage: return "coverage";
        case PuzzleRule::Corners: return "corners";
        case PuzzleRule::Connected: return "connected";
        case PuzzleRule::Visible: return "visible";
    }
    return "?";
}

bool PuzzleCheck::Ok() const {
    return std::none_of(issues.begin(), issues.end(), [](const PuzzleIssue& i) { return !i.warning; });
}

bool PuzzleCheck::Has(PuzzleRule rule) const {
    return std::any_of(issues.begin(), issues.end(), [rule](const PuzzleIssue& i) { return i.rule == rule; });
}

void PuzzleCheck::Log(std::string_view file) const {
    for (const PuzzleIssue& i : issues) {
        const std::string line = "Puzzle " + std::string(file) + " [" + PuzzleRuleName(i.rule) + "]: " + i.text;
        if (i.warning)
            engine::Log::Warning(line);
        else
            engine::Log::Error(line);
    }
}

namespace {

using Shape = std::vector<std::vector<int32_t>>;

std::string PieceName(const DataPuzzlePiece& p, size_t index) {
    return "piece " + std::to_string(p.id) + " (entry " + std::to_string(index) + ")";
}

std::string Cell(Location l) { return "(" + std::to_string(l.rowIndex) + ", " + std::to_string(l.cloumnIndex) + ")"; }

// Why a shape is not a tight rectangle of 0 and 1; empty when it is one.
std::string ShapeFault(const Shape& s) {
    if (s.empty() || s[0].empty()) return "the shape is empty";
    const size_t cols = s[0].size();
    bool top = false, bottom = false, left = false, right = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i].size() != cols) return "row " + std::to_string(i) + " has " + std::to_string(s[i].size()) +
                                        " cells, row 0 has " + std::to_string(cols);
        for (size_t j = 0; j < cols; ++j) {
            if (s[i][j] != 0 && s[i][j] != 1) return "a cell holds " + std::to_string(s[i][j]);
            if (s[i][j] != 1) continue;
            top |= i == 0;
            bottom |= i + 1 == s.size();
            left |= j == 0;
            right |= j + 1 == cols;
        }
    }
    if (!top || !bottom || !left || !right) return "the shape has an empty edge row or column";
    return {};
}

bool Connected(const Shape& s) {
    std::vector<std::pair<size_t, size_t>> stack;
    std::set<std::pair<size_t, size_t>> seen;
    size_t total = 0;
    for (size_t i = 0; i < s.size(); ++i)
        for (size_t j = 0; j < s[i].size(); ++j)
            if (s[i][j] == 1) {
                ++total;
                if (stack.empty() && seen.empty()) {
                    stack.emplace_back(i, j);
                    seen.insert({i, j});
                }
            }
    while (!stack.empty()) {
        auto [i, j] = stack.back();
        stack.pop_back();
        const std::pair<long, long> steps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (auto [di, dj] : steps) {
            const long ni = static_cast<long>(i) + di, nj = static_cast<long>(j) + dj;
            if (ni < 0 || nj < 0 || ni >= static_cast<long>(s.size()) || nj >= static_cast<long>(s[ni].size())) continue;
            if (s[ni][nj] != 1 || !seen.insert({ni, nj}).second) continue;
            stack.emplace_back(ni, nj);
        }
    }
    return seen.size() == total;
}

// Share of a piece's area at its target where the finished picture is opaque.
double OpaqueShare(const engine::Texture& tex, const puzzle::Placement& p, const std::vector<Location>& cells) {
    const auto& px = tex.rgba();
    const int w = tex.width(), h = tex.height();
    constexpr int kSamples = 12;  // per cell side
    size_t opaque = 0, total = 0;
    for (const Location& c : cells)
        for (int sy = 0; sy < kSamples; ++sy)
            for (int sx = 0; sx < kSamples; ++sx) {
                ++total;
                const double bx = (c.cloumnIndex + (sx + 0.5) / kSamples) * puzzle::kCell;
                const double by = (c.rowIndex + (sy + 0.5) / kSamples) * puzzle::kCell;
                const int tx = static_cast<int>(std::floor((bx - p.left) * w / p.width));
                const int ty = static_cast<int>(std::floor((by - p.top) * h / p.height));
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                opaque += px[(static_cast<size_t>(ty) * w + tx) * 4 + 3] >= 128;
            }
    return total ? static_cast<double>(opaque) / total : 0;
}

}  // namespace

PuzzleCheck ValidatePuzzle(const DataPuzzleLevel& level, int fileId, const PuzzlePictures& pictures) {
    PuzzleCheck check;
    auto error = [&](PuzzleRule r, std::string text) { check.issues.push_back({r, false, std::move(text)}); };
    auto warn = [&](PuzzleRule r, std::string text) { check.issues.push_back({r, true, std::move(text)}); };
    const int n = puzzle::kBoardSize;

    if (level.LevelId != fileId)
        error(PuzzleRule::LevelId, "LevelId " + std::to_string(level.LevelId) + " in file " + std::to_string(fileId));

    // Board.
    bool boardOk = level.BoardXLength == n && level.BoardYLength == n && level.BoardInfo.size() == static_cast<size_t>(n);
    size_t pictureCells = 0;
    if (boardOk)
        for (const auto& row : level.BoardInfo) {
            if (row.size() != static_cast<size_t>(n)) boardOk = false;
            for (int32_t v : row) {
                if (v != 0 && v != 1) boardOk = false;
                pictureCells += v == 0;
            }
        }
    if (!boardOk)
        error(PuzzleRule::Board, "the board is not " + std::to_string(n) + " by " + std::to_string(n) + " of 0 and 1 (lengths " +
                                     std::to_string(level.BoardXLength) + ", " + std::to_string(level.BoardYLength) + ")");
    else if (pictureCells == 0)
        error(PuzzleRule::Board, "the board has no picture cell");

    // Picture.
    std::optional<puzzle::Placement> placement;
    if (level.MaskPath.empty())
        error(PuzzleRule::Picture, "no picture named");
    else if (!pictures.shown)
        error(PuzzleRule::Picture, "the picture " + level.MaskPath + " does not exist");
    else if (!pictures.finished)
        error(PuzzleRule::Picture, "the finished picture of " + level.MaskPath + " does not exist");
    else if (pictures.shown->width() != pictures.finished->width() || pictures.shown->height() != pictures.finished->height())
        error(PuzzleRule::Picture, "the picture and its finished picture differ in size");
    else if (!(level.MaskSizeX > 0) || !(level.MaskSizeY > 0))
        error(PuzzleRule::Picture, "the picture box is not above 0");
    else if (!(placement = puzzle::Place(level, pictures.shown->width(), pictures.shown->height())))
        error(PuzzleRule::Picture, "the picture has no size");
    else if (!placement->CornersFound())
        error(PuzzleRule::Corners, "the picture's corners do not lie on board cells");

    // Pieces.
    const auto& pieces = level.PiecesInfo;
    if (pieces.empty() || pieces.size() > static_cast<size_t>(puzzle::kMaxPieces))
        error(PuzzleRule::PieceCount, std::to_string(pieces.size()) + " pieces; 1 to " + std::to_string(puzzle::kMaxPieces) + " fit the shelf");
    std::set<int32_t> ids;
    for (const auto& p : pieces)
        if (!ids.insert(p.id).second) error(PuzzleRule::PieceIds, "piece id " + std::to_string(p.id) + " is used twice");

    std::vector<std::vector<int>> owner(static_cast<size_t>(n), std::vector<int>(static_cast<size_t>(n), -1));
    bool allPlaced = boardOk;
    for (size_t k = 0; k < pieces.size(); ++k) {
        const DataPuzzlePiece& p = pieces[k];
        if (std::string why = ShapeFault(p.pieceShape); !why.empty()) {
            error(PuzzleRule::PieceShape, PieceName(p, k) + ": " + why);
            allPlaced = false;
            continue;
        }
        if (!Connected(p.pieceShape)) warn(PuzzleRule::Connected, PieceName(p, k) + " is in more than one part");
        const auto cells = puzzle::CellsAt(p.pieceShape, p.targetMatchLoc);
        for (const Location& c : cells) {
            if (c.rowIndex < 0 || c.cloumnIndex < 0 || c.rowIndex >= n || c.cloumnIndex >= n) {
                error(PuzzleRule::PieceOnWall, PieceName(p, k) + " leaves the board at " + Cell(c));
                allPlaced = false;
                break;
            }
            if (!boardOk) continue;
            if (level.BoardInfo[c.rowIndex][c.cloumnIndex] != 0) {
                error(PuzzleRule::PieceOnWall, PieceName(p, k) + " covers the wall " + Cell(c));
                allPlaced = false;
                break;
            }
            int& who = owner[c.rowIndex][c.cloumnIndex];
            if (who >= 0) {
                error(PuzzleRule::Coverage, PieceName(p, k) + " overlaps piece " + std::to_string(pieces[who].id) + " at " + Cell(c));
                allPlaced = false;
            } else {
                who = static_cast<int>(k);
            }
        }
        if (placement && pictures.finished && OpaqueShare(*pictures.finished, *placement, cells) < 0.05)
            warn(PuzzleRule::Visible, PieceName(p, k) + " shows almost none of the picture");
    }
    if (allPlaced)
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (level.BoardInfo[r][c] == 0 && owner[r][c] < 0) {
                    error(PuzzleRule::Coverage, "no piece belongs on the picture cell " + Cell(Location(r, c)));
                    r = n;
                    break;
                }
    return check;
}
