/*
 * Does calendar arithmetic by turning a date into a day number counted from 1970-01-01 and back,
 * so adding days or seconds, weekdays and UTC conversion are plain integer sums. Results of that
 * arithmetic pass through FromDaysAndSeconds, which carries surplus seconds into days. Only the
 * local-time conversions ask the C library for the zone rules. Text is written from the fields and
 * parsed strictly, with validation before a value is built, because the constructor clamps instead
 * of failing.
 */
#include "services/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil-date algorithm).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years, which keeps yoe
    // within 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day within the March-based year: 1 March gives 0, 1 January gives 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 is the day number of 1970-01-01 counted from
    // 0000-03-01, so that date comes out as 0.
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil: splits the day number into era, year of era and March-based day, then
// moves January and February back into the following calendar year.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days passed so far before dividing by 365; without this the last days of
    // an era would land in a later year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// C++ division rounds toward zero; this rounds down for a negative result, so FloorDiv(-1, 86400)
// is -1 and not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads exactly count digits. On failure pos and out keep their old values.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& out) {
    if (pos + count > text.size()) return false;
    int v = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += count;
    out = v;
    return true;
}

}  // namespace

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second, int ticks) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && ticks >= 0 &&
           ticks < kTicksPerSecond;
}

// The day is clamped against the already clamped year_ and month_, which works because they are
// declared before day_: 2023-02-31 becomes 2023-02-28.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int ticks)
    : year_(std::clamp(year, 1, 9999)),
      month_(std::clamp(month, 1, 12)),
      day_(std::clamp(day, 1, DaysInMonth(year_, month_))),
      hour_(std::clamp(hour, 0, 23)),
      minute_(std::clamp(minute, 0, 59)),
      second_(std::clamp(second, 0, 59)),
      ticks_(std::clamp(ticks, 0, kTicksPerSecond - 1)) {}

// secondOfDay may be negative or exceed a day: -1 moves to the day before at 86399, which is
// 23:59:59. A year outside 1..9999 is clamped by the constructor while month and day stay.
DateTime DateTime::FromDaysAndSeconds(std::int64_t days, std::int64_t secondOfDay, int ticks) {
    // The carry must be added before the next line reduces secondOfDay, since both work from the
    // original value.
    days += FloorDiv(secondOfDay, 86400);
    secondOfDay -= FloorDiv(secondOfDay, 86400) * 86400;
    int y, m, d;
    CivilFromDays(days, y, m, d);
    return DateTime(y, m, d, static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                    static_cast<int>(secondOfDay % 60), ticks);
}

std::int64_t DateTime::DaysFromEpoch() const { return DaysFromCivil(year_, month_, day_); }

DateTime DateTime::AddDays(std::int64_t days) const {
    return FromDaysAndSeconds(DaysFromEpoch() + days, hour_ * 3600 + minute_ * 60 + second_, ticks_);
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    return FromDaysAndSeconds(DaysFromEpoch(), hour_ * 3600 + minute_ * 60 + second_ + seconds, ticks_);
}

// Adding 7 keeps the remainder positive for dates before 1970: day -1 gives (-1 + 7 + 4) % 7 = 3,
// a Wednesday.
int DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((DaysFromEpoch() % 7) + 7 + 4) % 7);
}

int DateTime::DayOfYear() const { return static_cast<int>(DaysFromEpoch() - DaysFromCivil(year_, 1, 1)) + 1; }

DateTime DateTime::FromUnixAsUtc(std::int64_t unixSeconds) {
    return FromDaysAndSeconds(FloorDiv(unixSeconds, 86400), unixSeconds - FloorDiv(unixSeconds, 86400) * 86400, 0);
}

std::int64_t DateTime::ToUnixAsUtc() const {
    return DaysFromEpoch() * 86400 + hour_ * 3600 + minute_ * 60 + second_;
}

