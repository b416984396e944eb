#pragma once
// Unix time, local dates and short time texts. All Unix times are 64-bit seconds.
#include <cstdint>
#include <functional>
#include <string>

#include "services/DateTime.h"

class TimerUtils {
public:
    // 1970-01-01 00:00:00 UTC.
    static inline const DateTime unixTimeStampStart{1970, 1, 1};

    // Seconds from the epoch to now (UTC), fraction dropped.
    static std::int64_t GetTimeStamp();
    static std::int64_t GetUnixTime() { return GetTimeStamp(); }
    // The local date and time now.
    static DateTime Now();
    // Replaces the system clock (a function giving Unix seconds); an empty function restores it.
    // Tests and scripted runs pin the date with it.
    static void SetClock(std::function<std::int64_t()> unixNow);

    // The UTC moment as local time.
    static DateTime UnixTimeStampToDateTime(std::int64_t unixTimeStamp);
    // The local date (midnight) of the moment.
    static DateTime UnixTimeStampToShortDateTime(std::int64_t unixTimeStamp);
    // The local time taken as the moment it names (through the device's zone), so that
    // DateTimeToUnixTimeStamp(UnixTimeStampToDateTime(t)) == t.
    static std::int64_t DateTimeToUnixTimeStamp(const DateTime& dt);

    // Whole days between the calendar dates of the two local times (date minus from).
    static int CompareIntervalDays(const DateTime& from, const DateTime& date);
    // Whether the two dates are at least `interval` calendar days apart (date minus from).
    static bool IsDateTimeIntervalDays(const DateTime& from, const DateTime& date, int interval);

    // "HH:mm:ss" when the hours within the day are not 0, else "mm:ss"; whole days are dropped.
    static std::string FormatTime(std::int64_t time);
};
