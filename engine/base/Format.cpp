#include "engine/base/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/base/StaticReset.h"

namespace Engine {
namespace {

// ---------------------------------------------------------------------------------------------------------
// Culture setting

struct CultureHolder {
    std::mutex mutex;
    std::shared_ptr<const Culture> current = std::make_shared<const Culture>(Culture::English());
};

CultureHolder& Holder() {
    static CultureHolder h;
    return h;
}

StaticReset cultureReset{[] {
    auto& h = Holder();
    std::lock_guard lock(h.mutex);
    h.current = std::make_shared<const Culture>(Culture::English());
}};

[[noreturn]] void Bad(std::string_view format, std::string_view what) {
    throw FormatError("bad format text \"" + std::string(format) + "\": " + std::string(what));
}

// ---------------------------------------------------------------------------------------------------------
// Numbers as decimal digits: value = 0.d1d2d3... x 10^scale. No leading zeros; zero has no digits.

struct Number {
    bool negative = false;
    std::string digits;
    int scale = 0;
};

void StripTrailingZeros(Number& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) {
        n.scale = 0;
    }
}

Number FromUnsigned(std::uint64_t v, bool negative) {
    Number n;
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
    std::uint64_t mag = v < 0 ? (~static_cast<std::uint64_t>(v) + 1) : static_cast<std::uint64_t>(v);
    return FromUnsigned(mag, v < 0);
}

// The value correctly rounded to `precision` significant digits.
Number FromDouble(double v, int precision) {
    Number n;
    n.negative = std::signbit(v);
    if (v == 0) {
        n.negative = false;
        return n;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(v));
    // "d.ddddde[+-]XX"
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') n.digits += *p;
    int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    n.scale = exp + 1;
    std::size_t first = n.digits.find_first_not_of('0');
    if (first == std::string::npos) return Number{};
    n.digits.erase(0, first);
    StripTrailingZeros(n);
    return n;
}

// The shortest digits that read back as the same value.
Number FromDoubleShortest(double v, bool isFloat) {
    Number n;
    n.negative = std::signbit(v);
    if (v == 0) {
        n.negative = false;
        return n;
    }
    char buf[64];
    std::to_chars_result r = isFloat
        ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(std::fabs(v)), std::chars_format::scientific)
        : std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    *r.ptr = '\0';
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') n.digits += *p;
    int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    n.scale = exp + 1;
    StripTrailingZeros(n);
    return n;
}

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
    bool up = n.digits[static_cast<std::size_t>(pos)] >= '5';
    n.digits.resize(static_cast<std::size_t>(pos));
    if (up) {
        int i = pos - 1;
        while (i >= 0 && n.digits[static_cast<std::size_t>(i)] == '9') {
            n.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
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

struct NumericArg {
    bool isInteger = false;
    bool isFloat = false;  // single precision
    bool special = false;  // NaN or an infinity
    double value = 0;
    Number exact;          // integers only
    int intBytes = 8;
    bool isUnsigned = false;
    std::uint64_t bits = 0;  // two's complement of an integer, for hex
};

std::string SpecialText(double v, const Culture& c) {
    if (std::isnan(v)) return c.nanSymbol;
    return v > 0 ? c.positiveInfinity : c.negativeInfinity;
}

int TypeDigits(const NumericArg& a) { return a.isFloat ? 7 : 15; }

Number ToNumber(const NumericArg& a, int precision) {
    if (a.isInteger) return a.exact;
    return FromDouble(a.value, precision);
}

// Integer digits with group separators.
std::string IntegerPart(const Number& n, bool group, const Culture& c) {
    std::string intDigits;
    if (n.scale > 0) {
        intDigits = n.digits.substr(0, std::min<std::size_t>(n.digits.size(), static_cast<std::size_t>(n.scale)));
        intDigits.append(static_cast<std::size_t>(n.scale) - intDigits.size(), '0');
    }
    if (intDigits.empty()) intDigits = "0";
    if (!group || c.groupSize <= 0) return intDigits;
    std::string out;
    std::size_t len = intDigits.size();
    for (std::size_t i = 0; i < len; ++i) {
        out += intDigits[i];
        std::size_t left = len - i - 1;
        if (left > 0 && left % static_cast<std::size_t>(c.groupSize) == 0) out += c.groupSeparator;
    }
    return out;
}

std::string FractionPart(const Number& n, int decimals) {
    std::string frac;
    for (int i = 0; i < decimals; ++i) {
        int idx = n.scale + i;
        frac += (idx >= 0 && static_cast<std::size_t>(idx) < n.digits.size()) ? n.digits[static_cast<std::size_t>(idx)]
                                                                              : '0';
    }
    return frac;
}

std::string Fixed(Number n, int decimals, bool group, const Culture& c) {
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
    if (static_cast<int>(d.size()) < minDigits) d.insert(0, static_cast<std::size_t>(minDigits) - d.size(), '0');
    return out + d;
}

std::string Scientific(Number n, int decimals, char e, const Culture& c) {
    RoundNumber(n, decimals + 1);
    std::string out = n.negative ? c.negativeSign : "";
    out += n.digits.empty() ? '0' : n.digits[0];
    if (decimals > 0) {
        out += c.decimalSeparator;
        for (int i = 1; i <= decimals; ++i)
            out += static_cast<std::size_t>(i) < n.digits.size() ? n.digits[static_cast<std::size_t>(i)] : '0';
    }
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
        for (int i = digPos; i < 0; ++i) out += '0';
        while (di < n.digits.size()) out += n.digits[di++];
    }
    if (scientific) out += ExponentText(n.scale - 1, e, 2, true);
    return out;
}

std::string Hex(const NumericArg& a, int minDigits, bool upper) {
    std::uint64_t v = a.bits;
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
    if (layout.empty()) layout = "G";
    char letter = layout[0];
    if (!std::isalpha(static_cast<unsigned char>(letter)) || layout.size() > 3) return std::nullopt;
    int precision = -1;
    if (layout.size() > 1) {
        precision = 0;
        for (char ch : layout.substr(1)) {
            if (ch < '0' || ch > '9') return std::nullopt;
            precision = precision * 10 + (ch - '0');
        }
    }
    char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (a.special && up != 'X' && up != 'D') return SpecialText(a.value, c);
    switch (up) {
        case 'D': {
            if (!a.isInteger) throw FormatError("format \"" + std::string(layout) + "\" takes an integer");
            Number n = a.exact;
            std::string digits = n.digits.empty() ? "0" : IntegerPart(n, false, c);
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
            int maxDigits = static_cast<int>(n.digits.size()) <= typeDigits ? typeDigits : (a.isFloat ? 9 : 17);
            return General(n, maxDigits, letter == 'r' ? 'e' : 'E', c);
        }
        default:
            throw FormatError("unknown number format \"" + std::string(layout) + "\"");
    }
}

// ---------------------------------------------------------------------------------------------------------
// Custom number formats: 0 # . , % ; with quoted and escaped literals.

std::vector<std::string_view> SplitSections(std::string_view layout) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        char ch = layout[i];
        if (quote) {
            if (ch == quote) quote = 0;
        } else if (ch == '\\') {
            ++i;
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
        } else if (ch == ';') {
            out.push_back(layout.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(layout.substr(start));
    return out;
}

struct Token {
    enum Type { Digit, Point, Literal, Percent } type;
    char placeholder = 0;  // '0' or '#'
    bool integerPart = true;
    std::string text;
};

struct Section {
    std::vector<Token> tokens;
    int intPlaceholders = 0;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool group = false;
    int scaleBy1000 = 0;
    int percents = 0;
};

Section ParseSection(std::string_view s) {
    Section sec;
    bool afterPoint = false;
    int firstZero = -1;  // index among integer placeholders
    std::vector<int> commaBefore;  // integer placeholders seen when each integer-part comma came
    for (std::size_t i = 0; i < s.size(); ++i) {
        char ch = s[i];
        switch (ch) {
            case '0':
            case '#': {
                Token t{Token::Digit, ch, !afterPoint, {}};
                if (!afterPoint) {
                    if (ch == '0' && firstZero < 0) firstZero = sec.intPlaceholders;
                    ++sec.intPlaceholders;
                } else {
                    ++sec.maxDec;
                    if (ch == '0') sec.minDec = sec.maxDec;
                }
                sec.tokens.push_back(t);
                break;
            }
            case '.':
                if (!afterPoint) {
                    afterPoint = true;
                    sec.tokens.push_back({Token::Point, 0, false, {}});
                }
                break;
            case ',':
                if (!afterPoint) commaBefore.push_back(sec.intPlaceholders);
                break;
            case '%':
                ++sec.percents;
                sec.tokens.push_back({Token::Percent, 0, !afterPoint, "%"});
                break;
            case '\\':
                if (i + 1 < s.size()) sec.tokens.push_back({Token::Literal, 0, !afterPoint, std::string(1, s[++i])});
                break;
            case '\'':
            case '"': {
                std::size_t end = s.find(ch, i + 1);
                if (end == std::string_view::npos) end = s.size();
                sec.tokens.push_back({Token::Literal, 0, !afterPoint, std::string(s.substr(i + 1, end - i - 1))});
                i = end;
                break;
            }
            default:
                sec.tokens.push_back({Token::Literal, 0, !afterPoint, std::string(1, ch)});
        }
    }
    // A comma between integer placeholders groups; commas right after the last one scale by 1000 each.
    for (int at : commaBefore) {
        if (at > 0 && at < sec.intPlaceholders) sec.group = true;
        else if (at == sec.intPlaceholders && at > 0) ++sec.scaleBy1000;
    }
    sec.minInt = firstZero < 0 ? 0 : sec.intPlaceholders - firstZero;
    return sec;
}

std::string RenderSection(const Section& sec, Number n, bool withSign, const Culture& c) {
    if (!n.digits.empty()) n.scale += 2 * sec.percents - 3 * sec.scaleBy1000;
    RoundNumber(n, n.scale + sec.maxDec);
    // Integer digits, padded to the minimum.
    std::string intDigits;
    if (n.scale > 0) {
        intDigits = n.digits.substr(0, std::min<std::size_t>(n.digits.size(), static_cast<std::size_t>(n.scale)));
        intDigits.append(static_cast<std::size_t>(n.scale) - intDigits.size(), '0');
    }
    if (static_cast<int>(intDigits.size()) < sec.minInt)
        intDigits.insert(0, static_cast<std::size_t>(sec.minInt) - intDigits.size(), '0');
    std::string frac = FractionPart(n, sec.maxDec);
    while (static_cast<int>(frac.size()) > sec.minDec && frac.back() == '0') frac.pop_back();

    const int len = static_cast<int>(intDigits.size());
    auto emitDigit = [&](std::string& out, int posFromRight) {
        out += intDigits[static_cast<std::size_t>(len - 1 - posFromRight)];
        if (sec.group && c.groupSize > 0 && posFromRight > 0 && posFromRight % c.groupSize == 0)
            out += c.groupSeparator;
    };

    std::string out;
    int placeholder = 0;  // integer placeholders passed
    int fracIndex = 0;
    bool extrasDone = false;
    auto emitExtras = [&] {
        // Digits beyond the placeholders go where the first one stands.
        if (extrasDone) return;
        extrasDone = true;
        for (int r = len - 1; r >= sec.intPlaceholders; --r) emitDigit(out, r);
    };
    for (const Token& t : sec.tokens) {
        switch (t.type) {
            case Token::Digit:
                if (t.integerPart) {
                    emitExtras();
                    int r = sec.intPlaceholders - 1 - placeholder;
                    if (r < len) emitDigit(out, r);
                    ++placeholder;
                } else {
                    if (fracIndex < static_cast<int>(frac.size())) out += frac[static_cast<std::size_t>(fracIndex)];
                    ++fracIndex;
                }
                break;
            case Token::Point:
                emitExtras();
                if (!frac.empty()) out += c.decimalSeparator;
                break;
            case Token::Percent:
            case Token::Literal:
                out += t.text;
                break;
        }
    }
    if (withSign && n.negative && (!intDigits.empty() || !frac.empty())) out.insert(0, c.negativeSign);
    return out;
}

std::string CustomNumber(const NumericArg& a, std::string_view layout, const Culture& c) {
    if (a.special) return SpecialText(a.value, c);
    auto sections = SplitSections(layout);
    Number n = ToNumber(a, TypeDigits(a));
    bool negative = n.negative;
    bool zero = n.digits.empty();
    std::size_t which = 0;
    if (zero && sections.size() >= 3)
        which = 2;
    else if (negative && sections.size() >= 2)
        which = 1;
    std::string_view chosen = sections[which];
    // An empty negative or zero section stands for the first one.
    bool explicitNegative = which == 1 && !chosen.empty();
    if (chosen.empty()) chosen = sections[0];
    Section sec = ParseSection(chosen);
    Number rounded = n;
    if (!rounded.digits.empty()) rounded.scale += 2 * sec.percents - 3 * sec.scaleBy1000;
    RoundNumber(rounded, rounded.scale + sec.maxDec);
    if (!zero && rounded.digits.empty() && sections.size() >= 3 && !sections[2].empty()) {
        return RenderSection(ParseSection(sections[2]), Number{}, false, c);
    }
    if (explicitNegative) {
        n.negative = false;
        return RenderSection(sec, n, false, c);
    }
    return RenderSection(sec, n, true, c);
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
        default:
            break;
    }
    return a;
}

std::string FormatNumber(const FormatArg& v, std::string_view layout, const Culture& c) {
    NumericArg a = ToNumeric(v);
    if (auto s = StandardNumber(a, layout, c)) return *s;
    return CustomNumber(a, layout, c);
}

// ---------------------------------------------------------------------------------------------------------
// Dates

std::string Pad(int v, int width) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

std::string CustomDate(DateTime t, std::string_view f, const Culture& c);

std::string StandardDatePattern(char letter, const Culture& c, bool& found) {
    found = true;
    switch (letter) {
        case 'd': return c.shortDatePattern;
        case 'D': return c.longDatePattern;
        case 't': return c.shortTimePattern;
        case 'T': return c.longTimePattern;
        case 'f': return c.longDatePattern + " " + c.shortTimePattern;
        case 'F': return c.longDatePattern + " " + c.longTimePattern;
        case 'g': return c.shortDatePattern + " " + c.shortTimePattern;
        case 'G': return c.shortDatePattern + " " + c.longTimePattern;
        case 'M':
        case 'm': return c.monthDayPattern;
        case 'Y':
        case 'y': return c.yearMonthPattern;
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'o':
        case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffff";
        default: found = false; return {};
    }
}

std::string CustomDate(DateTime t, std::string_view f, const Culture& c) {
    std::string out;
    std::size_t i = 0;
    auto run = [&](char ch) {
        std::size_t n = 1;
        while (i + n < f.size() && f[i + n] == ch) ++n;
        return static_cast<int>(n);
    };
    while (i < f.size()) {
        char ch = f[i];
        int n = 1;
        switch (ch) {
            case 'd':
                n = run(ch);
                if (n <= 2) out += Pad(t.Day(), n);
                else if (n == 3) out += c.abbreviatedDayNames[static_cast<std::size_t>(t.DayOfWeek())];
                else out += c.dayNames[static_cast<std::size_t>(t.DayOfWeek())];
                break;
            case 'M':
                n = run(ch);
                if (n <= 2) out += Pad(t.Month(), n);
                else if (n == 3) out += c.abbreviatedMonthNames[static_cast<std::size_t>(t.Month() - 1)];
                else out += c.monthNames[static_cast<std::size_t>(t.Month() - 1)];
                break;
            case 'y':
                n = run(ch);
                if (n <= 2) out += Pad(t.Year() % 100, n);
                else out += Pad(t.Year(), n);
                break;
            case 'h':
                n = run(ch);
                out += Pad(t.Hour() % 12 == 0 ? 12 : t.Hour() % 12, std::min(n, 2));
                break;
            case 'H':
                n = run(ch);
                out += Pad(t.Hour(), std::min(n, 2));
                break;
            case 'm':
                n = run(ch);
                out += Pad(t.Minute(), std::min(n, 2));
                break;
            case 's':
                n = run(ch);
                out += Pad(t.Second(), std::min(n, 2));
                break;
            case 'f':
            case 'F': {
                n = run(ch);
                if (n > 7) throw FormatError("date format \"" + std::string(f) + "\": too many fraction digits");
                std::string frac = Pad(static_cast<int>(t.TimeOfDayTicks() % TicksPerSecond), 7);
                frac.resize(static_cast<std::size_t>(n));
                if (ch == 'F') {
                    while (!frac.empty() && frac.back() == '0') frac.pop_back();
                    // A removed fraction takes its point with it.
                    if (frac.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += frac;
                break;
            }
            case 't':
                n = run(ch);
                {
                    const std::string& mark = t.Hour() < 12 ? c.amDesignator : c.pmDesignator;
                    out += n == 1 ? mark.substr(0, 1) : mark;
                }
                break;
            case 'z': {
                n = run(ch);
                int minutes = static_cast<int>(Clock::UtcOffsetTicksAt(Clock::ToUtcTicks(t.Ticks())) / TicksPerMinute);
                char sign = minutes < 0 ? '-' : '+';
                minutes = std::abs(minutes);
                out += sign;
                if (n == 1) out += std::to_string(minutes / 60);
                else if (n == 2) out += Pad(minutes / 60, 2);
                else out += Pad(minutes / 60, 2) + ":" + Pad(minutes % 60, 2);
                break;
            }
            case 'K':
                break;  // a date here carries no kind
            case ':':
                out += c.timeSeparator;
                break;
            case '/':
                out += c.dateSeparator;
                break;
            case '\'':
            case '"': {
                std::size_t end = f.find(ch, i + 1);
                if (end == std::string_view::npos)
                    throw FormatError("date format \"" + std::string(f) + "\": unclosed quote");
                out += f.substr(i + 1, end - i - 1);
                n = static_cast<int>(end - i + 1);
                break;
            }
            case '%':
                break;  // marks a one-letter custom format
            case '\\':
                if (i + 1 >= f.size()) throw FormatError("date format \"" + std::string(f) + "\": trailing escape");
                out += f[i + 1];
                n = 2;
                break;
            default:
                out += ch;
        }
        i += static_cast<std::size_t>(n);
    }
    return out;
}

std::string FormatDate(DateTime t, std::string_view layout, const Culture& c) {
    if (layout.empty()) layout = "G";
    if (layout.size() == 1) {
        bool found = false;
        std::string pattern = StandardDatePattern(layout[0], c, found);
        if (!found) throw FormatError("unknown date format \"" + std::string(layout) + "\"");
        return CustomDate(t, pattern, c);
    }
    return CustomDate(t, layout, c);
}

// ---------------------------------------------------------------------------------------------------------

std::string FormatValue(const FormatArg& v, std::string_view layout, const Culture& c) {
    switch (v.kind()) {
        case FormatArg::Kind::String:
            return v.asString();  // texts take no format
        case FormatArg::Kind::Bool:
            return v.asBool() ? "True" : "False";
        case FormatArg::Kind::Date:
            return FormatDate(DateTime(v.asInt()), layout, c);
        default:
            return FormatNumber(v, layout, c);
    }
}

std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

// ---------------------------------------------------------------------------------------------------------

Culture Culture::English() { return Culture{}; }

Culture Culture::Invariant() {
    Culture c;
    c.name = "";
    c.shortDatePattern = "MM/dd/yyyy";
    c.longDatePattern = "dddd, dd MMMM yyyy";
    c.shortTimePattern = "HH:mm";
    c.longTimePattern = "HH:mm:ss";
    return c;
}

std::optional<Culture> Culture::ByName(std::string_view name) {
    if (name == "en-US" || name == "en") return English();
    if (name.empty() || name == "invariant") return Invariant();
    return std::nullopt;
}

std::shared_ptr<const Culture> Culture::Current() {
    auto& h = Holder();
    std::lock_guard lock(h.mutex);
    return h.current;
}

void Culture::SetCurrent(Culture culture) {
    auto next = std::make_shared<const Culture>(std::move(culture));
    auto& h = Holder();
    std::lock_guard lock(h.mutex);
    h.current = std::move(next);
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
    auto culture = Culture::Current();
    return FormatList(format, args, *culture);
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args, const Culture& culture) {
    std::string out;
    out.reserve(format.size() + 16);
    const std::size_t len = format.size();
    std::size_t pos = 0;
    while (true) {
        while (pos < len) {
            char ch = format[pos++];
            if (ch == '}') {
                if (pos < len && format[pos] == '}') {
                    ++pos;
                } else {
                    Bad(format, "a '}' without its '{' at position " + std::to_string(pos - 1));
                }
            } else if (ch == '{') {
                if (pos < len && format[pos] == '{') {
                    ++pos;
                } else {
                    --pos;
                    break;
                }
            }
            out += ch;
        }
        if (pos == len) break;
        std::size_t itemStart = pos;
        ++pos;  // past '{'
        if (pos == len || !IsDigit(format[pos]))
            Bad(format, "an item without an argument number at position " + std::to_string(itemStart));
        std::size_t index = 0;
        while (pos < len && IsDigit(format[pos])) {
            index = index * 10 + static_cast<std::size_t>(format[pos++] - '0');
            if (index >= 1000000) Bad(format, "argument number too large");
        }
        while (pos < len && format[pos] == ' ') ++pos;
        bool leftAlign = false;
        std::size_t width = 0;
        if (pos < len && format[pos] == ',') {
            ++pos;
            while (pos < len && format[pos] == ' ') ++pos;
            if (pos < len && format[pos] == '-') {
                leftAlign = true;
                ++pos;
            }
            if (pos == len || !IsDigit(format[pos])) Bad(format, "an alignment without a width");
            while (pos < len && IsDigit(format[pos])) {
                width = width * 10 + static_cast<std::size_t>(format[pos++] - '0');
                if (width >= 1000000) Bad(format, "alignment too large");
            }
        }
        while (pos < len && format[pos] == ' ') ++pos;
        std::string layout;
        if (pos < len && format[pos] == ':') {
            ++pos;
            while (true) {
                if (pos == len) Bad(format, "an item without its '}'");
                char ch = format[pos++];
                if (ch == '{') {
                    if (pos < len && format[pos] == '{')
                        ++pos;
                    else
                        Bad(format, "a '{' inside a format at position " + std::to_string(pos - 1));
                } else if (ch == '}') {
                    if (pos < len && format[pos] == '}') {
                        ++pos;
                    } else {
                        --pos;
                        break;
                    }
                }
                layout += ch;
            }
        }
        if (pos == len || format[pos] != '}') Bad(format, "an item without its '}'");
        ++pos;
        if (index >= args.size())
            throw FormatError("format text \"" + std::string(format) + "\" asks for argument {" +
                              std::to_string(index) + "} but " + std::to_string(args.size()) +
                              (args.size() == 1 ? " was given" : " were given"));
        std::string text = FormatValue(args[index], layout, culture);
        std::size_t cps = CodePoints(text);
        if (width > cps) {
            std::string pad(width - cps, ' ');
            if (leftAlign)
                text += pad;
            else
                text.insert(0, pad);
        }
        out += text;
    }
    return out;
}

std::string ToText(const FormatArg& value, std::string_view format) {
    auto culture = Culture::Current();
    return ToText(value, format, *culture);
}

std::string ToText(const FormatArg& value, std::string_view format, const Culture& culture) {
    return FormatValue(value, format, culture);
}

std::string FormatDateTime(DateTime t, std::string_view format) {
    auto culture = Culture::Current();
    return FormatDate(t, format, *culture);
}

std::string FormatDateTime(DateTime t, std::string_view format, const Culture& culture) {
    return FormatDate(t, format, culture);
}

std::string FormatTimeSpan(std::int64_t ticks, std::string_view format) {
    const bool negative = ticks < 0;
    const std::uint64_t mag = negative ? ~static_cast<std::uint64_t>(ticks) + 1 : static_cast<std::uint64_t>(ticks);
    const std::uint64_t days = mag / TicksPerDay;
    const int hours = static_cast<int>(mag / TicksPerHour % 24);
    const int minutes = static_cast<int>(mag / TicksPerMinute % 60);
    const int seconds = static_cast<int>(mag / TicksPerSecond % 60);
    const int fraction = static_cast<int>(mag % TicksPerSecond);
    if (format.empty() || format == "c" || format == "t" || format == "T") {
        std::string out = negative ? "-" : "";
        if (days > 0) out += std::to_string(days) + ".";
        out += Pad(hours, 2) + ":" + Pad(minutes, 2) + ":" + Pad(seconds, 2);
        if (fraction > 0) out += "." + Pad(fraction, 7);
        return out;
    }
    std::string out;
    std::size_t i = 0;
    auto run = [&](char ch) {
        std::size_t n = 1;
        while (i + n < format.size() && format[i + n] == ch) ++n;
        return static_cast<int>(n);
    };
    auto bad = [&](const std::string& why) -> FormatError {
        return FormatError("duration format \"" + std::string(format) + "\": " + why);
    };
    while (i < format.size()) {
        char ch = format[i];
        int n = 1;
        switch (ch) {
            case 'd': {
                n = run(ch);
                if (n > 8) throw bad("too many day digits");
                std::string d = std::to_string(days);
                if (static_cast<int>(d.size()) < n) d.insert(0, static_cast<std::size_t>(n) - d.size(), '0');
                out += d;
                break;
            }
            case 'h':
            case 'm':
            case 's':
                n = run(ch);
                if (n > 2) throw bad("too many letters in a row");
                out += Pad(ch == 'h' ? hours : ch == 'm' ? minutes : seconds, n);
                break;
            case 'f':
            case 'F': {
                n = run(ch);
                if (n > 7) throw bad("too many fraction digits");
                std::string frac = Pad(fraction, 7);
                frac.resize(static_cast<std::size_t>(n));
                if (ch == 'F')
                    while (!frac.empty() && frac.back() == '0') frac.pop_back();
                out += frac;
                break;
            }
            case '\'':
            case '"': {
                std::size_t end = format.find(ch, i + 1);
                if (end == std::string_view::npos) throw bad("unclosed quote");
                out += format.substr(i + 1, end - i - 1);
                n = static_cast<int>(end - i + 1);
                break;
            }
            case '\\':
                if (i + 1 >= format.size()) throw bad("trailing escape");
                out += format[i + 1];
                n = 2;
                break;
            case '%':
                break;
            default:
                throw bad(std::string("'") + ch + "' must be quoted or escaped");
        }
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Reading dates back

namespace {

struct Cursor {
    std::string_view s;
    std::size_t i = 0;
    bool End() const { return i >= s.size(); }
    void SkipSpaces() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    bool Number(int& out, int maxDigits) {
        std::size_t start = i;
        int v = 0;
        while (i < s.size() && IsDigit(s[i]) && static_cast<int>(i - start) < maxDigits) v = v * 10 + (s[i++] - '0');
        if (i == start) return false;
        out = v;
        return true;
    }
    bool Take(std::string_view lit) {
        if (!lit.empty() && s.substr(i, lit.size()) == lit) {
            i += lit.size();
            return true;
        }
        return false;
    }
    bool TakeAnyOf(std::string_view chars) {
        if (i < s.size() && chars.find(s[i]) != std::string_view::npos) {
            ++i;
            return true;
        }
        return false;
    }
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool Build(int y, int mo, int d, int h, int mi, int s, std::int64_t fracTicks, DateTime& out) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DateTime::DaysInMonth(y, mo) || h > 23 || mi > 59 ||
        s > 59)
        return false;
    out = DateTime(DateTime(y, mo, d, h, mi, s).Ticks() + fracTicks);
    return true;
}

bool ParseTime(Cursor& c, const Culture& cu, int& h, int& mi, int& s, std::int64_t& frac) {
    if (!c.Number(h, 2)) return false;
    if (!(c.Take(cu.timeSeparator) || c.Take(":"))) return false;
    if (!c.Number(mi, 2)) return false;
    if (c.Take(cu.timeSeparator) || c.Take(":")) {
        if (!c.Number(s, 2)) return false;
        if (c.Take(cu.decimalSeparator) || c.Take(".")) {
            std::size_t start = c.i;
            std::int64_t v = 0;
            int digits = 0;
            while (!c.End() && IsDigit(c.s[c.i])) {
                if (digits < 7) {
                    v = v * 10 + (c.s[c.i] - '0');
                    ++digits;
                }
                ++c.i;
            }
            if (c.i == start) return false;
            while (digits++ < 7) v *= 10;
            frac = v;
        }
    }
    c.SkipSpaces();
    if (!c.End()) {
        std::string_view mark = c.s.substr(c.i);
        while (!mark.empty() && (mark.back() == ' ' || mark.back() == '\t')) mark.remove_suffix(1);
        bool am = EqualsNoCase(mark, cu.amDesignator) || EqualsNoCase(mark, "AM");
        bool pm = EqualsNoCase(mark, cu.pmDesignator) || EqualsNoCase(mark, "PM");
        if (!am && !pm) return false;
        if (h < 1 || h > 12) return false;
        if (am && h == 12) h = 0;
        if (pm && h != 12) h += 12;
        c.i = c.s.size();
    }
    return true;
}

}  // namespace

bool TryParseDateTime(std::string_view text, DateTime& out) {
    auto culture = Culture::Current();
    return TryParseDateTime(text, out, *culture);
}

bool TryParseDateTime(std::string_view text, DateTime& out, const Culture& culture) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty()) return false;
    Cursor c{text};
    int h = 0, mi = 0, s = 0;
    std::int64_t frac = 0;
    // ISO 8601.
    if (text.size() >= 10 && IsDigit(text[0]) && IsDigit(text[1]) && IsDigit(text[2]) && IsDigit(text[3]) &&
        text[4] == '-') {
        int y = 0, mo = 0, d = 0;
        if (!c.Number(y, 4) || !c.Take("-") || !c.Number(mo, 2) || !c.Take("-") || !c.Number(d, 2)) return false;
        if (!c.End()) {
            if (!c.TakeAnyOf("T ")) return false;
            Culture iso = Culture::Invariant();
            if (!ParseTime(c, iso, h, mi, s, frac)) return false;
            c.Take("Z");
            if (!c.End()) return false;
        }
        return Build(y, mo, d, h, mi, s, frac, out);
    }
    // The culture's short date: three numbers in the order its pattern names them.
    std::string order;
    for (char ch : culture.shortDatePattern)
        if ((ch == 'd' || ch == 'M' || ch == 'y') && order.find(ch) == std::string::npos) order += ch;
    if (order.size() != 3) order = "Mdy";
    int parts[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        if (k > 0 && !(c.Take(culture.dateSeparator) || c.TakeAnyOf("/-."))) return false;
        if (!c.Number(parts[k], order[static_cast<std::size_t>(k)] == 'y' ? 4 : 2)) return false;
    }
    int y = 0, mo = 0, d = 0;
    for (int k = 0; k < 3; ++k) {
        char which = order[static_cast<std::size_t>(k)];
        (which == 'y' ? y : which == 'M' ? mo : d) = parts[k];
    }
    if (!c.End()) {
        std::size_t before = c.i;
        c.SkipSpaces();
        if (c.i == before) return false;
        if (!ParseTime(c, culture, h, mi, s, frac)) return false;
        if (!c.End()) return false;
    }
    return Build(y, mo, d, h, mi, s, frac, out);
}

}  // namespace Engine
