/*
 * Checks calendar arithmetic on DateTime and the class-wide Clock that supplies the current time,
 * either from the system or set by hand. Times are counts of 100-nanosecond ticks since the first
 * day of year 1, and local time is UTC plus an offset that is fixed by the test or taken from the
 * system's zone. The manual time, the offset and the frame-following switch are shared state, so
 * tests begin with a TestWorld or call the reset themselves. Where both are needed, the offset is
 * set before a local time, because the local time is turned into UTC with the offset then in
 * force.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

// From year 1 to 1970 there are 719162 days, and 719162 * 864000000000 ticks gives the epoch
// constant.
TEST(Clock, TicksOfKnownDates) {
    EXPECT_EQ(Clock::TicksFrom(1970, 1, 1), 621355968000000000LL);
    EXPECT_EQ(Clock::TicksFrom(1970, 1, 1), UnixEpochTicks);
    EXPECT_EQ(Clock::TicksFrom(1, 1, 1), 0);
    EXPECT_EQ(Clock::TicksFrom(2026, 3, 2, 10, 0, 0), TestWorld::kStartUtcTicks);
    EXPECT_EQ(Clock::FromUnixSeconds(86400), UnixEpochTicks + TicksPerDay);
    EXPECT_EQ(Clock::ToUnixSeconds(Clock::TicksFrom(2001, 9, 9, 1, 46, 40)), 1000000000);

    // The maximum is the last tick of year 9999, so the fields stand at their upper ends; the test
    // of overflows below adds one tick to it and expects a throw.
    DateTime last = DateTime::MaxValue();
    EXPECT_EQ(last.Year(), 9999);
    EXPECT_EQ(last.Month(), 12);
    EXPECT_EQ(last.Day(), 31);
    EXPECT_EQ(last.Hour(), 23);
    EXPECT_EQ(last.Second(), 59);
    EXPECT_EQ(last.Millisecond(), 999);
}

TEST(Clock, CalendarFieldsRoundTrip) {
    struct Case {
        int y, mo, d, h, mi, s;
        DayOfWeek dow;
        int dayOfYear;
    };
    // The rows sit on the leap-year rules: 1600 and 2000 divide by 400 and have a 29 February, day
    // 60. 1900 does not, so there day 60 is already 1 March. In 2026, 2 March is 31 + 28 + 2 = 61.
    const Case cases[] = {
        // clang-format off
        {1, 1, 1, 0, 0, 0, DayOfWeek::Monday, 1},
        {1600, 2, 29, 12, 0, 0, DayOfWeek::Tuesday, 60},
        {1900, 3, 1, 0, 0, 0, DayOfWeek::Thursday, 60},  // 1900 was no leap year
        {1970, 1, 1, 0, 0, 0, DayOfWeek::Thursday, 1},
        {2000, 2, 29, 23, 59, 59, DayOfWeek::Tuesday, 60},
        {2000, 12, 31, 6, 7, 8, DayOfWeek::Sunday, 366},
        {2024, 2, 29, 1, 2, 3, DayOfWeek::Thursday, 60},
        {2026, 3, 2, 10, 0, 0, DayOfWeek::Monday, 61},
        {9999, 12, 31, 23, 59, 59, DayOfWeek::Friday, 365},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d);
        DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.DayOfWeek(), c.dow);
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(t.Date(), DateTime(c.y, c.mo, c.d));
        EXPECT_EQ(DateTime(t.Ticks()), t);
    }
}

TEST(Clock, InvalidDatesAndOverflowThrow) {
    // Fields out of range are refused, not carried over: 29 February 2023 does not become 1 March,
    // and hour 24 is not the next midnight.
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
    // An offset of a whole day is already out of range.
    EXPECT_THROW(Clock::SetUtcOffsetMinutes(24 * 60), std::out_of_range);
}

TEST(Clock, DateArithmetic) {
    // The 31st at 22:00 makes small steps cross a boundary: two hours or half a day reach
    // February, and adding months meets shorter ones.
    DateTime t(2024, 1, 31, 22, 0, 0);
    EXPECT_EQ(t.AddDays(1).Ticks() - t.Ticks(), 864000000000LL);
    EXPECT_EQ(t.AddDays(0.5), DateTime(2024, 2, 1, 10, 0, 0));
    EXPECT_EQ(t.AddSeconds(7200), DateTime(2024, 2, 1, 0, 0, 0));
    EXPECT_EQ(t.AddSeconds(-1).Second(), 59);
    EXPECT_EQ(t.AddMonths(1), DateTime(2024, 2, 29, 22, 0, 0));  // cut to the month's last day
    EXPECT_EQ(t.AddMonths(13), DateTime(2025, 2, 28, 22, 0, 0));
    EXPECT_EQ(t.AddMonths(-2), DateTime(2023, 11, 30, 22, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    // Fractions round to the millisecond.
    EXPECT_EQ(t.AddSeconds(1.0004).Ticks() - t.Ticks(), TicksPerSecond);
    // 1.0005 s is 1000.5 ms, and the half goes up to 1001; 1.0004 s above falls back to 1000.
    EXPECT_EQ(t.AddSeconds(1.0005).Ticks() - t.Ticks(), TicksPerSecond + TicksPerMillisecond);
    EXPECT_EQ(Clock::SecondsToTicks(1.5), 15000000);
    EXPECT_DOUBLE_EQ(Clock::TicksToSeconds(TicksPerDay), 86400.0);
}

TEST(Clock, ManualClockSetsAndAdvances) {
    TestWorld world;
    Clock::SetUtcOffsetMinutes(0);
    Clock::UseManual(UnixEpochTicks);
    EXPECT_TRUE(Clock::IsManual());
    EXPECT_EQ(Clock::UtcNowTicks(), 621355968000000000LL);
    // Advance takes seconds and AdvanceTicks takes ticks. After exactly one day the fraction is
    // still zero, so the 123 ms added next are what the millisecond field shows.
    Clock::Advance(86400);
    EXPECT_EQ(Clock::UtcNowTicks(), 621355968000000000LL + 864000000000LL);
    Clock::AdvanceTicks(TicksPerMillisecond * 123);
    EXPECT_EQ(Clock::NowMillisecond(), 123);

    Clock::SetUtcOffsetMinutes(-300);
    EXPECT_EQ(Clock::UtcOffsetMinutes(), -300);
    EXPECT_EQ(Clock::NowTicks(), Clock::UtcNowTicks() - 5 * TicksPerHour);
    EXPECT_EQ(Clock::ToUtcTicks(Clock::NowTicks()), Clock::UtcNowTicks());

    // With the offset at -300 minutes, 09:30 local is stored as 14:30 UTC. Today and Now read
    // local time again.
    Clock::SetLocalNow(Clock::TicksFrom(2026, 7, 4, 9, 30, 0));
    EXPECT_EQ(Clock::UtcNow(), DateTime(2026, 7, 4, 14, 30, 0));
    EXPECT_EQ(Clock::Today(), DateTime(2026, 7, 4));
    EXPECT_EQ(DateTime::Now(), DateTime(2026, 7, 4, 9, 30, 0));
}

TEST(Clock, ManualClockFollowsTheUnscaledFrameTime) {
    TestWorld world{FixedFrame{1.0f / 60}};
    Clock::UseManual(TestWorld::kStartUtcTicks);
    Time::timeScale = 0;  // the clock keeps the wall's pace even when the game is frozen
    world.Steps(60);
    // A 60th of a second is no whole number of ticks; the remainders carry over so nothing drifts.
    std::int64_t moved = Clock::UtcNowTicks() - TestWorld::kStartUtcTicks;
    // One frame is about 166666.67 ticks. Dropping the fraction each time would lose some 40 ticks
    // in 60 frames, far outside the tolerance of 2.
    EXPECT_NEAR(static_cast<double>(moved), static_cast<double>(TicksPerSecond), 2.0);
    world.Steps(60 * 59);
    moved = Clock::UtcNowTicks() - TestWorld::kStartUtcTicks;
    // 1.0f / 60 is slightly more than a true sixtieth, by about 0.9 ns. Over 3600 frames this adds
    // up to some 31 ticks, which the wider tolerance allows; dropped fractions would cost about
    // 2400.
    EXPECT_NEAR(static_cast<double>(moved), static_cast<double>(TicksPerMinute), 100.0);

    // From here frames no longer move the manual clock, while Advance still does.
    Clock::SetFollowFrames(false);
    std::int64_t before = Clock::UtcNowTicks();
    world.Steps(10);
    EXPECT_EQ(Clock::UtcNowTicks(), before);
    Clock::Advance(2);
    EXPECT_EQ(Clock::UtcNowTicks(), before + 2 * TicksPerSecond);
    Time::timeScale = 1;
}

TEST(Clock, WholeDaysBetweenLocalDates) {
    TestWorld world;
    struct Case {
        DateTime from, to;
        int days;
    };
    // The count is of date changes, not of 24-hour spans, and is negative when the second date is
    // earlier. 28 February 2024 at noon to 1 March at 01:00 is 37 hours but two days, as the 29th
    // lies between.
    const Case cases[] = {
        // clang-format off
        {DateTime(2026, 3, 2, 0, 0, 1), DateTime(2026, 3, 2, 23, 59, 59), 0},
        {DateTime(2026, 3, 2, 23, 59, 59), DateTime(2026, 3, 3, 0, 0, 1), 1},  // two seconds, one day
        {DateTime(2026, 3, 3, 0, 0, 1), DateTime(2026, 3, 2, 23, 59, 59), -1},
        {DateTime(2024, 2, 28, 12, 0, 0), DateTime(2024, 3, 1, 1, 0, 0), 2},
        {DateTime(2025, 12, 31, 22, 0, 0), DateTime(2026, 1, 7, 3, 0, 0), 7},
        // clang-format on
    };
    for (const auto& c : cases) EXPECT_EQ(Clock::DaysBetween(c.from.Ticks(), c.to.Ticks()), c.days);

    // Across a UTC-offset change (a clock going forward an hour): 23:30 local, then one real hour
    // later with the offset one hour larger, it is 01:30 of the next day.
    Clock::SetUtcOffsetMinutes(60);
    // At +60 this is 22:30 UTC. An hour later it is 23:30 UTC, which at +120 reads 01:30.
    Clock::SetLocalNow(Clock::TicksFrom(2026, 3, 28, 23, 30, 0));
    std::int64_t before = Clock::NowTicks();
    Clock::SetUtcOffsetMinutes(120);
    Clock::Advance(3600);
    EXPECT_EQ(DateTime(Clock::NowTicks()), DateTime(2026, 3, 29, 1, 30, 0));
    EXPECT_EQ(Clock::DaysBetween(before, Clock::NowTicks()), 1);
    // And back: the offset drops by an hour, so 00:30 local comes twice; still the same day.
    Clock::SetLocalNow(Clock::TicksFrom(2026, 10, 25, 0, 30, 0));
    before = Clock::NowTicks();
    // 00:30 at +120 is 22:30 UTC. Half an hour on, 23:00 UTC at +60 reads 00:00: local time has
    // gone back by 30 minutes, but the date is the same.
    Clock::SetUtcOffsetMinutes(60);
    Clock::Advance(1800);
    EXPECT_EQ(DateTime(Clock::NowTicks()), DateTime(2026, 10, 25, 0, 0, 0));
    EXPECT_EQ(Clock::DaysBetween(before, Clock::NowTicks()), 0);
}

// Works without a TestWorld, so the reset under test is the call made here.
TEST(Clock, ResetPutsBackTheSystemClock) {
    Clock::UseManual(UnixEpochTicks);
    Clock::SetUtcOffsetMinutes(330);
    Clock::SetFollowFrames(false);
    ResetAllStatics();
    EXPECT_FALSE(Clock::IsManual());
    EXPECT_FALSE(Clock::HasFixedUtcOffset());
    EXPECT_TRUE(Clock::FollowFrames());
    ResetAllStatics();
}

TEST(Clock, SystemOffsetFollowsDaylightSaving) {
    // A zone given as a rule, so the test does not depend on the machine's zone files or its own zone.
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned. The pointer itself is
    // later used just to tell an unset variable from a set one.
    std::string saved = old ? old : "";
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    ::tzset();
    {
        // The inner scope ends the world before the zone is put back.
        TestWorld world;
        Clock::UseSystemUtcOffset();
        const std::int64_t winter = Clock::TicksFrom(2026, 1, 15, 12, 0, 0);
        const std::int64_t summer = Clock::TicksFrom(2026, 7, 15, 12, 0, 0);
        // The offset is looked up for the moment passed in, not for the present, so one run sees
        // both winter and summer. The round trips below need the same offset found from the local
        // side.
        EXPECT_EQ(Clock::UtcOffsetTicksAt(winter), -5 * TicksPerHour);
        EXPECT_EQ(Clock::UtcOffsetTicksAt(summer), -4 * TicksPerHour);
        EXPECT_EQ(Clock::ToUtcTicks(Clock::ToLocalTicks(winter)), winter);
        EXPECT_EQ(Clock::ToUtcTicks(Clock::ToLocalTicks(summer)), summer);

        // 2026-03-08 06:30 UTC is 01:30 EST; an hour later the clocks read 03:30 EDT.
        Clock::SetUtcNow(Clock::TicksFrom(2026, 3, 8, 6, 30, 0));
        EXPECT_EQ(Clock::Now(), DateTime(2026, 3, 8, 1, 30, 0));
        Clock::Advance(3600);
        // The change falls at 07:00 UTC, between the two readings, so one elapsed hour moves local
        // time by two.
        EXPECT_EQ(Clock::Now(), DateTime(2026, 3, 8, 3, 30, 0));
        EXPECT_EQ(Clock::UtcOffsetMinutes(), -240);
    }
    if (old) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}
