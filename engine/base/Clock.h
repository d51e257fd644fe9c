#pragma once
// The game's "now": ticks (100 ns units since 1 January of year 1, proleptic Gregorian) of local wall-clock
// time, with the UTC side beside it. There is one clock; tests switch it to a manual one that they set and
// advance, and that also moves with the unscaled frame time so days can pass in microseconds.
#include <compare>
#include <cstdint>

#include "engine/base/Enum.h"

namespace Engine {

inline constexpr std::int64_t TicksPerMillisecond = 10'000;
inline constexpr std::int64_t TicksPerSecond = 10'000'000;
inline constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
inline constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
inline constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
// 1970-01-01 00:00:00.
inline constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
// 9999-12-31 23:59:59.9999999, the last representable instant.
inline constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

ENGINE_ENUM(DayOfWeek, int, (Sunday, 0), (Monday, 1), (Tuesday, 2), (Wednesday, 3), (Thursday, 4), (Friday, 5),
            (Saturday, 6))

// A point in time as ticks. Which side (local or UTC) it stands for is the caller's: the clock hands out
// both, and saves keep local ticks.
class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
    // Throws std::out_of_range for a field outside its calendar range.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static DateTime Now();  // local
    static DateTime UtcNow();
    static DateTime Today();  // local midnight
    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr std::int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfYear() const;
    Engine::DayOfWeek DayOfWeek() const;
    DateTime Date() const;  // midnight of the same day
    std::int64_t TimeOfDayTicks() const;

    // Fractional amounts are rounded to the nearest millisecond. Results outside the representable range
    // throw std::out_of_range.
    DateTime AddDays(double days) const;
    DateTime AddHours(double hours) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddTicks(std::int64_t ticks) const;
    // Keeps the time of day; the day is cut to the last of the target month (31 Jan + 1 month = 28/29 Feb).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    friend constexpr auto operator<=>(DateTime a, DateTime b) = default;
    friend constexpr std::int64_t operator-(DateTime a, DateTime b) { return a.ticks_ - b.ticks_; }

private:
    std::int64_t ticks_ = 0;
};

class Clock {
public:
    static std::int64_t NowTicks();  // local wall-clock time
    static std::int64_t UtcNowTicks();
    static DateTime Now() { return DateTime(NowTicks()); }
    static DateTime UtcNow() { return DateTime(UtcNowTicks()); }
    static DateTime Today() { return DateTime(LocalDate(NowTicks())); }
    // The millisecond part (0..999) of now.
    static int NowMillisecond();

    // The injectable source. The manual clock holds a UTC instant.
    static void UseSystem();
    static void UseManual(std::int64_t utcTicks);
    static bool IsManual();
    // Set the manual clock (switching to it when the system clock is in use).
    static void SetUtcNow(std::int64_t utcTicks);
    static void SetLocalNow(std::int64_t localTicks);
    // Move the manual clock forward (or back, for a negative amount). On the system clock this first
    // freezes it at the current instant.
    static void Advance(double seconds);
    static void AdvanceTicks(std::int64_t ticks);
    // Whether the manual clock also moves by the unscaled frame time each frame (on by default).
    static void SetFollowFrames(bool follow);
    static bool FollowFrames();

    // The UTC offset: the system's (daylight saving included) unless a fixed one is set.
    static void SetUtcOffsetMinutes(int minutes);
    static void UseSystemUtcOffset();
    static bool HasFixedUtcOffset();
    static int UtcOffsetMinutes();  // at now
    static std::int64_t UtcOffsetTicksAt(std::int64_t utcTicks);
    static std::int64_t ToLocalTicks(std::int64_t utcTicks);
    static std::int64_t ToUtcTicks(std::int64_t localTicks);

    // Date helpers on tick values.
    static std::int64_t LocalDate(std::int64_t localTicks);  // midnight of that day
    // Whole calendar days from the date of `from` to the date of `to` (negative when `to` is earlier);
    // the times of day do not count.
    static int DaysBetween(std::int64_t fromLocalTicks, std::int64_t toLocalTicks);
    static std::int64_t TicksFrom(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static std::int64_t SecondsToTicks(double seconds);
    static double TicksToSeconds(std::int64_t ticks);
    static std::int64_t FromUnixSeconds(std::int64_t seconds);
    static std::int64_t ToUnixSeconds(std::int64_t ticks);

    // The per-frame step of the manual clock (registered with the frame loop).
    static void FrameStep(float unscaledDeltaTime);
};

}  // namespace Engine
