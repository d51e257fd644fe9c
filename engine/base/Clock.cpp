/*
 * Supplies the current time and the calendar arithmetic, both on ticks of 100 ns counted from
 * 0001-01-01. One shared state chooses between the system clock and a manual one; UtcNowTicks
 * makes that choice, and local time adds an offset that is either fixed or taken from the
 * platform's time zone. In manual mode a frame system moves the clock by the unscaled frame time,
 * unless following frames is switched off. Dates are converted through DaysFromCivil and its
 * inverse CivilFromDays, on which the DateTime fields and month arithmetic rest.
 */
#include "engine/base/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>

#include "engine/base/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// Marks "no fixed offset". It lies outside the range SetUtcOffsetMinutes accepts, so it cannot
// clash with a real one.
constexpr int kSystemOffset = INT_MIN;

// Read from worker threads too (id generator, data preparation), so every field is atomic.
struct ClockState {
    std::atomic<bool> manual{false};
    std::atomic<std::int64_t> manualUtc{0};
    std::atomic<bool> followFrames{true};
    std::atomic<int> fixedOffsetMinutes{kSystemOffset};
    double frameCarry = 0;  // main thread only: the part of a frame too small for a whole tick
};

ClockState& State() {
    static ClockState s;
    return s;
}

StaticReset reset{[] {
    auto& s = State();
    s.manual = false;
    s.manualUtc = 0;
    s.followFrames = true;
    s.fixedOffsetMinutes = kSystemOffset;
    s.frameCarry = 0;
}};

void Tick() { Clock::FrameStep(Time::unscaledDeltaTime); }
FrameSystem frameSystem{FramePhase::Time, 100, &Tick};

// Division in C++ rounds towards zero, which would put moments before a boundary on the wrong day.
// Here FloorDiv(-1, 7) is -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 0001-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day comes last and January and February belong to
    // the year before.
    y -= m <= 2;
    // The Gregorian calendar repeats every 400 years, which is 146097 days.
    const std::int64_t era = FloorDiv(y, 400);
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. For 1 May the shifted month is 2, and (153 * 2 + 2) / 5 = 61, the days
    // of March and April.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // Traced for 1970-01-01: year 1969, era 4, yoe 369, doy 306, doe 135080. With 4 * 146097 that
    // makes 719468, and the shift below returns 719162.
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is 0000-03-01 to 1970-01-01; 719162 is 0001-01-01 to 1970-01-01.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468 + 719162;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The exact inverse of DaysFromCivil, moving to the count from 0000-03-01 first.
Civil CivilFromDays(std::int64_t days) {
    std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far, so that dividing by 365 gives the year within the
    // era even on its last day.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Day 61 since 1 March gives (5 * 61 + 2) / 153 = 2, which is May, and the next line gives day
    // 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

std::int64_t SystemUtcTicks() {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
    return UnixEpochTicks + ns / 100;
}

std::int64_t SystemOffsetSeconds(std::int64_t utcTicks) {
    // Floored so that an instant before 1970 with a part of a second falls in the second it
    // belongs to.
    std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - UnixEpochTicks, TicksPerSecond));
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    // Seconds east of UTC as the platform's zone rules have it at that instant, daylight saving
    // included. A failed lookup above counts as UTC.
    return tm.tm_gmtoff;
}

std::int64_t Checked(std::int64_t ticks) {
    if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("date and time out of the representable range");
    return ticks;
}

std::int64_t RoundToMillisecondTicks(double value, double ticksPerUnit) {
    double ms = value * (ticksPerUnit / TicksPerMillisecond);
    // Adding a half before the truncating cast rounds halves away from zero: 1000.6 ms becomes
    // 1001 and -1.5 ms becomes -2.
    ms += ms >= 0 ? 0.5 : -0.5;
    // Tested before the cast, since converting a NaN or an oversized double to an integer is
    // undefined.
    if (!std::isfinite(ms) || std::fabs(ms) > static_cast<double>(MaxTicks / TicksPerMillisecond))
        throw std::out_of_range("date and time amount out of range");
    return static_cast<std::int64_t>(ms) * TicksPerMillisecond;
}

}  // namespace

// ---- DateTime ----

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // The month is checked before the day because DaysInMonth throws its own error for a bad
    // month. A leap second (60) is refused.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        throw std::out_of_range("date and time fields out of range: " + std::to_string(year) + "-" +
                                std::to_string(month) + "-" + std::to_string(day) + " " + std::to_string(hour) + ":" +
                                std::to_string(minute) + ":" + std::to_string(second));
    ticks_ = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * TicksPerDay +
             hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond +
             millisecond * TicksPerMillisecond;
}

