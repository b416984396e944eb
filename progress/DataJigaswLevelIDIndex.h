#pragma once
// One row of the jigsaw level table: which puzzle file a level shows and its unlock score.
struct DataJigaswLevelIDIndex {
    int levelId = 0;  // 1, 2, ...
    int fileId = 0;
    int unLockScore = 0;

    bool operator==(const DataJigaswLevelIDIndex&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("levelId", self.levelId);
        v("fileId", self.fileId);
        v("unLockScore", self.unLockScore);
    }
};
