#pragma once
// A calendar date with a wall-clock time and no zone: what the player's clock shows. Saved
// records hold these (finish dates, the day a best score refers to); TimerUtils turns Unix
// times into them and back through the device's local time zone.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class DateTime {
public:
    // 100-nanosecond ticks in one second (the finest fraction a saved date keeps).
    static constexpr int kTicksPerSecond = 10'000'000;

    // The zero date, 0001-01-01 00:00:00.
    DateTime() = default;
    // Fields must form a valid date and time (see IsValid); out-of-range fields are clamped.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ticks = 0);

    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int ticks = 0);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int Year() const { return year_; }
    int Month() const { return month_; }
    int Day() const { return day_; }
    int Hour() const { return hour_; }
    int Minute() const { return minute_; }
    int Second() const { return second_; }
    int Ticks() const { return ticks_; }

    // Midnight of the same day.
    DateTime Date() const { return DateTime(year_, month_, day_); }
    DateTime AddDays(std::int64_t days) const;
    DateTime AddSeconds(std::int64_t seconds) const;
    // 0 = Sunday … 6 = Saturday.
    int DayOfWeek() const;
    // 1 … 366.
    int DayOfYear() const;
    // Whole days from 1970-01-01 to this date (negative before it).
    std::int64_t DaysFromEpoch() const;
    bool IsZero() const { return *this == DateTime(); }

    // The fields read as a UTC time, and back.
    static DateTime FromUnixAsUtc(std::int64_t unixSeconds);
    std::int64_t ToUnixAsUtc() const;
    // The moment converted to the device's local time, and local time back to the moment.
    static DateTime FromUnixToLocal(std::int64_t unixSeconds);
    std::int64_t LocalToUnix() const;
    // Offset of local time from UTC at this local time, in seconds.
    int LocalUtcOffsetSeconds() const;

    // "yyyy-MM-dd HH:mm:ss".
    std::string ToString() const;
    // "yyyy-MM-dd".
    std::string ToDateString() const;
    // ISO 8601 local time with the local UTC offset: 2024-03-05T14:03:07+01:00; a fraction of a
    // second only when it is not zero (2024-03-05T14:03:07.25+01:00).
    std::string ToIso8601() const;
    // Reads what ToIso8601 writes (also without a fraction, seconds or zone). The date and time
    // are taken as written: a saved day stays that calendar day whatever zone the device is in.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    auto operator<=>(const DateTime&) const = default;

private:
    static DateTime FromDaysAndSeconds(std::int64_t days, std::int64_t secondOfDay, int ticks);

    // Declared from the most to the least significant, so the default ordering is chronological.
    int year_ = 1;
    int month_ = 1;
    int day_ = 1;
    int hour_ = 0;
    int minute_ = 0;
    int second_ = 0;
    int ticks_ = 0;
};
