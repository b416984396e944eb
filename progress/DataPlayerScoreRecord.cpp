/*
 * Moves the period bests to a new date and raises them with new scores. RaiseBests does not look
 * at the date, so RefreshRecord has to run first.
 */
#include "progress/DataPlayerScoreRecord.h"

#include <algorithm>

DataPlayerScoreRecord DataPlayerScoreRecord::Default(const DateTime& today) {
    DataPlayerScoreRecord record;
    record.logicDate = today.Date();
    return record;
}

// DayOfWeek counts from Sunday as 0, so a Wednesday goes back 3 days.
DateTime DataPlayerScoreRecord::WeekStart(const DateTime& day) { return day.Date().AddDays(-day.DayOfWeek()); }

bool DataPlayerScoreRecord::RefreshRecord(const DateTime& date) {
    const DateTime day = date.Date();
    const DateTime stored = logicDate.Date();
    if (day == stored) {
        if (logicDate == day) return false;
        logicDate = day;  // a stored time of day is dropped; the bests stay
        return true;
    }
    bestScoreToday = 0;
    // Week starts are compared because a week can span two years: from 31 December 2024 to 1
    // January 2025 the week's best stays while the month's and year's are cleared.
    if (WeekStart(day) != WeekStart(stored)) bestScoreThisWeek = 0;
    if (day.Year() != stored.Year() || day.Month() != stored.Month()) bestScoreThisMonth = 0;
    if (day.Year() != stored.Year()) bestScoreThisYear = 0;
    logicDate = day;
    return true;
}

void DataPlayerScoreRecord::RaiseBests(int score) {
    bestScoreToday = std::max(bestScoreToday, score);
    bestScoreThisWeek = std::max(bestScoreThisWeek, score);
    bestScoreThisMonth = std::max(bestScoreThisMonth, score);
    bestScoreThisYear = std::max(bestScoreThisYear, score);
}
