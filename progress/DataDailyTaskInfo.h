#pragma once
// Today's daily task: classic games finished, whether a daily challenge was won, whether the
// tip was shown.
#include <string>
#include <vector>

#include "services/Counter.h"
#include "services/DateTime.h"

struct DataDailyTaskInfo {
    int today = 0;  // day of the month the task belongs to
    int sudokuFinishTimes = 0;
    bool finishDailyTask = false;
    bool hasShown = false;
    // The full date of the task (added later; the zero date in older saves).
    DateTime taskDate;

    // A new day's task.
    static DataDailyTaskInfo ForDay(const DateTime& day);
    // Whether the task belongs to that day: by its full date, or by the day of the month alone
    // for an older save that has no date.
    bool IsFor(const DateTime& day) const;
    // On load: a finish count outside 0 to counter::kMax or a day that is not 0 to 31 takes its default.
    void ResetInsaneFields(std::vector<std::string>& problems) {
        counter::Keep("today", today, 0, problems, 0, 31);
        counter::Keep("sudokuFinishTimes", sudokuFinishTimes, 0, problems);
    }

    bool operator==(const DataDailyTaskInfo&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("today", self.today);
        v("sudokuFinishTimes", self.sudokuFinishTimes);
        v("finishDailyTask", self.finishDailyTask);
        v("hasShown", self.hasShown);
        v("taskDate", self.taskDate);
    }
};
