/*
 * Turns Unix seconds into local dates, day differences and short time texts. Current time comes
 * from GetTimeStamp, which asks the replacement clock first and the system clock otherwise, so Now
 * follows a pinned clock too. The replacement is shared state behind one mutex; the conversions
 * themselves keep nothing and leave the zone work to DateTime.
 */
#include "services/TimerUtils.h"

#include <chrono>
#include <cstdio>
#include <mutex>

#include "services/ZeltoLog.h"

namespace {

std::mutex& ClockMutex() {
    static std::mutex m;
    return m;
}

std::function<std::int64_t()>& ClockOverride() {
    static std::function<std::int64_t()> clock;
    return clock;
}

}  // namespace

std::int64_t TimerUtils::GetTimeStamp() {
    {
        std::lock_guard lock(ClockMutex());
        // The replacement runs with the mutex held, so it must not call GetTimeStamp, Now or
        // SetClock itself: the mutex is not recursive.
        if (ClockOverride()) return ClockOverride()();
    }
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

DateTime TimerUtils::Now() { return UnixTimeStampToDateTime(GetTimeStamp()); }

void TimerUtils::SetClock(std::function<std::int64_t()> unixNow) {
    std::lock_guard lock(ClockMutex());
    ClockOverride() = std::move(unixNow);
}

DateTime TimerUtils::UnixTimeStampToDateTime(std::int64_t unixTimeStamp) {
    return DateTime::FromUnixToLocal(unixTimeStamp);
}

DateTime TimerUtils::UnixTimeStampToShortDateTime(std::int64_t unixTimeStamp) {
    return UnixTimeStampToDateTime(unixTimeStamp).Date();
}

std::int64_t TimerUtils::DateTimeToUnixTimeStamp(const DateTime& dt) { return dt.LocalToUnix(); }

// Times of day do not count: from 23:59 to 00:01 on the next date is 1, and a `date` before `from`
// gives a negative number.
int TimerUtils::CompareIntervalDays(const DateTime& from, const DateTime& date) {
    int days = static_cast<int>(date.DaysFromEpoch() - from.DaysFromEpoch());
    ZeltoLog::Debug("CompareDateTimeIntervalDays from:" + from.ToDateString() + ",data:" + date.ToDateString() +
                    ",days:" + std::to_string(days));
    return days;
}

bool TimerUtils::IsDateTimeIntervalDays(const DateTime& from, const DateTime& date, int interval) {
    return CompareIntervalDays(from, date) >= interval;
}

std::string TimerUtils::FormatTime(std::int64_t time) {
    if (time < 0) time = 0;
    // 90061 seconds is 25 h 1 min 1 s; 25 % 24 leaves 1, giving "01:01:01". Exactly 86400 leaves 0
    // hours and prints "00:00".
    const std::int64_t hours = time / 3600 % 24;
    const std::int64_t minutes = time / 60 % 60;
    const std::int64_t seconds = time % 60;
    char buf[32];
    if (hours != 0)
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                      static_cast<long long>(minutes), static_cast<long long>(seconds));
    else
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(minutes),
                      static_cast<long long>(seconds));
    return buf;
}
