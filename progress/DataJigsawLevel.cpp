/*
 * Looks up finish dates by level number and puzzle rows by position in the level table. Both row
 * getters go through Row, which checks the range and logs a miss, and they turn its null into -1
 * or 0.
 */
#include "progress/DataJigsawLevel.h"

#include <string>

#include "platform/engine/Log.h"

DataJigsawLevel DataJigsawLevel::Default() {
    DataJigsawLevel level;
    level.currentLevel = 1;
    return level;
}

DateTime DataJigsawLevel::GetLevelFinishDate(int level) const {
    if (const DateTime* date = levelFinishedDate.Find(level)) return *date;
    engine::Log::Error("GetLevelFinishDate error");
    return DateTime();
}

bool DataJigsawLevel::AddLevelFinishDate(int level, const DateTime& date) {
    return levelFinishedDate.Add(level, date);
}

const DataJigaswLevelIDIndex* DataJigsawLevel::Row(int level, const char* caller) const {
    if (level < 1 || static_cast<size_t>(level) > LevelFileIdIndexList.size()) {
        engine::Log::Error(std::string(caller) + ": jigsaw level " + std::to_string(level) +
                           " is not in the level table (" + std::to_string(LevelFileIdIndexList.size()) + " rows)");
        return nullptr;
    }
    // The position counts, not the row's levelId: level 3 reads index 2, so rows must be in level
    // order.
    return &LevelFileIdIndexList[static_cast<size_t>(level) - 1];
}

int DataJigsawLevel::GetLevelFileId(int level) const {
    const auto* row = Row(level, "GetLevelFileId");
    return row ? row->fileId : -1;
}

int DataJigsawLevel::GetLevelUnLockScore(int level) const {
    const auto* row = Row(level, "GetLevelUnLockScore");
    return row ? row->unLockScore : 0;
}

bool DataJigsawLevel::UpdateLevelIdIndex(const std::optional<std::vector<DataJigaswLevelIDIndex>>& table) {
    if (!table || table->empty()) return false;
    // The row count alone decides: 20 stored rows stay when another 20 arrive, and give way to 25.
    if (!LevelFileIdIndexList.empty() && LevelFileIdIndexList.size() == table->size()) return false;
    LevelFileIdIndexList = *table;
    return true;
}
