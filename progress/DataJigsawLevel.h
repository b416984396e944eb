#pragma once
// The player's jigsaw progress: the highest level reached, the unlock-score account, the level
// table as last read, and the date each level was first solved.
#include <optional>
#include <vector>

#include "progress/DataJigaswLevelIDIndex.h"
#include "services/DateTime.h"
#include "services/OrderedMap.h"

struct DataJigsawLevel {
    int currentLevel = 0;
    int recordScores = 0;
    std::vector<DataJigaswLevelIDIndex> LevelFileIdIndexList;
    OrderedMap<int, DateTime> levelFinishedDate;  // level -> first solved

    // A new player: level 1, nothing solved, no table yet.
    static DataJigsawLevel Default();

    bool IsLevelFinished(int level) const { return levelFinishedDate.Contains(level); }
    // The zero date, with the error "GetLevelFinishDate error", for a level never solved.
    DateTime GetLevelFinishDate(int level) const;
    // Stores the date only when the level has none yet; true when stored.
    bool AddLevelFinishDate(int level, const DateTime& date);
    // Row `level` (1-based) of the stored table; -1 with an error for a level outside it.
    int GetLevelFileId(int level) const;
    int GetLevelUnLockScore(int level) const;
    void SetCurrentLevel(int level) { currentLevel = level; }
    // Takes over the table when it has rows and the stored copy is empty or of another length;
    // true when the copy was replaced.
    bool UpdateLevelIdIndex(const std::optional<std::vector<DataJigaswLevelIDIndex>>& table);
    int GetTotalScores() const { return recordScores; }
    void AddUpJigsawUnlockScore(int n) { recordScores += n; }
    void UnLockLevel(int level) { recordScores -= GetLevelUnLockScore(level); }

    bool operator==(const DataJigsawLevel&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("currentLevel", self.currentLevel);
        v("recordScores", self.recordScores);
        v("LevelFileIdIndexList", self.LevelFileIdIndexList);
        v("levelFinishedDate", self.levelFinishedDate);
    }

private:
    const DataJigaswLevelIDIndex* Row(int level, const char* caller) const;
};