DateTime DateTime::FromUnixToLocal(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // If the C library can't convert the moment, the UTC fields stand in for local time.
    if (!localtime_r(&t, &tm)) return FromUnixAsUtc(unixSeconds);
    // tm_sec may be 60 in a leap second, which this type can't hold.
    return DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59));
}

std::int64_t DateTime::LocalToUnix() const {
    std::tm tm{};
    tm.tm_year = year_ - 1900;
    tm.tm_mon = month_ - 1;
    tm.tm_mday = day_;
    tm.tm_hour = hour_;
    tm.tm_min = minute_;
    tm.tm_sec = second_;
    tm.tm_isdst = -1;  // let the zone rules decide whether summer time applies
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && tm.tm_year != 69) return ToUnixAsUtc();
    return static_cast<std::int64_t>(t);
}

// The same fields read as UTC minus the real moment: noon in a zone one hour ahead gives 43200 -
// 39600 = 3600 on 1970-01-01.
int DateTime::LocalUtcOffsetSeconds() const { return static_cast<int>(ToUnixAsUtc() - LocalToUnix()); }

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year_, month_, day_, hour_, minute_, second_);
    return buf;
}

std::string DateTime::ToDateString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year_, month_, day_);
    return buf;
}

std::string DateTime::ToIso8601() const {
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year_, month_, day_, hour_, minute_,
                          second_);
    std::string out(buf, static_cast<size_t>(n));
    if (ticks_ != 0) {
        // Padding to seven digits keeps the place value: 2500000 ticks print as ".2500000" and are
        // trimmed to ".25". The trimming stops at a digit because ticks_ isn't zero here.
        std::snprintf(buf, sizeof buf, ".%07d", ticks_);
        std::string fraction = buf;
        while (fraction.back() == '0') fraction.pop_back();
        out += fraction;
    }
    int offset = LocalUtcOffsetSeconds();
    char sign = offset < 0 ? '-' : '+';
    // The sign is taken off first so that hours and minutes divide as positive numbers: -12600
    // becomes "-03:30".
    offset = offset < 0 ? -offset : offset;
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", sign, offset / 3600, offset / 60 % 60);
    return out + buf;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    size_t pos = 0;
    int y, mo, d, h = 0, mi = 0, s = 0, ticks = 0;
    // Moves past c only if it is the next character, so it serves for both required and optional
    // separators.
    auto expect = [&](char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };
    if (!ReadDigits(text, pos, 4, y) || !expect('-') || !ReadDigits(text, pos, 2, mo) || !expect('-') ||
        !ReadDigits(text, pos, 2, d))
        return std::nullopt;
    if (expect('T')) {
        if (!ReadDigits(text, pos, 2, h) || !expect(':') || !ReadDigits(text, pos, 2, mi)) return std::nullopt;
        if (expect(':')) {
            if (!ReadDigits(text, pos, 2, s)) return std::nullopt;
            if (expect('.')) {
                int digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    // Digits past the seventh are read but dropped, which also keeps ticks below
                    // one second.
                    if (digits < 7) ticks = ticks * 10 + (text[pos] - '0');
                    ++digits;
                    ++pos;
                }
                if (digits == 0) return std::nullopt;
                // Scales a short fraction up to ticks: ".25" reads as 25 and becomes 2500000.
                for (int i = digits; i < 7; ++i) ticks *= 10;
            }
        }
        // The zone is checked for form only (see the header).
        if (expect('Z')) {
        } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            ++pos;
            int oh, om;
            if (!ReadDigits(text, pos, 2, oh)) return std::nullopt;
            // The colon is optional, so "+0100" passes as well as "+01:00".
            expect(':');
            if (!ReadDigits(text, pos, 2, om) || oh > 23 || om > 59) return std::nullopt;
        }
    }
    // Leftover characters fail the parse, and so does an impossible date such as 2023-02-30, which
    // the constructor would otherwise quietly clamp.
    if (pos != text.size() || !IsValid(y, mo, d, h, mi, s, ticks)) return std::nullopt;
    return DateTime(y, mo, d, h, mi, s, ticks);
}
