/*
 * Tests the text helpers: parsing of bools and numbers, splitting, trimming, comparing, replacing
 * and joining. Most parsing and splitting checks run from tables that hold an input and its
 * expected result. The Try parsers report success and write through a reference, while the OrZero
 * forms turn a failure into 0, so the number tables check both on the same input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/StringUtil.h"

using namespace Engine::TextUtil;
using Strings = std::vector<std::string>;

TEST(Text, ParseBool) {
    struct Case {
        const char* text;
        bool ok;
        bool value;
    };
    // Case and outer spaces do not matter, but the word must be complete and stand alone; "1" and
    // "yes" are not bools.
    const Case cases[] = {
        // clang-format off
        {"True", true, true},   {"true", true, true},     {"TRUE", true, true},  {" false ", true, false},
        {"FaLsE", true, false}, {"yes", false, false},    {"1", false, false},   {"", false, false},
        {"Tru", false, false},  {"True1", false, false},  {"t rue", false, false},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected value, so a parser that returned true without
        // writing the result would be caught.
        bool v = !c.value;
        EXPECT_EQ(TryParseBool(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(Text, ParseIntegers) {
    struct Case {
        const char* text;
        bool ok;
        long long value;
    };
    // Outer spaces, one sign and leading zeros are accepted. The values around 2147483647 mark the
    // int limits: one more is a failure, not a wrapped or clamped number.
    const Case ints[] = {
        // clang-format off
        {"42", true, 42},           {"-7", true, -7},         {"+3", true, 3},
        {" 12 ", true, 12},         {"007", true, 7},         {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648LL},
        {"2147483648", false, 0},   {"", false, 0},           {"-", false, 0},
        {"1.0", false, 0},          {"12a", false, 0},        {"0x10", false, 0},
        {"1 2", false, 0},          {"--1", false, 0},        {"1,000", false, 0},
        // clang-format on
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.text);
        // No row expects -99, so finding it afterwards proves that the parser wrote nothing.
        int v = -99;
        EXPECT_EQ(TryParseInt(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        } else {
            EXPECT_EQ(v, -99);  // untouched on failure
        }
        EXPECT_EQ(ParseIntOrZero(c.text), c.ok ? c.value : 0);
    }
    std::int64_t big = 0;
    EXPECT_TRUE(TryParseInt64("9223372036854775807", big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(TryParseInt64("-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
    // One above the largest 64-bit value fails, just as it does for int.
    EXPECT_FALSE(TryParseInt64("9223372036854775808", big));
    EXPECT_EQ(ParseInt64OrZero("639080424000000000"), 639080424000000000LL);
    EXPECT_EQ(ParseInt64OrZero("not a time"), 0);
}

TEST(Text, ParseFloatingNumbers) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Commas may group digits, as in "1,234.5", but not lead, trail or stand doubled. Too small
    // and too large differ: 1e-400 succeeds as 0, while 1e400 fails instead of giving infinity.
    const Case cases[] = {
        // clang-format off
        {"1.5", true, 1.5},       {"-0.25", true, -0.25},     {"1e3", true, 1000},    {"2.5E-2", true, 0.025},
        {"1,234.5", true, 1234.5}, {".5", true, 0.5},         {"5.", true, 5},        {"  2  ", true, 2},
        {"+4", true, 4},          {"1e-400", true, 0},
        {"1,,2", false, 0},       {",5", false, 0},           {"5,", false, 0},       {"1.2.3", false, 0},
        {"e5", false, 0},         {"1e", false, 0},           {"", false, 0},         {"abc", false, 0},
        {"1e400", false, 0},      {"4.99$", false, 0},        {".", false, 0},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -99;
        EXPECT_EQ(TryParseDouble(c.text, v), c.ok);
        // Unlike the integer test, this one does not check what v holds after a failure.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
        EXPECT_DOUBLE_EQ(ParseDoubleOrZero(c.text), c.ok ? c.value : 0.0);
    }
    double special = 0;
    // The special values are accepted when spelled out, although a number that overflows is
    // refused.
    EXPECT_TRUE(TryParseDouble("NaN", special));
    EXPECT_TRUE(std::isnan(special));
    EXPECT_TRUE(TryParseDouble("-Infinity", special));
    EXPECT_EQ(special, -std::numeric_limits<double>::infinity());

    float f = 0;
    EXPECT_TRUE(TryParseFloat("4.99", f));
    // Exact equality is meant: the text has to give the same float as the literal 4.99f.
    EXPECT_EQ(f, 4.99f);
    EXPECT_FALSE(TryParseFloat("1e39", f));  // beyond a float
    EXPECT_EQ(ParseFloatOrZero("x"), 0.0f);
}

TEST(Text, Split) {
    struct Case {
        const char* text;
        Strings keep;
        Strings drop;
    };
    // When empties are kept, n separators give n + 1 pieces, so "~" gives two empty ones and an
    // empty text gives one. When they are dropped, both give an empty list.
    const Case cases[] = {
        // clang-format off
        {"a~b~c", {"a", "b", "c"}, {"a", "b", "c"}},
        {"a~~b", {"a", "", "b"}, {"a", "b"}},
        {"~a~", {"", "a", ""}, {"a"}},
        {"~", {"", ""}, {}},
        {"", {""}, {}},
        {"dev~vx_1~639080424000000000~false", {"dev", "vx_1", "639080424000000000", "false"},
         {"dev", "vx_1", "639080424000000000", "false"}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Split(c.text, '~'), c.keep);
        EXPECT_EQ(Split(c.text, '~', SplitOptions::RemoveEmptyEntries), c.drop);
    }
    // Each character of the second argument separates on its own, so "3.,7" has an empty piece
    // between the point and the comma. With no separators, the text stays whole.
    EXPECT_EQ(SplitAny("3.5,7", ",."), (Strings{"3", "5", "7"}));
    EXPECT_EQ(SplitAny("3.,7", ",.", SplitOptions::RemoveEmptyEntries), (Strings{"3", "7"}));
    EXPECT_EQ(SplitAny("abc", ""), (Strings{"abc"}));
    // Here the whole separator must match: a single colon does not split, and a separator at the
    // end leaves an empty last piece.
    EXPECT_EQ(SplitOn("a::b::", "::"), (Strings{"a", "b", ""}));
    EXPECT_EQ(SplitOn("a:b", "::"), (Strings{"a:b"}));
}

TEST(Text, TrimCompareAndCase) {
    EXPECT_EQ(Trim("  a b \t\n"), "a b");
    EXPECT_EQ(TrimStart("  a "), "a ");
    EXPECT_EQ(TrimEnd("  a "), "  a");
    EXPECT_EQ(Trim("   "), "");
    // The second argument replaces the default white space as the set of characters to strip.
    EXPECT_EQ(Trim("xxaxx", "x"), "a");
    EXPECT_TRUE(IsEmptyOrWhiteSpace(" \t"));
    EXPECT_FALSE(IsEmptyOrWhiteSpace(" a"));

    EXPECT_TRUE(StartsWith("level_20_win", "level_"));
    EXPECT_FALSE(StartsWith("lev", "level"));
    EXPECT_TRUE(EndsWith("Patty.png", ".png"));
    EXPECT_TRUE(Contains("CoinProfit_drop", "drop"));
    EXPECT_TRUE(Contains("a~b", '~'));
    EXPECT_FALSE(Contains("abc", "abd"));

    // Ordinal: byte values decide; capitals sort before small letters; bytes past ASCII sort last.
    EXPECT_LT(CompareOrdinal("a", "b"), 0);
    EXPECT_LT(CompareOrdinal("B", "a"), 0);
    // Bytes have to be compared as unsigned; where char is signed, 0xC3 would be negative and sort
    // before "z".
    EXPECT_GT(CompareOrdinal("\xC3\xA9", "z"), 0);
    // When one text is a prefix of the other, the shorter sorts first.
    EXPECT_LT(CompareOrdinal("ab", "abc"), 0);
    EXPECT_EQ(CompareOrdinal("same", "same"), 0);

    EXPECT_TRUE(EqualsIgnoreCase("NewYork", "newyork"));
    EXPECT_FALSE(EqualsIgnoreCase("a", "ab"));
    EXPECT_FALSE(EqualsIgnoreCase("\xC3\xA9", "\xC3\x89"));  // ASCII folding only
    EXPECT_EQ(ToLower("NewYork \xC3\x89"), "newyork \xC3\x89");
    EXPECT_EQ(ToUpper("level_20"), "LEVEL_20");
}

TEST(Text, ReplaceAndJoin) {
    EXPECT_EQ(Replace("1.5m", "m", "min"), "1.5min");
    // The first two letters become one and the third is left over, giving "aa"; the result is not
    // shortened again.
    EXPECT_EQ(Replace("aaa", "aa", "a"), "aa");   // left to right, no overlaps
    EXPECT_EQ(Replace("aa", "a", "aa"), "aaaa");  // what was put in is not searched again
    EXPECT_EQ(Replace("$4.99", "$", ""), "4.99");
    // An empty search text matches nothing, so the input comes back unchanged.
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Join(",", Strings{"3103", "3105"}), "3103,3105");
    EXPECT_EQ(Join(", ", Strings{}), "");
    // Empty items still get their separators, so splitting "a~~b" with empties kept gives the same
    // three items back.
    EXPECT_EQ(Join("~", std::vector<std::string_view>{"a", "", "b"}), "a~~b");
}
