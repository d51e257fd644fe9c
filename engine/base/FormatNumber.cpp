/*
 * Turns a numeric argument and a layout into text. The argument is first normalised: an integer
 * keeps its exact decimal digits, while a floating value stays a double until the chosen layout
 * decides how many digits to extract. The layout is then tried as a standard one, a letter with an
 * optional precision, and falls through to the custom formatter when it does not have that form.
 * Standard layouts round a Number first and only then print its sign, integer digits, fraction and
 * exponent, because rounding can add a leading digit and move the scale. Signs, separators and the
 * words for NaN and infinity come from the Culture.
 */
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/base/FormatInternal.h"

namespace Engine::FormatInternal {
namespace {

// Dropping trailing zeros leaves the value alone, since scale counts from the first digit: "1200"
// with scale 4 becomes "12" with scale 4.
void StripTrailingZeros(Number& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    // Zero has one form, no digits and scale 0, so that later digit positions computed from scale
    // do not depend on where the zero came from.
    if (n.digits.empty()) {
        n.scale = 0;
    }
}

// 1200 gives digits "12" and scale 4. The scale must be taken before the zeros are stripped, while
// the digit count still equals the number of integer places.
Number FromUnsigned(std::uint64_t v, bool negative) {
    Number n;
    // Zero must have no digits, and it leaves here without a sign.
    if (v == 0) return n;
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    n.digits.assign(buf, r.ptr);
    n.scale = static_cast<int>(n.digits.size());
    n.negative = negative;
    StripTrailingZeros(n);
    return n;
}

Number FromInt(std::int64_t v) {
    // Negates in unsigned arithmetic, because the smallest int64 has no positive counterpart and
    // -v would overflow. Its magnitude comes out as 2^63.
    std::uint64_t mag = v < 0 ? (~static_cast<std::uint64_t>(v) + 1) : static_cast<std::uint64_t>(v);
    return FromUnsigned(mag, v < 0);
}

// The digits of a non-zero magnitude written as "d.ddddde[+-]XX".
Number FromScientific(const char* text, bool negative) {
    Number n;
    n.negative = negative;
    const char* p = text;
    // Takes digits only, so whatever character stands as the decimal point is skipped.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') n.digits += *p;
    int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    // The text has one digit before the point and a Number has none, hence one more: 1.5e+02 gives
    // digits "15" and scale 3, that is 0.15 x 10^3.
    n.scale = exp + 1;
    std::size_t first = n.digits.find_first_not_of('0');
    if (first == std::string::npos) return Number{};
    n.digits.erase(0, first);
    StripTrailingZeros(n);
    return n;
}

// The value correctly rounded to `precision` significant digits.
Number FromDouble(double v, int precision) {
    // Negative zero also equals 0, so it loses its sign here.
    if (v == 0) return Number{};
    char buf[64];
    // The format prints one digit before the point and precision - 1 after it, which makes
    // `precision` significant digits. The sign is passed separately, so only the magnitude is
    // printed.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(v));
    return FromScientific(buf, std::signbit(v));
}

// The shortest digits that read back as the same value.
Number FromDoubleShortest(double v, bool isFloat) {
    if (v == 0) return Number{};
    char buf[64];
    // The float overload matters: 0.1f gives "1e-01" as a float, but as a double it would need
    // many more digits to read back exactly. to_chars writes no terminator, and FromScientific
    // reads up to one, so it is added below.
    std::to_chars_result r =
        isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(std::fabs(v)), std::chars_format::scientific)
                : std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    *r.ptr = '\0';
    return FromScientific(buf, std::signbit(v));
}

// Integer digits with group separators.
std::string IntegerPart(const Number& n, bool group, const Culture& c) {
    std::string intDigits;
    // Digits "12" with scale 4 give "1200", and digits "12345" with scale 3 give "123". With scale
    // 0 or less the value is below 1, and the integer part becomes "0".
    if (n.scale > 0) {
        intDigits = n.digits.substr(0, std::min<std::size_t>(n.digits.size(), static_cast<std::size_t>(n.scale)));
        intDigits.append(static_cast<std::size_t>(n.scale) - intDigits.size(), '0');
    }
    // g++ 12 at -O3 sees an impossible size or overlap in std::string's inlined copy (a known false positive).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Warray-bounds"
    if (intDigits.empty()) intDigits = "0";
#pragma GCC diagnostic pop
    // A group size of 0 or less turns grouping off, which also keeps the remainder below from
    // dividing by zero.
    if (!group || c.groupSize <= 0) return intDigits;
    std::string out;
    std::size_t len = intDigits.size();
    for (std::size_t i = 0; i < len; ++i) {
        out += intDigits[i];
        // Counts the digits still to come, so groups line up from the right: with size 3, 1234567
        // gets a separator where 6 and 3 digits are left, giving 1 234 567 with the culture's
        // separator in the gaps.
        std::size_t left = len - i - 1;
        if (left > 0 && left % static_cast<std::size_t>(c.groupSize) == 0) out += c.groupSeparator;
    }
    return out;
}

std::string Fixed(Number n, int decimals, bool group, const Culture& c) {
    // The kept digits are the integer places plus the decimals. 123.456 has scale 3, so two
    // decimals keep 5 digits, "12346", printed as 123.46. For 0.004, scale -2 and one decimal give
    // -1, which RoundNumber turns into zero.
    RoundNumber(n, n.scale + decimals);
    std::string out = n.negative ? c.negativeSign : "";
    out += IntegerPart(n, group, c);
    if (decimals > 0) out += c.decimalSeparator + FractionPart(n, decimals);
    return out;
}

std::string ExponentText(int exp, char e, int minDigits, bool plusSign) {
    std::string out(1, e);
    if (exp < 0) {
        out += '-';
        exp = -exp;
    } else if (plusSign) {
        out += '+';
    }
    std::string d = std::to_string(exp);
    // Padding goes between the sign and the digits: 5 with three digits gives E+005.
    if (static_cast<int>(d.size()) < minDigits) d.insert(0, static_cast<std::size_t>(minDigits) - d.size(), '0');
    return out + d;
}

std::string Scientific(Number n, int decimals, char e, const Culture& c) {
    // One digit stands before the point, hence decimals + 1. Rounding 9.99 to one decimal leaves
    // "1" with the scale raised by one, so the exponent below is read only after this.
    RoundNumber(n, decimals + 1);
    std::string out = n.negative ? c.negativeSign : "";
    out += n.digits.empty() ? '0' : n.digits[0];
    if (decimals > 0) {
        out += c.decimalSeparator;
        for (int i = 1; i <= decimals; ++i)
            out += static_cast<std::size_t>(i) < n.digits.size() ? n.digits[static_cast<std::size_t>(i)] : '0';
    }
    // Zero has no leading digit to take an exponent from, so it prints with exponent 0.
    int exp = n.digits.empty() ? 0 : n.scale - 1;
    return out + ExponentText(exp, e, 3, true);
}

// The general form: fixed unless the exponent is too big for the digits or below -5.
std::string General(Number n, int maxDigits, char e, const Culture& c) {
    RoundNumber(n, maxDigits);
    std::string out = n.negative ? c.negativeSign : "";
    if (n.digits.empty()) return out + "0";
    int digPos = n.scale;
    bool scientific = false;
    // With 15 digits, 10^15 has scale 16 and goes scientific. At the small end 0.000123 has scale
    // -3 and stays fixed, while 0.0000123 has scale -4 and becomes 1.23E-05.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    std::size_t di = 0;
    if (digPos > 0) {
        for (int i = 0; i < digPos; ++i) out += di < n.digits.size() ? n.digits[di++] : '0';
    } else {
        out += '0';
    }
    if (di < n.digits.size() || digPos < 0) {
        out += c.decimalSeparator;
        // A negative scale counts the zeros between the point and the first digit: scale -3 gives
        // 0.000 and then the digits.
        for (int i = digPos; i < 0; ++i) out += '0';
        while (di < n.digits.size()) out += n.digits[di++];
    }
    if (scientific) out += ExponentText(n.scale - 1, e, 2, true);
    return out;
}

std::string Hex(const NumericArg& a, int minDigits, bool upper) {
    std::uint64_t v = a.bits;
    // Narrower integers arrive sign-extended to 64 bits. The mask cuts them to their own width, so
    // -1 in 4 bytes prints as ffffffff. Eight bytes are left out because a shift by 64 is
    // undefined.
    if (a.intBytes < 8) v &= (std::uint64_t{1} << (a.intBytes * 8)) - 1;
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
    std::string s(buf, r.ptr);
    if (upper)
        for (auto& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, static_cast<std::size_t>(minDigits) - s.size(), '0');
    return s;
}

// Standard formats: a letter and up to two digits of precision.
std::optional<std::string> StandardNumber(const NumericArg& a, std::string_view layout, const Culture& c) {
    // Returns nullopt when the layout does not look standard, which sends it to the custom
    // formatter; a standard-looking layout with an unknown letter throws instead. "N2" is
    // standard, "N2x" and "0.00" are not.
    if (layout.empty()) layout = "G";
    char letter = layout[0];
    if (!std::isalpha(static_cast<unsigned char>(letter)) || layout.size() > 3) return std::nullopt;
    // -1 means no precision was written, which several letters treat differently from an explicit
    // 0.
    int precision = -1;
    if (layout.size() > 1) {
        precision = 0;
        for (char ch : layout.substr(1)) {
            if (ch < '0' || ch > '9') return std::nullopt;
            precision = precision * 10 + (ch - '0');
        }
    }
    char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // D and X are left out so that a NaN or infinity still reaches their check for an integer and
    // throws.
    if (a.special && up != 'X' && up != 'D') return SpecialText(a.value, c);
    switch (up) {
        case 'D': {
            if (!a.isInteger) throw FormatError("format \"" + std::string(layout) + "\" takes an integer");
            Number n = a.exact;
            std::string digits = n.digits.empty() ? "0" : IntegerPart(n, false, c);
            // The sign is not part of the width: -5 in "D3" prints as 005 after the negative sign.
            if (precision > 0 && static_cast<int>(digits.size()) < precision)
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            return (n.negative ? c.negativeSign : "") + digits;
        }
        case 'X': {
            if (!a.isInteger) throw FormatError("format \"" + std::string(layout) + "\" takes an integer");
            return Hex(a, precision, letter == 'X');
        }
        case 'E': {
            int dec = precision < 0 ? 6 : precision;
            // A floating value is first cut to the digits its type holds, 15 for a double, so that
            // binary noise does not show. Only a request for more digits than that reads 17, or 9
            // for a float.
            int digits = a.isInteger ? dec + 1 : (dec + 1 > TypeDigits(a) ? (a.isFloat ? 9 : 17) : TypeDigits(a));
            return Scientific(ToNumber(a, digits), dec, letter, c);
        }
        case 'F':
        case 'N': {
            int dec = precision < 0 ? c.numberDecimalDigits : precision;
            return Fixed(ToNumber(a, TypeDigits(a)), dec, up == 'N', c);
        }
        case 'G': {
            char e = letter == 'g' ? 'e' : 'E';
            if (a.isInteger) {
                Number n = a.exact;
                if (precision <= 0) {
                    // Integers print every digit by default.
                    std::string out = n.negative ? c.negativeSign : "";
                    return out + (n.digits.empty() ? "0" : IntegerPart(n, false, c));
                }
                return General(n, precision, e, c);
            }
            int typeDigits = TypeDigits(a);
            int digits = precision <= 0 ? typeDigits : (precision > typeDigits ? (a.isFloat ? 9 : 17) : typeDigits);
            int maxDigits = precision <= 0 ? typeDigits : precision;
            return General(FromDouble(a.value, digits), maxDigits, e, c);
        }
        case 'R': {
            if (a.isInteger) throw FormatError("format \"" + std::string(layout) + "\" takes a floating value");
            Number n = FromDoubleShortest(a.value, a.isFloat);
            int typeDigits = TypeDigits(a);
            // Shortest digits that fit the type keep its usual threshold for scientific form.
            // Longer ones raise the limit to 17, or 9 for a float, so that General does not round
            // away digits needed to read the value back.
            int maxDigits = static_cast<int>(n.digits.size()) <= typeDigits ? typeDigits : (a.isFloat ? 9 : 17);
            return General(n, maxDigits, letter == 'r' ? 'e' : 'E', c);
        }
        default: throw FormatError("unknown number format \"" + std::string(layout) + "\"");
    }
}

NumericArg ToNumeric(const FormatArg& v) {
    NumericArg a;
    switch (v.kind()) {
        case FormatArg::Kind::Int:
            a.isInteger = true;
            a.exact = FromInt(v.asInt());
            a.intBytes = v.intBytes();
            a.bits = static_cast<std::uint64_t>(v.asInt());
            break;
        case FormatArg::Kind::UInt:
            a.isInteger = true;
            a.isUnsigned = true;
            a.exact = FromUnsigned(v.asUInt(), false);
            a.intBytes = v.intBytes();
            a.bits = v.asUInt();
            break;
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double:
            a.isFloat = v.kind() == FormatArg::Kind::Float;
            a.value = v.asDouble();
            a.special = !std::isfinite(a.value);
            break;
        default: break;
    }
    return a;
}

}  // namespace

