/*
 * Pins down text formatting with tables of format, arguments and expected text: composite items in
 * braces, number and date patterns, durations, and the reading of dates back from text. Format and
 * ToText use the current culture, a class-wide setting that a reset returns to en-US; FormatList
 * and the date functions also accept a culture for one call. Malformed formats and formats that do
 * not suit the argument's type throw FormatError, whereas parsing a date reports failure through
 * its return value. The expected texts depend on the culture's separators and layouts, so the
 * tests that need a known culture begin with a TestWorld.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {
struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

// The error is caught inside the loop, so a row that throws is reported under its own format and
// the remaining rows still run.
void RunTable(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        try {
            EXPECT_EQ(FormatList(c.format, c.args), c.expected);
        } catch (const FormatError& e) {
            ADD_FAILURE() << "FormatError: " << e.what();
        }
    }
}
}  // namespace

TEST(Format, CompositeItemsAndDefaultTexts) {
    TestWorld world;
    // Doubles print up to 15 significant digits and floats 7, and turn to exponent form below
    // 0.0001 or once the exponent reaches that number of digits: 123456789012345 stays plain, 1e15
    // does not. The lowest 64-bit integer is written as a subtraction because its positive
    // counterpart does not fit the signed type.
    RunTable({
        // clang-format off
        {"{0}", {5}, "5"},
        {"{0}", {-5}, "-5"},
        {"{0}", {std::int64_t{-9223372036854775807LL - 1}}, "-9223372036854775808"},
        {"{0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        {"{0}", {0.5}, "0.5"},
        {"{0}", {1e-5}, "1E-05"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {1.0 / 3}, "0.333333333333333"},
        {"{0}", {1e15}, "1E+15"},
        {"{0}", {123456789012345.0}, "123456789012345"},
        {"{0}", {-0.0}, "0"},
        {"{0}", {100.0}, "100"},
        {"{0}", {0.1f}, "0.1"},  // a float prints its own 7 digits, not the double's
        {"{0}", {2.5f}, "2.5"},
        {"{0}", {123456789.0f}, "1.234568E+08"},
        {"{0}", {std::nan("")}, "NaN"},
        {"{0}", {-std::numeric_limits<double>::infinity()}, "-Infinity"},
        {"{0} {1}", {true, false}, "True False"},
        {"{0}", {"text"}, "text"},
        {"{0:00}", {"5"}, "5"},  // texts take no format
        {"{0}", {'x'}, "x"},
        {"{0}", {DayOfWeek::Friday}, "Friday"},  // named enums print by name
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{{{0}}}", {5}, "{5}"},
        {"{{0}}", {5}, "{0}"},
        {"no items", {}, "no items"},
        {"{0}h{1}m{2}s", {1, 2, 3}, "1h2m3s"},
        {"{0}d {1}h", {1, 1}, "1d 1h"},
        {"Number control can not be greater than {0} or less than {1}.", {31, 1},
         // clang-format on
         "Number control can not be greater than 31 or less than 1."},
        // clang-format off
        {"{0,5}|", {42}, "   42|"},
        {"{0,-5}|", {42}, "42   |"},
        {"{0,5:0.0}", {1.25}, "  1.3"},
        {"{0,3}", {"toolong"}, "toolong"},
        {"{0,4}", {"é"}, "   é"},  // width counts characters, not bytes
        {"{0 ,2}", {7}, " 7"},
        // clang-format on
    });
}

TEST(Format, NumberFormats) {
    TestWorld world;
    // A pattern may have sections for positive, negative and zero. The negative section gets the
    // value without its sign, so -1.5 under (0.00) is "(1.50)", and an empty one falls back to the
    // first. A bare percent sign multiplies by 100, a quoted one is just text. Hex shows the bits
    // of the argument's own type: -1 takes 8 digits as a 32-bit integer and 16 as a 64-bit one.
    RunTable({
        // "{0:00}": at least two digits.
        // clang-format off
        {"{0:00}", {5}, "05"},
        {"{0:00}", {123}, "123"},
        {"{0:00}", {-5}, "-05"},
        {"{0:00}:{1:00}", {3, 7}, "03:07"},
        {"31{0:00}", {3}, "3103"},
        // clang-format on
        // "{0:n}" / "{0:n0}": group separators, two or no decimals.
        // clang-format off
        {"{0:n}", {1234.5}, "1,234.50"},
        {"{0:n}", {4.995}, "5.00"},  // the decimal the price stands for, not its binary neighbour
        {"{0:n}", {0.125}, "0.13"},  // halves round away from zero
        {"{0:n}", {1234567}, "1,234,567.00"},
        {"{0:n}", {-0.001}, "0.00"},  // no "-0.00"
        {"{0:n0}", {1234567}, "1,234,567"},
        {"{0:n0}", {2.5}, "3"},
        {"{0:n0}", {-2.5}, "-3"},
        {"{0:n0}", {999.5}, "1,000"},
        {"{0:n0}", {-0.4}, "0"},
        {"{0:n0}", {12}, "12"},
        {"{0:N2}", {-1234.567}, "-1,234.57"},
        {"{0:N2}", {19.99f}, "19.99"},
        {"{0:N3}", {1e21}, "1,000,000,000,000,000,000,000.000"},
        // clang-format on
        // Fixed, integer digits, general, scientific, hex, round-trip.
        // clang-format off
        {"{0:F1}", {2.45}, "2.5"},
        {"{0:F0}", {99.6}, "100"},
        {"{0:F0}", {0.0004}, "0"},
        {"{0:F}", {3}, "3.00"},
        {"{0:F2}", {1}, "1.00"},
        {"{0:f3}", {-1.0005}, "-1.001"},
        {"{0:D2}", {7}, "07"},
        {"{0:D3}", {-7}, "-007"},
        {"{0:D}", {-12}, "-12"},
        {"{0:G3}", {12345}, "1.23E+04"},
        {"{0:G}", {0.5}, "0.5"},
        {"{0:g2}", {0.000012345}, "1.2e-05"},
        {"{0:E2}", {12345.678}, "1.23E+004"},
        {"{0:e}", {0.0}, "0.000000e+000"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0:X}", {-1}, "FFFFFFFF"},  // the argument's own width
        {"{0:X}", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
        {"{0:R}", {0.1}, "0.1"},
        {"{0:R}", {0.1 + 0.2}, "0.30000000000000004"},
        // clang-format on
        // Custom patterns.
        // clang-format off
        {"{0:#,##0}", {1234567.8}, "1,234,568"},
        {"{0:#,##0}", {0}, "0"},
        {"{0:#,##0.00}", {-1234.5}, "-1,234.50"},
        {"{0:0.##}", {1.5}, "1.5"},
        {"{0:0.##}", {2}, "2"},
        {"{0:0.00}", {0.005}, "0.01"},
        {"{0:#}", {0}, ""},
        {"{0:.00}", {0.5}, ".50"},
        {"{0:000.0}", {-3.14159}, "-003.1"},
        {"{0:0%}", {0.25}, "25%"},
        {"{0:0.0'%'}", {12.34}, "12.3%"},
        {"{0:0\\#}", {5}, "5#"},
        {"{0:#,#,}", {1234567}, "1,235"},  // a trailing comma divides by a thousand
        {"{0:(###) ###-####}", {std::int64_t{5551234567}}, "(555) 123-4567"},
        {"{0:0.00;(0.00);zero}", {-1.5}, "(1.50)"},
        {"{0:0.00;(0.00);zero}", {1.5}, "1.50"},
        {"{0:0.00;(0.00);zero}", {0}, "zero"},
        {"{0:0.0;;zero}", {-0.01}, "zero"},  // rounds to zero: the zero section
        {"{0:0;minus 0}", {-3}, "minus 3"},
        {"{0:0.0}", {std::numeric_limits<double>::infinity()}, "Infinity"},
        // clang-format on
    });
}

TEST(Format, MistakesAreFormatErrors) {
    TestWorld world;
    // The last field is a piece of the message that must appear, which ties each mistake to its
    // own error and not just to any throw.
    struct Bad {
        const char* format;
        std::vector<FormatArg> args;
        const char* mentions;
    };
    // The rows go from missing arguments through broken braces and widths to formats that do not
    // suit the type. D and X refuse 2.5 instead of rounding it, and R refuses an integer.
    const Bad cases[] = {
        // clang-format off
        {"{1}", {5}, "argument {1}"},
        {"{0}", {}, "argument {0}"},
        {"{", {5}, "argument number"},
        {"}", {5}, "'}'"},
        {"a } b", {5}, "'}'"},
        {"{0", {5}, "'}'"},
        {"{a}", {5}, "argument number"},
        {"{-1}", {5}, "argument number"},
        {"{0,}", {5}, "width"},
        {"{0:{}", {5}, "'{'"},
        {"{0:0.0", {5}, "'}'"},
        {"{0:D2}", {2.5}, "integer"},
        {"{0:X}", {2.5}, "integer"},
        {"{0:R}", {3}, "floating"},
        {"{0:Z}", {3}, "unknown"},
        {"{0:Q}", {DateTime(2026, 1, 1)}, "unknown"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        try {
            std::string out = FormatList(c.format, c.args);
            // Reached when no error was thrown; the text it produced is shown to help find out
            // why.
            ADD_FAILURE() << "no error, gave \"" << out << "\"";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
    // The variadic form throws the same, and callers can catch it as a plain runtime error.
    EXPECT_THROW(Format("{2}", 1, 2), std::runtime_error);
}

TEST(Format, ToTextMatchesFormatItems) {
    TestWorld world;
    EXPECT_EQ(ToText(0.5), "0.5");
    EXPECT_EQ(ToText(1e-5), "1E-05");
    EXPECT_EQ(ToText(30.0f), "30");
    EXPECT_EQ(ToText(1.5f), "1.5");
    // Binary float sums may miss 2.5 or 5 in their last bits; printing 7 digits hides this, so the
    // text has no tail of nines.
    EXPECT_EQ(ToText(4.99f * 0.5f + 0.005f), "2.5");
    EXPECT_EQ(ToText(9.99f * 0.5f + 0.005f), "5");
    // The format is given bare here, without braces or an item number.
    EXPECT_EQ(ToText(1234567, "N0"), "1,234,567");
    EXPECT_EQ(ToText(99.5f, "F0"), "100");
    EXPECT_EQ(ToText(true), "True");
    EXPECT_EQ(Format("{0} {1:n0}", "x", 1000), "x 1,000");
}

TEST(Format, CultureSetting) {
    TestWorld world;
    EXPECT_EQ(Culture::Current()->name, "en-US");
    // Built from a copy of English, so what is not changed below keeps its English value.
    Culture comma = Culture::English();
    comma.name = "test-comma";
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    Culture::SetCurrent(comma);
    EXPECT_EQ(Format("{0:n}", 1234.5), "1.234,50");
    // The comma and point in a pattern are placeholders, not the characters printed: the pattern
    // stays the same, and the culture supplies "." for groups and "," for decimals.
    EXPECT_EQ(Format("{0:#,##0.0}", 1234.5), "1.234,5");
    EXPECT_EQ(ToText(0.5), "0,5");
    // A culture passed in takes precedence over the current one.
    EXPECT_EQ(FormatList("{0:n}", std::vector<FormatArg>{1234.5}, Culture::English()), "1,234.50");
    ResetAllStatics();
    EXPECT_EQ(Culture::Current()->name, "en-US");
    EXPECT_EQ(Format("{0:n}", 1234.5), "1,234.50");
    ASSERT_TRUE(Culture::ByName("").has_value());
    // An unknown name gives no value instead of falling back to a default.
    EXPECT_FALSE(Culture::ByName("xx-XX").has_value());
}

TEST(Format, DatesInTheCulture) {
    TestWorld world;
    const DateTime morning(2026, 3, 2, 10, 5, 7);
    const DateTime afternoon(2026, 12, 25, 15, 4, 0);
    const DateTime midnight(2026, 1, 9, 0, 30, 0);
    struct DateCase {
        DateTime t;
        const char* format;
        const char* english;
        const char* invariant;
    };
    // English uses a 12-hour clock in its standard layouts, where half past midnight is 12:30 AM;
    // the invariant culture uses 24 hours and pads with zeros. Patterns spelled out by hand come
    // out alike in both. FFF drops trailing zeros, and with no fraction left the point before it
    // goes as well.
    const DateCase cases[] = {
        // clang-format off
        {morning, "", "3/2/2026 10:05:07 AM", "03/02/2026 10:05:07"},
        {afternoon, "G", "12/25/2026 3:04:00 PM", "12/25/2026 15:04:00"},
        {midnight, "g", "1/9/2026 12:30 AM", "01/09/2026 00:30"},
        {morning, "d", "3/2/2026", "03/02/2026"},
        {morning, "D", "Monday, March 2, 2026", "Monday, 02 March 2026"},
        {afternoon, "T", "3:04:00 PM", "15:04:00"},
        {morning, "s", "2026-03-02T10:05:07", "2026-03-02T10:05:07"},
        {morning, "yyyy-MM-dd HH:mm:ss", "2026-03-02 10:05:07", "2026-03-02 10:05:07"},
        {morning, "ddd d MMM yy", "Mon 2 Mar 26", "Mon 2 Mar 26"},
        {afternoon, "hh:mm tt", "03:04 PM", "03:04 PM"},
        {morning.AddMilliseconds(250), "HH:mm:ss.fff", "10:05:07.250", "10:05:07.250"},
        {morning, "HH:mm:ss.FFF", "10:05:07", "10:05:07"},
        {morning, "'day' d", "day 2", "day 2"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatDateTime(c.t, c.format, Culture::English()), c.english);
        EXPECT_EQ(FormatDateTime(c.t, c.format, Culture::Invariant()), c.invariant);
    }
    // One argument may serve several items, each with its own format.
    EXPECT_EQ(Format("{0:yyyy}/{0:MM}", morning), "2026/03");
    EXPECT_EQ(Format("{0}", morning), "3/2/2026 10:05:07 AM");
}

TEST(Format, DateTextsReadBack) {
    TestWorld world;
    // These cover morning, afternoon, the hour after midnight and noon, where 12-hour texts are
    // easiest to misread, plus a leap day and a year's end. They have whole seconds because the
    // default layout prints no fraction and could not bring one back.
    const DateTime times[] = {DateTime(2026, 3, 2, 10, 5, 7), DateTime(2026, 12, 25, 15, 4, 0),
                              DateTime(2026, 1, 9, 0, 30, 0), DateTime(2024, 2, 29, 12, 0, 0),
                              DateTime(1999, 12, 31, 23, 59, 59)};
    for (const Culture& culture : {Culture::English(), Culture::Invariant()}) {
        for (DateTime t : times) {
            SCOPED_TRACE(FormatDateTime(t, "", culture));
            DateTime back;
            ASSERT_TRUE(TryParseDateTime(FormatDateTime(t, "", culture), back, culture));
            EXPECT_EQ(back, t);
            // The short date holds no time of day, so reading it gives midnight of that date.
            ASSERT_TRUE(TryParseDateTime(FormatDateTime(t, "d", culture), back, culture));
            EXPECT_EQ(back, t.Date());
        }
    }
    DateTime t;
    // The digits after the point are a fraction of a second, so .5 is 500 ms and not 5.
    ASSERT_TRUE(TryParseDateTime("2026-03-02T10:05:07.5", t));
    EXPECT_EQ(t, DateTime(2026, 3, 2, 10, 5, 7, 500));
    // Spaces at the ends and a lower-case marker are accepted; 10:05 pm becomes 22:05.
    ASSERT_TRUE(TryParseDateTime(" 3/2/2026 10:05 pm ", t));
    EXPECT_EQ(t, DateTime(2026, 3, 2, 22, 5, 0));
    // Beyond plain nonsense these hold near misses: a date its year lacks, hour 13 together with
    // PM, an unknown marker, a stray character at the end, and an hour with no minutes.
    for (const char* bad : {"", "abc", "13/45/2026", "2/29/2023", "3/2/2026 25:00:00", "3/2/2026 13:00 PM",
                            "3/2/2026 10:05 XM", "3/2/2026x", "2026-03-02 10"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(TryParseDateTime(bad, t));
    }
}

TEST(Format, Durations) {
    struct DurationCase {
        std::int64_t ticks;
        const char* format;
        const char* expected;
    };
    // Four minutes and five seconds; the rows add hours, days or fractions to it.
    const std::int64_t t = 4 * TicksPerMinute + 5 * TicksPerSecond;
    // Here hh counts hours within the day, so 27 hours show as 03 unless d prints the day beside
    // them. The c layout holds sign, days and seven fraction digits: 5 ticks are .0000005. An
    // escaped point is literal text and stays even when FFF prints nothing, giving "05.".
    const DurationCase cases[] = {
        // clang-format off
        {t, "mm\\:ss", "04:05"},
        {t + 3 * TicksPerHour, "hh\\:mm\\:ss", "03:04:05"},
        {t + 27 * TicksPerHour, "hh\\:mm\\:ss", "03:04:05"},  // hours of the day
        {t + 27 * TicksPerHour, "d'd 'h'h'", "1d 3h"},
        {t, "m\\:ss", "4:05"},
        {t + 250 * TicksPerMillisecond, "ss\\.fff", "05.250"},
        {t, "ss\\.FFF", "05."},
        {t, "", "00:04:05"},
        {-(t + 26 * TicksPerHour), "c", "-1.02:04:05"},
        {-t, "mm\\:ss", "04:05"},  // a custom layout has no sign
        {t + 5, "c", "00:04:05.0000005"},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatTimeSpan(c.ticks, c.format), c.expected);
    }
    // Literal characters need a backslash or quotes in a duration, so a bare colon is an error and
    // not a separator. Three m's and a quote that never closes are refused as well.
    EXPECT_THROW(FormatTimeSpan(t, "mm:ss"), FormatError);
    EXPECT_THROW(FormatTimeSpan(t, "mmm"), FormatError);
    EXPECT_THROW(FormatTimeSpan(t, "'open"), FormatError);
}
