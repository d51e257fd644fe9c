/*
 * Parses, splits, trims and compares text byte by byte, with no regard to locale. The number
 * parsers share ParseInteger and ParseFloating, which write their result only on success; the
 * OrZero functions turn a failure into 0. The three splits share one loop, SplitWith, and differ
 * in how they find the next separator. The trim functions return views into the caller's text,
 * which must outlive them.
 */
#include "engine/base/StringUtil.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Engine::TextUtil {
namespace {

// Has no NUL, unlike the set in TrimForParse, so the public trims keep NUL padding.
constexpr std::string_view kWhite = " \t\n\v\f\r";

// Only ASCII letters change, so the bytes of multi-byte UTF-8 characters pass through intact.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks and the NUL padding some stored texts carry.
std::string_view TrimForParse(std::string_view t) {
    // The length is given because a view made from the bare literal would end at the NUL.
    constexpr std::string_view white{" \t\n\v\f\r\0", 7};
    auto b = t.find_first_not_of(white);
    if (b == std::string_view::npos) return {};
    auto e = t.find_last_not_of(white);
    return t.substr(b, e - b + 1);
}

// Builds the magnitude in the unsigned type and applies the sign last, so that the lowest value,
// whose magnitude has no signed counterpart, can be read. One sign is accepted; a sign alone
// fails.
template <class Int>
bool ParseInteger(std::string_view text, Int& out) {
    std::string_view t = TrimForParse(text);
    if (t.empty()) return false;
    bool negative = false;
    if (t.front() == '+' || t.front() == '-') {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return false;
    using U = std::make_unsigned_t<Int>;
    U mag = 0;
    // For int this is 2147483647, or 2147483648 after a minus sign.
    const U limit = negative ? static_cast<U>(std::numeric_limits<Int>::max()) + 1
                             : static_cast<U>(std::numeric_limits<Int>::max());
    for (char c : t) {
        if (!IsDigit(c)) return false;
        U d = static_cast<U>(c - '0');
        // Tested before multiplying, so mag cannot wrap. With limit 2147483647 and mag 214748364,
        // a digit 7 passes (2147483640 / 10 = 214748364) and an 8 fails (2147483639 / 10 =
        // 214748363).
        if (mag > (limit - d) / 10) return false;
        mag = mag * 10 + d;
    }
    // Negates in unsigned arithmetic, where 2147483648 maps to the lowest int without signed
    // overflow.
    out = negative ? static_cast<Int>(~mag + 1) : static_cast<Int>(mag);
    return true;
}

// Checks the grammar by hand while copying the accepted characters into `clean`, then lets
// std::from_chars convert that copy.
bool ParseFloating(std::string_view text, double& out) {
    std::string_view t = TrimForParse(text);
    if (t.empty()) return false;
    bool negative = false;
    std::string_view body = t;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (EqualsIgnoreCase(body, "Infinity")) {
        out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    // Compared with the sign still in place, so "NaN" is accepted but "-NaN" is not.
    if (EqualsIgnoreCase(t, "NaN")) {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    // Digits with grouping commas (integer part only), an optional fraction, an optional exponent.
    std::string clean;
    clean.reserve(body.size() + 1);
    // A leading plus is dropped, since from_chars accepts only a minus there.
    if (negative) clean += '-';
    std::size_t i = 0;
    bool digits = false;
    bool lastWasDigit = false;
    while (i < body.size() && (IsDigit(body[i]) || body[i] == ',')) {
        if (body[i] == ',') {
            // A comma must follow a digit, so ",5" and "1,,5" fail. Group sizes are not checked:
            // "1,23" reads as 123.
            if (!lastWasDigit) return false;
            lastWasDigit = false;
        } else {
            clean += body[i];
            digits = true;
            lastWasDigit = true;
        }
        ++i;
    }
    // Refuses a comma at the end of the integer part, as in "5," or "5,.2".
    if (i > 0 && body[i - 1] == ',') return false;
    if (i < body.size() && body[i] == '.') {
        clean += '.';
        ++i;
        while (i < body.size() && IsDigit(body[i])) {
            clean += body[i++];
            digits = true;
        }
    }
    // Digits on one side of the point are enough: ".5" and "5." pass, "." does not.
    if (!digits) return false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        clean += 'e';
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) clean += body[i++];
        bool expDigits = false;
        while (i < body.size() && IsDigit(body[i])) {
            clean += body[i++];
            expDigits = true;
        }
        // Without this check "1e" would reach from_chars with an unfinished exponent.
        if (!expDigits) return false;
    }
    if (i != body.size()) return false;
    double v = 0;
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too small reads as zero; too large is no number.
        if (clean.find("e-") != std::string::npos) {
            out = negative ? -0.0 : 0.0;
            return true;
        }
        return false;
    }
    if (r.ec != std::errc() || r.ptr != clean.data() + clean.size()) return false;
    out = v;
    return true;
}

// findNext(start) returns the position and length of the next separator, or npos when there is
// none. The part before it is stored, then the search goes on behind it. For "a," on ',' the
// second round starts at the end of the text and stores an empty last part.
template <class Fn>
std::vector<std::string> SplitWith(std::string_view text, SplitOptions options, Fn&& findNext) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        auto [at, len] = findNext(start);
        std::string_view part = at == std::string_view::npos ? text.substr(start) : text.substr(start, at - start);
        if (!(options == SplitOptions::RemoveEmptyEntries && part.empty())) out.emplace_back(part);
        if (at == std::string_view::npos) break;
        start = at + len;
    }
    return out;
}

}  // namespace