// Keeps `pos` digits counted from the first one, rounding half away from zero.
void RoundNumber(Number& n, int pos) {
    if (pos < 0) {
        // Every digit lies beyond the kept place: the value rounds to zero.
        n = Number{};
        return;
    }
    if (static_cast<std::size_t>(pos) >= n.digits.size()) {
        StripTrailingZeros(n);
        return;
    }
    // The first dropped digit alone decides, which is half away from zero since the sign is kept
    // apart. The test must come before resize cuts that digit off.
    bool up = n.digits[static_cast<std::size_t>(pos)] >= '5';
    n.digits.resize(static_cast<std::size_t>(pos));
    if (up) {
        int i = pos - 1;
        while (i >= 0 && n.digits[static_cast<std::size_t>(i)] == '9') {
            n.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        // Every kept digit was 9, or none was kept, so the carry becomes a new first digit. 9.96
        // at 2 digits goes from "996" to "00", then "100", and the scale rises from 1 to 2, giving
        // 10. With pos 0, 0.7 becomes 1.
        if (i < 0) {
            n.digits.insert(n.digits.begin(), '1');
            n.scale += 1;
        } else {
            n.digits[static_cast<std::size_t>(i)] += 1;
        }
    }
    StripTrailingZeros(n);
    // A value that rounds away to nothing prints without a sign.
    if (n.digits.empty()) n.negative = false;
}

std::string SpecialText(double v, const Culture& c) {
    if (std::isnan(v)) return c.nanSymbol;
    return v > 0 ? c.positiveInfinity : c.negativeInfinity;
}

Number ToNumber(const NumericArg& a, int precision) {
    if (a.isInteger) return a.exact;
    return FromDouble(a.value, precision);
}

std::string FractionPart(const Number& n, int decimals) {
    std::string frac;
    for (int i = 0; i < decimals; ++i) {
        // A negative index is a place between the point and the first digit: 0.05 has digits "5"
        // and scale -1, so two decimals give "0" and then "5". Digits past `decimals` are cut, not
        // rounded, so the number must be rounded beforehand.
        int idx = n.scale + i;
        frac += (idx >= 0 && static_cast<std::size_t>(idx) < n.digits.size()) ? n.digits[static_cast<std::size_t>(idx)]
                                                                              : '0';
    }
    return frac;
}

std::string FormatNumber(const FormatArg& v, std::string_view layout, const Culture& c) {
    NumericArg a = ToNumeric(v);
    if (auto s = StandardNumber(a, layout, c)) return *s;
    return CustomNumber(a, layout, c);
}

}  // namespace Engine::FormatInternal
