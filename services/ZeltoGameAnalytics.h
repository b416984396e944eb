#pragma once
// Level keys of progression reports: "L00007" for level 7, group numbers of 500 levels
// (1-500 -> 1, 501-999 -> 2, 1000-1499 -> 3: the first group is one longer, as the keys
// already in the reports have it).
#include <cstdio>
#include <string>

class ZeltoGameAnalytics {
public:
    static int LevelGroup(int levelId) { return levelId <= 500 ? 1 : levelId / 500 + 1; }

    // format holds one printf conversion for the number ("L%05d").
    static std::string LevelIndexKey(int levelId, const char* format) { return Format(format, levelId); }
    static std::string LevelIndexKey(int levelId) { return LevelIndexKey(levelId, "L%05d"); }
    static std::string LevelGroupKey(int levelId, const char* format) { return Format(format, LevelGroup(levelId)); }
    static std::string MainLevelGroupKey(int levelId) { return LevelGroupKey(levelId, "MainLevel_%02d"); }
    static std::string DailyLevelGroupKey(int levelId) { return LevelGroupKey(levelId, "DailyLevel_%02d"); }

private:
    static std::string Format(const char* format, int n) {
        char buf[64];
        std::snprintf(buf, sizeof buf, format, n);
        return buf;
    }
};
