#pragma once
// The formatter's sections, one file each: numbers in standard layouts, custom number layouts, dates and
// reading dates back. Only the formatter's own .cpp files include this; the public face is Format.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Format.h"

namespace Engine::FormatInternal {

// A number as decimal digits: value = 0.d1d2d3... x 10^scale. No leading zeros; zero has no digits.
struct Number {
    bool negative = false;
    std::string digits;
    int scale = 0;
};

// A numeric argument as the number layouts read it.
struct NumericArg {
    bool isInteger = false;
    bool isFloat = false;  // single precision
    bool special = false;  // NaN or an infinity
    double value = 0;
    Number exact;  // integers only
    int intBytes = 8;
    bool isUnsigned = false;
    std::uint64_t bits = 0;  // two's complement of an integer, for hex
};

// Keeps `pos` digits counted from the first one, rounding half away from zero.
void RoundNumber(Number& n, int pos);
// `decimals` digits after the point, zeros where the number has none.
std::string FractionPart(const Number& n, int decimals);
// The culture's text for NaN or an infinity.
std::string SpecialText(double v, const Culture& c);
// The digits the argument's type holds (7 for float, 15 for double), to which it is first cut.
inline int TypeDigits(const NumericArg& a) { return a.isFloat ? 7 : 15; }
// The argument's digits: an integer's exact ones, a floating value's rounded to `precision`.
Number ToNumber(const NumericArg& a, int precision);

// A layout of 0 # . , % ; with quoted and escaped literals (anything that is not a standard layout).
std::string CustomNumber(const NumericArg& a, std::string_view layout, const Culture& c);
// A number in a standard layout or, failing that, a custom one. Throws FormatError.
std::string FormatNumber(const FormatArg& v, std::string_view layout, const Culture& c);
// A date in a standard (one letter, "" = "G") or custom layout. Throws FormatError.
std::string FormatDate(DateTime t, std::string_view layout, const Culture& c);

// How many times the letter at `at` stands in a row from there (at least 1): a layout's field width.
inline int RunLength(std::string_view layout, std::size_t at) {
    std::size_t n = 1;
    while (at + n < layout.size() && layout[at + n] == layout[at]) ++n;
    return static_cast<int>(n);
}
// `v` in at least `width` digits, zeros in front.
std::string Pad(int v, int width);
inline bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace Engine::FormatInternal