DateTime DateTime::Now() { return Clock::Now(); }
DateTime DateTime::UtcNow() { return Clock::UtcNow(); }
DateTime DateTime::Today() { return Clock::Today(); }

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::out_of_range("month out of range: " + std::to_string(month));
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int DateTime::Year() const { return CivilFromDays(FloorDiv(ticks_, TicksPerDay)).year; }
int DateTime::Month() const { return CivilFromDays(FloorDiv(ticks_, TicksPerDay)).month; }
int DateTime::Day() const { return CivilFromDays(FloorDiv(ticks_, TicksPerDay)).day; }
int DateTime::Hour() const { return static_cast<int>(TimeOfDayTicks() / TicksPerHour); }
int DateTime::Minute() const { return static_cast<int>(TimeOfDayTicks() / TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(TimeOfDayTicks() / TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(TimeOfDayTicks() / TicksPerMillisecond % 1000); }

int DateTime::DayOfYear() const {
    std::int64_t days = FloorDiv(ticks_, TicksPerDay);
    // The distance from 1 January of the same year, plus one so that 1 January is day 1.
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

Engine::DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    std::int64_t days = FloorDiv(ticks_, TicksPerDay);
    // Day 0 gives 1, so the enum must count Monday as 1 and Sunday as 0. The second modulo keeps
    // negative days within 0 to 6.
    return static_cast<Engine::DayOfWeek>(static_cast<int>(((days + 1) % 7 + 7) % 7));
}

DateTime DateTime::Date() const { return DateTime(FloorDiv(ticks_, TicksPerDay) * TicksPerDay); }
std::int64_t DateTime::TimeOfDayTicks() const { return ticks_ - FloorDiv(ticks_, TicksPerDay) * TicksPerDay; }

// Like the other fractional Add methods, this works in whole milliseconds: 0.5 days adds 43200000
// ms, and anything finer is rounded. AddTicks is the exact one.
DateTime DateTime::AddDays(double days) const { return AddTicks(RoundToMillisecondTicks(days, TicksPerDay)); }
DateTime DateTime::AddHours(double hours) const { return AddTicks(RoundToMillisecondTicks(hours, TicksPerHour)); }
DateTime DateTime::AddMinutes(double minutes) const {
    return AddTicks(RoundToMillisecondTicks(minutes, TicksPerMinute));
}
DateTime DateTime::AddSeconds(double seconds) const {
    return AddTicks(RoundToMillisecondTicks(seconds, TicksPerSecond));
}
DateTime DateTime::AddMilliseconds(double milliseconds) const {
    return AddTicks(RoundToMillisecondTicks(milliseconds, TicksPerMillisecond));
}
DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Tested before adding, because an overflowing signed sum would be undefined and could slip
    // past Checked.
    if ((ticks > 0 && ticks_ > MaxTicks - ticks) || (ticks < 0 && ticks_ < -ticks))
        throw std::out_of_range("date and time out of the representable range");
    return DateTime(Checked(ticks_ + ticks));
}

DateTime DateTime::AddMonths(int months) const {
    // The limit, 10000 years in months, keeps the int sum below from overflowing.
    if (months < -120000 || months > 120000) throw std::out_of_range("months out of range");
    Civil c = CivilFromDays(FloorDiv(ticks_, TicksPerDay));
    // Months counted from year 0. 2024-01-31 plus one month gives 24289, which splits into year
    // 2024 and month 2; the day is then cut from 31 to 29.
    int total = c.year * 12 + (c.month - 1) + months;
    int year = total / 12;
    int month = total % 12 + 1;
    // Must come before DaysInMonth: a negative total leaves a month below 1.
    if (year < 1 || year > 9999) throw std::out_of_range("date and time out of the representable range");
    int day = std::min(c.day, DaysInMonth(year, month));
    return DateTime(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * TicksPerDay +
                    TimeOfDayTicks());
}

DateTime DateTime::AddYears(int years) const {
    if (years < -10000 || years > 10000) throw std::out_of_range("years out of range");
    // 29 February therefore lands on 28 February when the target year is not a leap year.
    return AddMonths(years * 12);
}

// ---- Clock ----

std::int64_t Clock::UtcNowTicks() {
    auto& s = State();
    return s.manual ? s.manualUtc.load() : SystemUtcTicks();
}

std::int64_t Clock::NowTicks() { return ToLocalTicks(UtcNowTicks()); }

int Clock::NowMillisecond() { return DateTime(NowTicks()).Millisecond(); }

void Clock::UseSystem() {
    auto& s = State();
    s.manual = false;
    s.frameCarry = 0;
}

void Clock::UseManual(std::int64_t utcTicks) {
    auto& s = State();
    // The value is stored before the mode flag, so a worker thread that sees manual mode does not
    // read the time left from earlier.
    s.manualUtc = utcTicks;
    s.frameCarry = 0;
    s.manual = true;
}

bool Clock::IsManual() { return State().manual; }

void Clock::SetUtcNow(std::int64_t utcTicks) { UseManual(utcTicks); }

void Clock::SetLocalNow(std::int64_t localTicks) { UseManual(ToUtcTicks(localTicks)); }

void Clock::Advance(double seconds) { AdvanceTicks(SecondsToTicks(seconds)); }

void Clock::AdvanceTicks(std::int64_t ticks) {
    auto& s = State();
    // On the system clock, advancing first freezes the time at the present moment; from then on
    // the clock is manual.
    if (!s.manual) UseManual(SystemUtcTicks());
    s.manualUtc += ticks;
}

void Clock::SetFollowFrames(bool follow) { State().followFrames = follow; }
bool Clock::FollowFrames() { return State().followFrames; }

void Clock::FrameStep(float unscaledDeltaTime) {
    auto& s = State();
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!s.manual || !s.followFrames || !(unscaledDeltaTime > 0)) return;
    double ticks = static_cast<double>(unscaledDeltaTime) * TicksPerSecond + s.frameCarry;
    double whole = std::floor(ticks);
    // Carrying the fraction stops many short frames from losing time: 166666.7 ticks add 166666
    // and leave 0.7, so an equal next frame adds 166667.
    s.frameCarry = ticks - whole;
    s.manualUtc += static_cast<std::int64_t>(whole);
}

