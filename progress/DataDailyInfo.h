#pragma once
// One won daily mode of one calendar day.
struct DataDailyInfo {
    int modeId = 0;  // the GameMode value
    int levelIndex = 0;  // the level of the first win of the mode on that day
    int finishTimes = 0;
    bool isGetReward = false;  // nothing sets it now
    // The year of the day. Added later: entries saved without it read 0 until PlayerManager
    // settles them on the latest past occurrence of their date.
    int year = 0;

    bool operator==(const DataDailyInfo&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("modeId", self.modeId);
        v("levelIndex", self.levelIndex);
        v("finishTimes", self.finishTimes);
        v("isGetReward", self.isGetReward);
        v("year", self.year);
    }
};
