/*
 * Moves boards between their stored forms and the live board, and works out which level or puzzle
 * number applies. The two readers write stored counts into a MainMap, while SaveMapData reads the
 * board and tray back into a record that SaveLevelData extends for collect levels.
 * LoadDailyLevelData builds the same kind of record from a level text without touching a board, so
 * a caller still has to pass its matrix to a reader. The level folder and the daily level count
 * come from public members, so a change to them on the shared instance is seen by each later call.
 */
#include "levels/LevelManager.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

#include "board/BlockArea.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/MainMap.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "progress/DataConfig.h"
#include "progress/PlayerManager.h"
#include "ui/UISpritePool.h"

namespace fs = std::filesystem;

namespace {

// Both readers come here for a count of 1 or more, except on the jigsaw board, where the block
// state alone is set.
void FillCell(BlockMap& cell, int32_t count) {
    cell.SetImage(UISpritePool::Instance().GetSpriteByName(LevelManager::kBlockSpriteName));
    cell.SetClearCount(count);
}

// "P_level" + digits + ".json" -> the digits as a number.
std::optional<int> PuzzleId(const std::string& fileName) {
    constexpr std::string_view kPrefix = "P_level";
    constexpr std::string_view kSuffix = ".json";
    std::string_view name = fileName;
    // The "<=" demands at least one character between prefix and suffix: "P_level.json" is exactly
    // 12 long and is refused. It also keeps the subtraction in the substr below from wrapping.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return std::nullopt;
    std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    // from_chars would accept a leading minus sign, so "P_level-5.json" has to be turned away
    // here.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int id = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // A number too large for int ends here as out of range. Leading zeros pass, so
    // "P_level007.json" gives 7, the same id as "P_level7.json".
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    return id;
}

}  // namespace

LevelManager& LevelManager::Instance() {
    // Built on the first call and kept until the program ends.
    static LevelManager instance;
    return instance;
}

LevelManager::LevelManager() = default;

LevelManager::LevelManager(LevelConfigOperator op) : configOperator(std::move(op)) {}

// Walks the board and looks each cell up in the record, so entries outside the board are ignored
// and a cell the record lacks still gets reset.
void LevelManager::DictionaryReader(MainMap& mainMap, const DataMapInfo::NestedMap& dic) {
    for (int32_t r = 0; r < static_cast<int32_t>(mainMap.mapBlockList.size()); ++r) {
        const auto* row = dic.Find(r);
        for (int32_t c = 0; c < static_cast<int32_t>(mainMap.mapBlockList[r].size()); ++c) {
            BlockMap* cell = mainMap.mapBlockList[r][c];
            cell->Init();
            // A missing row means no count for its cells. A stored count of 0 or less is treated
            // the same way, and the cell stays as Init left it.
            const int32_t* count = row ? row->Find(c) : nullptr;
            if (count && *count > 0) FillCell(*cell, *count);
        }
    }
}

void LevelManager::DictionaryReader(MainMap& mainMap, const DataMapInfo::Matrix& mapInfo, bool inJigsaw) {
    const size_t side = mainMap.mapBlockList.size();
    // A grid of the wrong size is only logged and then read as far as it overlaps the board.
    // Surplus rows and columns are dropped.
    if (mapInfo.size() != side || std::any_of(mapInfo.begin(), mapInfo.end(), [side](const auto& row) {
            return row.size() != side;
        }))
        engine::Log::Warning("DictionaryReader: a grid of " + std::to_string(mapInfo.size()) +
                             " rows for a board of " + std::to_string(side) + "; cells it does not reach stay empty");
    for (size_t r = 0; r < side; ++r) {
        for (size_t c = 0; c < mainMap.mapBlockList[r].size(); ++c) {
            BlockMap* cell = mainMap.mapBlockList[r][c];
            // Without Init, whatever else a jigsaw cell carries survives, and only its state is
            // overwritten below, to filled or unfilled.
            if (!inJigsaw) cell->Init();
            // The row test must come before the column test, because mapInfo[r] may not exist. A
            // cell outside the grid counts as 0 and becomes unfilled.
            const int32_t count = r < mapInfo.size() && c < mapInfo[r].size() ? mapInfo[r][c] : 0;
            if (count < 1)
                cell->SetBlockState(BlockState::unfilled);
            else if (inJigsaw)
                cell->SetBlockState(BlockState::filled);
            else
                FillCell(*cell, count);
        }
    }
}

