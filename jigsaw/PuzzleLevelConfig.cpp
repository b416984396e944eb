/*
 * Reads puzzle records, finds and shrinks their pictures, and fills and saves new records. For
 * play, a level's text is parsed into a record and then checked against its pictures; a failure at
 * either step gives no puzzle. For making puzzles, RecordMapInfo takes the walls from a board and
 * RecordPiecesInfo takes the pieces from marked cells, each replacing just its own part of the
 * record. Save then writes the record under a name built from its LevelId.
 */
#include "jigsaw/PuzzleLevelConfig.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "board/BlockMap.h"
#include "board/MainMap.h"
#include "jigsaw/PuzzleGeometry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Texture.h"
#include "progress/DataConfig.h"
#include "services/RecordJson.h"
#include "ui/UISpritePool.h"

namespace fs = std::filesystem;

namespace {

std::string WithId(std::string pattern, int id) {
    const auto at = pattern.find("{0}");
    if (at != std::string::npos) pattern.replace(at, 3, std::to_string(id));
    return pattern;
}

}  // namespace

std::string PuzzleLevelConfig::ResourcePath(int levelId) { return DataConfig::Res_PuzzleLevelPath + std::to_string(levelId); }

std::string PuzzleLevelConfig::FileName(int levelId) { return "P_level" + std::to_string(levelId) + ".json"; }

std::string PuzzleLevelConfig::FinishedPictureName(int fileId) { return WithId(DataConfig::Img_CoverName, fileId); }

std::optional<DataPuzzleLevel> PuzzleLevelConfig::LoadPuzzleLevelData(int levelId) {
    const std::string path = ResourcePath(levelId);
    auto text = engine::Resources::LoadText(path);
    // A missing or empty text returns without a log line here, while a parse failure logs its
    // reason; LoadChecked adds its own line for both.
    if (!text || text->empty()) return std::nullopt;
    std::string why;
    auto level = record_json::FromText<record_json::Form::A, DataPuzzleLevel>(*text, why);
    if (!level) engine::Log::Error("Puzzle " + path + " [" + PuzzleRuleName(PuzzleRule::Readable) + "]: " + why);
    return level;
}

std::shared_ptr<engine::Texture> PuzzleLevelConfig::DefaultPicture(const std::string& name) {
    // A sprite from the pool wins over the file, so its texture is shared with whoever else uses
    // that sprite.
    if (auto sprite = UISpritePool::Instance().GetSpriteByName(name)) return sprite->texture;
    auto file = engine::Resources::Locate("Texture/" + name);
    if (!file || file->extension() != ".png") return nullptr;
    return engine::Texture::OpenPng(file->string(), name);
}

// Goes straight to the PNG file and does not ask the sprite pool.
std::shared_ptr<engine::Texture> PuzzleLevelConfig::OpenPicture(const std::string& name) {
    auto file = engine::Resources::Locate("Texture/" + name);
    if (!file || file->extension() != ".png") return nullptr;
    return engine::Texture::OpenPng(file->string(), name);
}

std::shared_ptr<engine::Sprite> PuzzleLevelConfig::Thumbnail(const std::string& name, int side) {
    // Keeps each thumbnail for the life of the program, keyed by name and side. Failures are not
    // stored, so a later call tries the file again.
    static std::map<std::string, std::shared_ptr<engine::Sprite>> made;
    const std::string key = name + "@" + std::to_string(side);
    if (auto it = made.find(key); it != made.end()) return it->second;
    auto source = OpenPicture(name);
    if (!source || source->width() <= 0 || source->height() <= 0) return nullptr;
    const int w = source->width(), h = source->height();
    // Rounded up so that the longer side does not exceed `side`, which must be above 0. For 1000
    // by 700 and side 128 the step is 1127 / 128 = 8, giving 125 by 87.
    const int step = std::max(1, (std::max(w, h) + side - 1) / side);
    const int tw = std::max(1, w / step), th = std::max(1, h / step);
    auto thumb = std::make_shared<engine::Texture>("thumb_" + name, tw, th);
    const auto& src = source->rgba();
    auto& dst = thumb->MutableRgba();
    // Averages in premultiplied form, so transparent pixels do not darken the edges.
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = y * step; sy < (y + 1) * step; ++sy)
                for (int sx = x * step; sx < (x + 1) * step; ++sx) {
                    const uint8_t* p = &src[(static_cast<size_t>(sy) * w + sx) * 4];
                    const double pa = p[3] / 255.0;
                    r += p[0] * pa, g += p[1] * pa, b += p[2] * pa, a += pa;
                }
            uint8_t* q = &dst[(static_cast<size_t>(y) * tw + x) * 4];
            // Colour is divided by the summed alpha but alpha by the pixel count. One opaque pixel
            // of red 200 among four, the rest clear, gives red 200 and alpha 64.
            const double n = static_cast<double>(step) * step;
            q[0] = static_cast<uint8_t>(a > 0 ? std::lround(r / a) : 0);
            q[1] = static_cast<uint8_t>(a > 0 ? std::lround(g / a) : 0);
            q[2] = static_cast<uint8_t>(a > 0 ? std::lround(b / a) : 0);
            q[3] = static_cast<uint8_t>(std::lround(a / n * 255));
        }
    auto sprite = engine::Sprite::FromTexture(thumb);
    // Shown at the picture's own size in canvas units, as the full picture would be.
    sprite->pixelsPerUnit = static_cast<float>(tw) / w;
    made[key] = sprite;
    return sprite;
}