bool TryParseBool(std::string_view text, bool& out) {
    std::string_view t = TrimForParse(text);
    if (EqualsIgnoreCase(t, "True")) {
        out = true;
        return true;
    }
    if (EqualsIgnoreCase(t, "False")) {
        out = false;
        return true;
    }
    return false;
}

bool TryParseInt(std::string_view text, int& out) { return ParseInteger(text, out); }
bool TryParseInt64(std::string_view text, std::int64_t& out) { return ParseInteger(text, out); }

bool TryParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }

bool TryParseFloat(std::string_view text, float& out) {
    double v = 0;
    if (!ParseFloating(text, v)) return false;
    // Must come before the cast, which is undefined for a finite double beyond float's range.
    // "1e39" fails here, while infinity and NaN pass through.
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(v);
    return true;
}

// A result of 0 may mean "0" or a failure; a caller that must tell them apart uses TryParseInt.
int ParseIntOrZero(std::string_view text) {
    int v = 0;
    return TryParseInt(text, v) ? v : 0;
}
std::int64_t ParseInt64OrZero(std::string_view text) {
    std::int64_t v = 0;
    return TryParseInt64(text, v) ? v : 0;
}
// The text "NaN" does parse, so the result can be NaN.
float ParseFloatOrZero(std::string_view text) {
    float v = 0;
    return TryParseFloat(text, v) ? v : 0.0f;
}
double ParseDoubleOrZero(std::string_view text) {
    double v = 0;
    return TryParseDouble(text, v) ? v : 0.0;
}

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options) {
    return SplitWith(text, options, [&](std::size_t from) {
        return std::pair{text.find(separator, from), std::size_t{1}};
    });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, SplitOptions options) {
    // With no separators the whole text is the one part, dropped if it is empty and empty entries
    // are removed.
    if (separators.empty())
        return SplitWith(text, options, [](std::size_t) { return std::pair{std::string_view::npos, std::size_t{0}}; });
    return SplitWith(text, options, [&](std::size_t from) {
        return std::pair{text.find_first_of(separators, from), std::size_t{1}};
    });
}

std::vector<std::string> SplitOn(std::string_view text, std::string_view separator, SplitOptions options) {
    // An empty separator would match at every position with length 0, and the loop in SplitWith
    // would never advance.
    if (separator.empty()) return SplitAny(text, {}, options);
    // Matches do not overlap: "aaa" on "aa" gives {"", "a"}.
    return SplitWith(text, options, [&](std::size_t from) {
        return std::pair{text.find(separator, from), separator.size()};
    });
}

std::string_view Trim(std::string_view text) { return Trim(text, kWhite); }

std::string_view TrimStart(std::string_view text) {
    auto b = text.find_first_not_of(kWhite);
    return b == std::string_view::npos ? std::string_view{} : text.substr(b);
}

std::string_view TrimEnd(std::string_view text) {
    auto e = text.find_last_not_of(kWhite);
    return e == std::string_view::npos ? std::string_view{} : text.substr(0, e + 1);
}

std::string_view Trim(std::string_view text, std::string_view chars) {
    auto b = text.find_first_not_of(chars);
    // Nothing but `chars` leaves an empty view; without this the length below would be computed
    // from npos.
    if (b == std::string_view::npos) return {};
    auto e = text.find_last_not_of(chars);
    return text.substr(b, e - b + 1);
}

bool IsEmptyOrWhiteSpace(std::string_view text) { return text.find_first_not_of(kWhite) == std::string_view::npos; }

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
bool Contains(std::string_view text, char ch) { return text.find(ch) != std::string_view::npos; }

int CompareOrdinal(std::string_view a, std::string_view b) {
    int c = a.compare(b);  // char_traits<char>::compare compares as unsigned char
    // Reduced to -1, 0 or 1. When one text is a prefix of the other, the shorter comes first.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would be found at pos again and again, and the loop would not end.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        std::size_t at = text.find(from, pos);
        if (at == std::string_view::npos) break;
        out.append(text.substr(pos, at - pos));
        out.append(to);
        // Moves on in the source text, not in the output: replacing "aa" by "a" in "aaa" gives
        // "aa".
        pos = at + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

// Empty parts keep their separators, so joining the result of Split without RemoveEmptyEntries
// restores the text. No parts give an empty text.
std::string Join(std::string_view separator, std::span<const std::string> parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(separator);
        out.append(parts[i]);
    }
    return out;
}

std::string Join(std::string_view separator, std::span<const std::string_view> parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(separator);
        out.append(parts[i]);
    }
    return out;
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = Lower(c);
    return out;
}

std::string ToUpper(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = Upper(c);
    return out;
}

}  // namespace Engine::TextUtil
