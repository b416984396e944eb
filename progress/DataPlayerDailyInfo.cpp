/*
 * Finds and counts won daily challenges in the nested month and day maps, and dates entries that
 * carry no year. Lookups match the year exactly, so SettleEntryYears has to run before them, as
 * PlayerManager::Init does right after loading.
 */
#include "progress/DataPlayerDailyInfo.h"

#include <utility>

#include "services/Utils.h"

DataPlayerDailyInfo DataPlayerDailyInfo::Default() {
    DataPlayerDailyInfo info;
    info.levelIndexOffset = Utils::GetRandomInt(kMaxLevelIndexOffset + 1);
    return info;
}

namespace {

// The latest year, not after `today`, in which the month and day fall on or before today.
int LatestPastYear(int month, int day, const DateTime& today) {
    // With today 10 March 2023, 5 March gives 2023 and 15 March gives 2022, while 29 February
    // steps back from 2023 to 2020. The bounded loop also ends for an impossible date such as 31
    // April.
    int year = today.Year();
    if (month > today.Month() || (month == today.Month() && day > today.Day())) --year;
    // 29 February: back to the last leap year (at most 8 years, across a skipped century leap).
    for (int i = 0; i < 8 && !DateTime::IsValid(year, month, day); ++i) --year;
    return year;
}

}  // namespace

bool DataPlayerDailyInfo::SettleEntryYears(const DateTime& today) {
    bool changed = false;
    for (auto& [month, days] : dailyCompletedDic) {
        for (auto& [day, entries] : days) {
            for (auto& entry : entries) {
                // Year 0 marks an entry without a year; dated entries are left alone, so a second
                // run changes nothing.
                if (entry.year != 0) continue;
                entry.year = LatestPastYear(month, day, today);
                changed = true;
            }
        }
    }
    return changed;
}

DataDailyInfo* DataPlayerDailyInfo::Find(int year, int month, int day, int modeId) {
    // as_const selects the const overload; without it this method would call itself forever.
    return const_cast<DataDailyInfo*>(std::as_const(*this).Find(year, month, day, modeId));
}

const DataDailyInfo* DataPlayerDailyInfo::Find(int year, int month, int day, int modeId) const {
    const auto* days = dailyCompletedDic.Find(month);
    if (!days) return nullptr;
    const auto* entries = days->Find(day);
    if (!entries) return nullptr;
    for (const auto& e : *entries)
        if (e.modeId == modeId && e.year == year) return &e;
    return nullptr;
}

int DataPlayerDailyInfo::CountOn(int year, int month, int day) const {
    const auto* days = dailyCompletedDic.Find(month);
    if (!days) return 0;
    const auto* entries = days->Find(day);
    if (!entries) return 0;
    int count = 0;
    for (const auto& e : *entries)
        if (e.year == year) ++count;
    return count;
}