// Board first, then tray. For tray pieces containersId and containerLocIds run in parallel, entry
// i of one belonging to entry i of the other, so both must be pushed together. Null entries in the
// tray are skipped.
DataMapInfo LevelManager::SaveMapData(MainMap& mainMap, const std::vector<BlockContainer*>& tray) const {
    DataMapInfo info;
    for (const auto& row : mainMap.mapBlockList) {
        for (const BlockMap* cell : row) {
            // The cell's own location decides where the count is stored, not its place in
            // mapBlockList.
            const Location& loc = cell->location;
            if (cell->clearCount <= 0) continue;
            if (loc.rowIndex < 0 || loc.cloumnIndex < 0 || loc.rowIndex >= DataMapInfo::kBoardSize ||
                loc.cloumnIndex >= DataMapInfo::kBoardSize)
                continue;  // the saved form holds a 9 by 9 board only
            info.mapMatrix[loc.rowIndex][loc.cloumnIndex] = cell->clearCount;
        }
    }
    {
        std::vector<bool> slotTaken(mainMap.spawnLocations.size(), false);
        const BlockContainer* held = nullptr;
        for (const BlockContainer* piece : tray) {
            if (!piece) continue;
            // Only the first piece found in the extra area is taken as held. It is kept back from
            // the parallel lists until the end.
            if (piece->blockArea == BlockArea::extraArea && !held) {
                held = piece;
                continue;
            }
            info.containersId.push_back(piece->id);
            const engine::GameObject* parent = piece->gameObject() ? piece->gameObject()->parent() : nullptr;
            int32_t slot = -1;
            for (size_t i = 0; parent && i < mainMap.spawnLocations.size(); ++i) {
                const engine::GameObject* loc = mainMap.spawnLocations[i].Get();
                // A slot is recognised by the name of the piece's parent object, so the spawn
                // locations need distinct names; of two with the same name the first would be
                // taken.
                if (loc && loc->name == parent->name) {
                    slot = static_cast<int32_t>(i);
                    break;
                }
            }
            // Slots in use are marked for the whole tray before any stray piece gets one. With
            // pieces in slot 0, in none and in slot 1, the stray one gets 2; choosing during this
            // loop would have given it 1, which the third piece holds.
            if (slot >= 0) slotTaken[static_cast<size_t>(slot)] = true;
            info.containerLocIds.push_back(slot);
        }
        // A piece away from its slot (held by the finger when the game was left) goes back to
        // a free slot, so that the saved tray can always be rebuilt.
        for (int32_t& loc : info.containerLocIds) {
            if (loc >= 0) continue;
            auto free = std::find(slotTaken.begin(), slotTaken.end(), false);
            // With no slot free the piece is saved as 0, and the iterator, then at the end, must
            // not be written through.
            loc = free == slotTaken.end() ? 0 : static_cast<int32_t>(free - slotTaken.begin());
            if (free != slotTaken.end()) *free = true;
            engine::Log::Warning("SaveMapData: a tray piece stood in no tray slot; saved in slot " +
                                 std::to_string(loc));
        }
        // The held piece is written last, so a restore that takes the last occurrence of
        // extraContainerId finds this very piece even when the tray holds its twin.
        if (held) {
            // The held piece gets no entry in containerLocIds, so containersId is then one longer
            // than that list.
            info.containersId.push_back(held->id);
            info.extraContainerId = held->id;
        }
    }
    return info;
}

DataDailyLevelInfo LevelManager::SaveLevelData(MainMap& mainMap, const std::vector<BlockContainer*>& tray,
                                               int modeId) const {
    DataDailyLevelInfo level;
    level.mapInfo = SaveMapData(mainMap, tray);
    if (modeId == DataConfig::Id_CollectMode) {
        // Creates the list even when no item is found, so a collect level with no items holds an
        // empty list instead of none.
        level.collectItemLocation.emplace();
        for (const auto& row : mainMap.mapBlockList) {
            for (const BlockMap* cell : row) {
                // An item needs both the filled state and the tag on the cell's object. The cell
                // at row 0, column 8 is written as (1, 9).
                if (cell->GetBlockState() != BlockState::filled) continue;
                if (!cell->gameObject() || cell->gameObject()->tag != BlockMap::kTagCollectItem) continue;
                // Level texts number rows and columns from 1.
                level.collectItemLocation->emplace_back(cell->location.rowIndex + 1, cell->location.cloumnIndex + 1);
            }
        }
    }
    return level;
}

