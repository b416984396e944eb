#pragma once
// Best classic scores of the day, week, month and year that `logicDate` falls in.
#include <string>
#include <vector>

#include "services/Counter.h"
#include "services/DateTime.h"

struct DataPlayerScoreRecord {
    int bestScoreToday = 0;
    int bestScoreThisWeek = 0;
    int bestScoreThisMonth = 0;
    int bestScoreThisYear = 0;
    DateTime logicDate;  // midnight of the day the bests refer to

    // A new player's record for that day.
    static DataPlayerScoreRecord Default(const DateTime& today);

    // Moves the record to another day, clearing each best whose period does not contain the
    // new day: the day; the week (weeks start on Sunday); the (year, month); the year. True
    // when anything changed.
    bool RefreshRecord(const DateTime& date);
    // Raises each best to `score` when it is lower.
    void RaiseBests(int score);
    // On load: a best outside 0 to counter::kMax takes its default.
    void ResetInsaneFields(std::vector<std::string>& problems) {
        counter::Keep("bestScoreToday", bestScoreToday, 0, problems);
        counter::Keep("bestScoreThisWeek", bestScoreThisWeek, 0, problems);
        counter::Keep("bestScoreThisMonth", bestScoreThisMonth, 0, problems);
        counter::Keep("bestScoreThisYear", bestScoreThisYear, 0, problems);
    }

    // Sunday of the week that holds the day.
    static DateTime WeekStart(const DateTime& day);

    bool operator==(const DataPlayerScoreRecord&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("bestScoreToday", self.bestScoreToday);
        v("bestScoreThisWeek", self.bestScoreThisWeek);
        v("bestScoreThisMonth", self.bestScoreThisMonth);
        v("bestScoreThisYear", self.bestScoreThisYear);
        v("logicDate", self.logicDate);
    }
};