PuzzleCheck PuzzleLevelConfig::Check(const DataPuzzleLevel& level, int fileId, const PictureLookup& lookup) {
    // An empty lookup falls back to DefaultPicture. The reference keeps the temporary alive until
    // the method ends.
    const PictureLookup& find = lookup ? lookup : PictureLookup(&DefaultPicture);
    std::shared_ptr<engine::Texture> shown, finished;
    if (!level.MaskPath.empty()) shown = find(level.MaskPath);
    finished = find(FinishedPictureName(fileId));
    // The check reads the finished picture's pixels; a picture that was not in memory before
    // goes back to its file after, or every level visited would keep one decoded.
    const bool wasResident = finished && finished->resident();
    PuzzleCheck check = ValidatePuzzle(level, fileId, {shown.get(), finished.get()});
    // A picture that was already resident keeps its pixels, as other code may be using them.
    if (finished && !wasResident) finished->ReleasePixels();
    return check;
}

std::optional<DataPuzzleLevel> PuzzleLevelConfig::LoadChecked(int levelId, const PictureLookup& lookup) {
    auto level = LoadPuzzleLevelData(levelId);
    if (!level) {
        engine::Log::Error("Puzzle " + ResourcePath(levelId) + ": no puzzle to play");
        return std::nullopt;
    }
    const PuzzleCheck check = Check(*level, levelId, lookup);
    // Runs before the verdict is tested, whether or not the puzzle passes.
    check.Log(ResourcePath(levelId));
    if (!check.Ok()) return std::nullopt;
    return level;
}

void PuzzleLevelConfig::RecordMapInfo(DataPuzzleLevel& level, const MainMap& board) {
    const int n = static_cast<int>(board.mapBlockList.size());
    level.BoardXLength = level.BoardYLength = n;
    // The board is taken as square, sized by its number of rows. Cells start as walls, so those
    // missing from a shorter row stay walls.
    level.BoardInfo.assign(static_cast<size_t>(n), std::vector<int32_t>(static_cast<size_t>(n), 1));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n && c < static_cast<int>(board.mapBlockList[r].size()); ++c)
            level.BoardInfo[r][c] = board.mapBlockList[r][c]->GetBlockState() == BlockState::pieceFilled ? 0 : 1;
}

void PuzzleLevelConfig::RecordPiecesInfo(DataPuzzleLevel& level, const std::map<int, std::vector<Location>>& marked,
                                         std::mt19937_64& random) {
    // Map keys come in ascending order, so the draws start from the same list each time and the
    // result depends only on the generator's state.
    std::vector<int> marks;
    for (const auto& [mark, cells] : marked) marks.push_back(mark);
    level.PiecesInfo.clear();
    while (!marks.empty()) {
        const size_t pick = static_cast<size_t>(random() % marks.size());
        const int mark = marks[pick];
        marks.erase(marks.begin() + static_cast<long>(pick));
        std::vector<Location> cells = marked.at(mark);
        std::sort(cells.begin(), cells.end());
        DataPuzzlePiece piece;
        piece.id = mark;
        // The type is the piece's place in the drawn order, while the id keeps the mark: if mark 2
        // is drawn first, that piece has id 2 and type 0.
        piece.type = static_cast<int32_t>(level.PiecesInfo.size());
        piece.pieceShape = puzzle::GetMatrix(cells);
        // The first sorted cell is the leftmost of the top row, the same cell that
        // FirstColumnOfTopRow finds in the shape, so CellsAt gives back the marked cells.
        if (!cells.empty()) piece.targetMatchLoc = cells.front();
        level.PiecesInfo.push_back(std::move(piece));
    }
}

// Writes a temporary file beside the target and then renames it, so a failed write leaves an
// earlier save untouched. Failures are logged and return false.
bool PuzzleLevelConfig::Save(const DataPuzzleLevel& level, const fs::path& folder) {
    const fs::path file = folder / FileName(level.LevelId);
    const std::string text = record_json::ToText<record_json::Form::A>(level);
    if (text.empty()) {
        engine::Log::Error("Puzzle " + file.string() + ": the record cannot be written as JSON");
        return false;
    }
    std::error_code ec;
    // The result is not tested here: if the folder is missing, opening the file below fails and is
    // reported there.
    fs::create_directories(folder, ec);
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        // Pushes buffered text out before the test; otherwise a full disk might only show when the
        // stream closes, after the check. The block closes the stream before the rename, which
        // Windows needs.
        out.flush();
        if (!out) {
            engine::Log::Error("Puzzle " + file.string() + ": could not write " + temp.string());
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        // The message is built before the removal below, which overwrites ec.
        engine::Log::Error("Puzzle " + file.string() + ": could not replace the file (" + ec.message() + ")");
        fs::remove(temp, ec);
        return false;
    }
    return true;
}