// The mode picks the set, and the loaded level is then cut down to what a round starts from: the
// matrix, the style ids of the pieces and, in collect mode, the item positions. No slots are
// filled in.
std::optional<DataDailyLevelInfo> LevelManager::LoadDailyLevelData(int modeId, int levelIndex) const {
    const char* set = nullptr;
    bool collect = false;
    switch (modeId) {
        case DataConfig::Id_ScoreMode:  // score challenges start from the obstacle boards
        case DataConfig::Id_ObstacleMode:
            set = DataConfig::Res_ObstacleChallengeLevelPath;
            break;
        case DataConfig::Id_ClearMode:
            set = DataConfig::Res_ClearChallengeLevelPath;
            break;
        case DataConfig::Id_CollectMode:
            set = DataConfig::Res_CollectChallengeLevelPath;
            collect = true;
            break;
        default:
            engine::Log::Error("Wrong modeId input!");
            return std::nullopt;
    }
    const DataLevelInfo level = configOperator.LoadLevelText(set, levelIndex);
    // The loop at the end writes through collectItemLocation, so the collect form has to be
    // created before it.
    DataDailyLevelInfo daily = collect ? DataDailyLevelInfo::CreateWithCollectItems() : DataDailyLevelInfo();
    daily.mapInfo.mapMatrix = level.dataMap.mapInfo;
    for (const auto& [key, piece] : level.containerInfos) daily.mapInfo.containersId.push_back(piece.styleId);
    // Positions are copied as they stand, still numbered from 1.
    if (collect)
        for (const auto& [key, loc] : level.dataMap.collectLocInfos) daily.collectItemLocation->push_back(loc);
    return daily;
}

int LevelManager::GetLevelIndex(const DateTime& date) const {
    return GetLevelIndex(date, PlayerManager::Instance().GetLevelIndexOffset());
}

int LevelManager::GetLevelIndex(const DateTime& date, int levelIndexOffset) const {
    const int sum = date.DayOfYear() + levelIndexOffset;
    // The first test also prevents a division by zero below. A negative offset can bring the sum
    // under 1, and level 1 is used then.
    if (levelMaxCount <= 0 || sum < 1) return 1;
    // Past the last level the count starts again at level 1 (401 -> 1, 800 -> 400).
    return sum > levelMaxCount ? (sum - 1) % levelMaxCount + 1 : sum;
}

int LevelManager::GetPuzzleLevelsLastId(std::vector<int>& lessLevelId) const {
    // Cleared before anything can fail, so a result of -1 comes with an empty list.
    lessLevelId.clear();
    const fs::path folder = fs::path(configOperator.levelPath) / kPuzzleFolder;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        engine::Log::Error("Worng Path given");
        return -1;
    }
    // Being sorted and free of duplicates, the set gives the largest id at its end and counts two
    // spellings of one number once.
    std::set<int> ids;
    // The error_code forms keep a file system error from throwing. An error during the walk ends
    // it, and the ids gathered so far are used.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        auto id = PuzzleId(name);
        if (!id) continue;
        // The upper limit also bounds the gap list: a single file numbered 2000000000 would
        // otherwise add nearly that many missing ids.
        if (*id < 1 || *id > kMaxPuzzleId) {
            engine::Log::Warning("Puzzle file " + name + " has no id from 1 to " + std::to_string(kMaxPuzzleId) +
                                 "; skipped");
            continue;
        }
        ids.insert(*id);
    }
    if (ids.empty()) return -1;
    const int last = *ids.rbegin();
    // With files 1, 2 and 5, last is 5 and the list receives 3 and 4.
    for (int i = 1; i < last; ++i)
        if (!ids.count(i)) lessLevelId.push_back(i);
    return last;
}
