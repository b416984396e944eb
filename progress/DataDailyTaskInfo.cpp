/*
 * Stamps a new task with its day, and compares that stamp to tell whether it still applies.
 */
#include "progress/DataDailyTaskInfo.h"

DataDailyTaskInfo DataDailyTaskInfo::ForDay(const DateTime& day) {
    DataDailyTaskInfo info;
    info.today = day.Day();
    info.taskDate = day.Date();
    return info;
}

bool DataDailyTaskInfo::IsFor(const DateTime& day) const {
    if (taskDate.IsZero()) return today == day.Day();
    return taskDate.Date() == day.Date();
}
