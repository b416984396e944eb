#pragma once
// The single owner of level loading: where each level set lies, turning a loaded level into
// the record a round starts from, writing clear counts into the board, capturing the board
// and the waiting pieces (the classic saved game), and the daily level of a date.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "levels/DataDailyLevelInfo.h"
#include "levels/DataMapInfo.h"
#include "levels/LevelConfigOperator.h"
#include "services/DateTime.h"

class BlockContainer;
class MainMap;

class LevelManager {
public:
    static constexpr const char* kBlockSpriteName = "block_base_x144";
    static constexpr const char* kPuzzleFolder = "Config/PuzzleLevels";
    // Puzzle ids above this are taken for typing mistakes, not levels.
    static constexpr int kMaxPuzzleId = 10000;

    static LevelManager& Instance();
    // Tests build their own; the game uses Instance().
    LevelManager();
    explicit LevelManager(LevelConfigOperator op);

    LevelConfigOperator configOperator;
    // Daily levels per level set.
    int levelMaxCount = 400;

    // The older saved form (row -> column -> count) into the 9 by 9 board.
    static void DictionaryReader(MainMap& mainMap, const DataMapInfo::NestedMap& dic);
    // A grid of clear counts into the board (any size). On the jigsaw board (inJigsaw) a
    // count of 1 or more is a wall cell and cells are not reset first.
    static void DictionaryReader(MainMap& mainMap, const DataMapInfo::Matrix& mapInfo, bool inJigsaw);

    // The board's clear counts and the pieces of `tray` (a round's pieces not yet placed, in
    // the tray's order, the held piece included; empty for the board alone).
    DataMapInfo SaveMapData(MainMap& mainMap, const std::vector<BlockContainer*>& tray) const;
    // The board and tray as a challenge level (authoring). For the collect mode also every
    // filled "CollectItem" cell, 1-based as a level text writes it.
    DataDailyLevelInfo SaveLevelData(MainMap& mainMap, const std::vector<BlockContainer*>& tray, int modeId) const;
    // Level `levelIndex` of the set of a challenge mode; nullopt ("Wrong modeId input!")
    // for any other mode.
    std::optional<DataDailyLevelInfo> LoadDailyLevelData(int modeId, int levelIndex) const;
    // The daily level number of a date: day of the year plus the player's offset, wrapped
    // into 1 .. levelMaxCount.
    int GetLevelIndex(const DateTime& date) const;
    int GetLevelIndex(const DateTime& date, int levelIndexOffset) const;
    // Authoring: the largest puzzle id among the files "P_level" + id + ".json" of the puzzle
    // folder (-1 when there are none or no folder), and in `lessLevelId` the numbers from 1
    // to it that have no file.
    int GetPuzzleLevelsLastId(std::vector<int>& lessLevelId) const;
};
