#pragma once
// Won daily challenges: month (1-12) -> day of the month -> the modes won that day. Each entry
// carries its year, so the same calendar day of different years stays apart.
#include <vector>

#include "progress/DataDailyInfo.h"
#include "services/DateTime.h"
#include "services/OrderedMap.h"

struct DataPlayerDailyInfo {
    // Added to the day of the year when the daily level is chosen.
    int levelIndexOffset = 0;
    OrderedMap<int, OrderedMap<int, std::vector<DataDailyInfo>>> dailyCompletedDic;

    static constexpr int kMaxLevelIndexOffset = 20;

    // A new player: an empty record with a random offset from 0 to 20.
    static DataPlayerDailyInfo Default();

    // Gives entries saved without a year the year of the latest occurrence of their month and
    // day on or before `today`. True when any entry changed.
    bool SettleEntryYears(const DateTime& today);

    // The entry of the mode on that date, or null.
    DataDailyInfo* Find(int year, int month, int day, int modeId);
    const DataDailyInfo* Find(int year, int month, int day, int modeId) const;
    // The number of modes won on that date.
    int CountOn(int year, int month, int day) const;

    bool operator==(const DataPlayerDailyInfo&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("levelIndexOffset", self.levelIndexOffset);
        v("dailyCompletedDic", self.dailyCompletedDic);
    }
};
