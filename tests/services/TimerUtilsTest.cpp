/*
 * Checks how seconds are shown, how Unix times become local dates and back, how the clock is
 * replaced and how days are counted. Time zone and clock are process-wide, so the fixture
 * remembers TZ before a test and restores both afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "services/TimerUtils.h"
#include "services/Utils.h"

namespace {

class TimerUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = getenv("TZ")) oldTz = tz;
    }
    void TearDown() override {
        if (oldTz)
            setenv("TZ", oldTz->c_str(), 1);
        else
            unsetenv("TZ");
        // The C library picks up a changed TZ for certain only after tzset, so each change is
        // followed by it.
        tzset();
        TimerUtils::SetClock({});
    }
    static void Zone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // Empty means TZ was not set at all, which is different from being set to an empty text.
    std::optional<std::string> oldTz;
};

TEST_F(TimerUtilsTest, FormatTime) {
    // Hours appear from 3600 on, and whole days are dropped: 90000 less 86400 leaves 3600, shown
    // as 01:00:00. Negative input is shown as zero.
    struct Case {
        std::int64_t seconds;
        const char* text;
    } cases[] = {{0, "00:00"},        {59, "00:59"},       {3599, "59:59"},   {3600, "01:00:00"},
                 {86399, "23:59:59"}, {86400, "00:00"},    {90000, "01:00:00"}, {-5, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(TimerUtils::FormatTime(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(Utils::FormatTime(3599), "59:59");
}

TEST_F(TimerUtilsTest, UnixTimesAreSixtyFourBitAndConvertBothWays) {
    for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata", "Pacific/Auckland"}) {
        Zone(zone);
        // The last value is above 2147483647, so a signed 32-bit step anywhere in the round trip
        // would show.
        for (std::int64_t t : {std::int64_t{0}, std::int64_t{1767225600}, std::int64_t{1774746000},
                               std::int64_t{4102444800} /* 2100, past 32 bits */}) {
            const DateTime local = TimerUtils::UnixTimeStampToDateTime(t);
            EXPECT_EQ(TimerUtils::DateTimeToUnixTimeStamp(local), t) << zone << " " << t;
            EXPECT_EQ(TimerUtils::UnixTimeStampToShortDateTime(t), local.Date());
        }
    }
    Zone("Europe/Berlin");
    // Berlin is one hour ahead of UTC here. Taking 3600 off reaches local midnight, still the same
    // date, and one second less falls on the day before.
    EXPECT_EQ(TimerUtils::UnixTimeStampToDateTime(1767225600), DateTime(2026, 1, 1, 1, 0));
    EXPECT_EQ(TimerUtils::UnixTimeStampToShortDateTime(1767222000), DateTime(2026, 1, 1));  // 00:00 local
    EXPECT_EQ(TimerUtils::UnixTimeStampToShortDateTime(1767221999), DateTime(2025, 12, 31));
}

TEST_F(TimerUtilsTest, TheClockCanBePinned) {
    TimerUtils::SetClock([] { return std::int64_t{4102444800}; });
    EXPECT_EQ(TimerUtils::GetTimeStamp(), 4102444800);
    // Both classes must read the same pinned clock; an empty function then brings back the real
    // one.
    EXPECT_EQ(Utils::GetUnixTime(), 4102444800);
    TimerUtils::SetClock({});
    EXPECT_GT(TimerUtils::GetUnixTime(), 1700000000);
}

TEST_F(TimerUtilsTest, CalendarDaysBetweenTimes) {
    // Dates are compared, not elapsed time: two minutes across midnight count as 1, and almost a
    // full day within one date as 0. The leap day makes 28 February to 1 March 2024 two days, and
    // going backwards is negative.
    struct Case {
        DateTime from, to;
        int days;
    } cases[] = {
        {DateTime(2026, 3, 9, 23, 59), DateTime(2026, 3, 10, 0, 1), 1},
        {DateTime(2026, 3, 10, 0, 1), DateTime(2026, 3, 10, 23, 59), 0},
        {DateTime(2026, 3, 10), DateTime(2026, 3, 1), -9},
        {DateTime(2024, 2, 28), DateTime(2024, 3, 1), 2},
        {DateTime(2025, 12, 31, 22), DateTime(2026, 1, 1, 1), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimerUtils::CompareIntervalDays(c.from, c.to), c.days) << c.from.ToString();
        EXPECT_TRUE(TimerUtils::IsDateTimeIntervalDays(c.from, c.to, c.days));
        EXPECT_FALSE(TimerUtils::IsDateTimeIntervalDays(c.from, c.to, c.days + 1));
    }
}

}  // namespace