void Clock::SetUtcOffsetMinutes(int minutes) {
    // Real offsets lie within a day; anything else is a caller's mistake that would corrupt every date.
    if (minutes <= -24 * 60 || minutes >= 24 * 60)
        throw std::out_of_range("UTC offset out of range: " + std::to_string(minutes) + " minutes");
    State().fixedOffsetMinutes = minutes;
}

void Clock::UseSystemUtcOffset() { State().fixedOffsetMinutes = kSystemOffset; }

bool Clock::HasFixedUtcOffset() { return State().fixedOffsetMinutes != kSystemOffset; }

std::int64_t Clock::UtcOffsetTicksAt(std::int64_t utcTicks) {
    int fixed = State().fixedOffsetMinutes;
    // A fixed offset holds for every instant; the system's below can differ between summer and
    // winter dates.
    if (fixed != kSystemOffset) return fixed * TicksPerMinute;
    return SystemOffsetSeconds(utcTicks) * TicksPerSecond;
}

int Clock::UtcOffsetMinutes() { return static_cast<int>(UtcOffsetTicksAt(UtcNowTicks()) / TicksPerMinute); }

std::int64_t Clock::ToLocalTicks(std::int64_t utcTicks) { return utcTicks + UtcOffsetTicksAt(utcTicks); }

std::int64_t Clock::ToUtcTicks(std::int64_t localTicks) {
    // The offset belongs to the UTC instant, so guess with the offset at the local value, then correct.
    std::int64_t utc = localTicks - UtcOffsetTicksAt(localTicks);
    // Take a zone going from +1 to +2 hours at 01:00 UTC. Local 01:30 first gets +2, which gives
    // 23:30 the day before; the offset there is +1, so the result is 00:30 UTC.
    return localTicks - UtcOffsetTicksAt(utc);
}

std::int64_t Clock::LocalDate(std::int64_t localTicks) { return FloorDiv(localTicks, TicksPerDay) * TicksPerDay; }

int Clock::DaysBetween(std::int64_t fromLocalTicks, std::int64_t toLocalTicks) {
    // Counts midnights crossed, not spans of 24 hours: 23:59 to 00:01 is 1. The result is negative
    // when the second time lies on an earlier day.
    return static_cast<int>(FloorDiv(toLocalTicks, TicksPerDay) - FloorDiv(fromLocalTicks, TicksPerDay));
}

std::int64_t Clock::TicksFrom(int year, int month, int day, int hour, int minute, int second) {
    return DateTime(year, month, day, hour, minute, second).Ticks();
}

std::int64_t Clock::SecondsToTicks(double seconds) {
    // Rounds to the nearest tick, finer than the whole milliseconds of DateTime's AddSeconds.
    double t = std::round(seconds * TicksPerSecond);
    if (!std::isfinite(t) || std::fabs(t) > static_cast<double>(MaxTicks))
        throw std::out_of_range("seconds out of the tick range");
    return static_cast<std::int64_t>(t);
}

double Clock::TicksToSeconds(std::int64_t ticks) { return static_cast<double>(ticks) / TicksPerSecond; }

std::int64_t Clock::FromUnixSeconds(std::int64_t seconds) { return UnixEpochTicks + seconds * TicksPerSecond; }

// Floored, so half a second before 1970 is -1, not 0.
std::int64_t Clock::ToUnixSeconds(std::int64_t ticks) { return FloorDiv(ticks - UnixEpochTicks, TicksPerSecond); }

}  // namespace Engine
