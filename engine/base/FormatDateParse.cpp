/*
 * Reads a date with an optional time back from text. TryParseDateTime trims the text and takes the
 * ISO path when it starts with four digits and a dash, otherwise the path of the culture's short
 * date. Both move one Cursor along the text, leave the time to ParseTime and hand the fields to
 * Build, which checks their ranges. The result is written only there, so a failed parse leaves the
 * caller's value alone.
 */
#include <cctype>

#include "engine/base/FormatInternal.h"

namespace Engine {
namespace {

using FormatInternal::IsDigit;

// A reading position in a text. The methods keep i at or below s.size(), which the substr call in
// Take relies on, as it throws beyond the end.
struct Cursor {
    std::string_view s;
    std::size_t i = 0;
    bool End() const { return i >= s.size(); }
    void SkipSpaces() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    }
    // Reads at most maxDigits digits and leaves the rest: "123" with a limit of 2 gives 12 and
    // stops at "3". No sign is accepted, so results are not negative, and the small limits used
    // here keep v from overflowing.
    bool Number(int& out, int maxDigits) {
        std::size_t start = i;
        int v = 0;
        while (i < s.size() && IsDigit(s[i]) && static_cast<int>(i - start) < maxDigits) v = v * 10 + (s[i++] - '0');
        if (i == start) return false;
        out = v;
        return true;
    }
    bool Take(std::string_view lit) {
        // An empty literal counts as not found. Otherwise a culture with an empty separator would
        // match without moving, and the fallback separator would never be tried.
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
    // The month is tested before DaysInMonth is called with it. Hour, minute and second need only
    // an upper limit because Cursor::Number yields no negatives.
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DateTime::DaysInMonth(y, mo) || h > 23 || mi > 59 ||
        s > 59)
        return false;
    out = DateTime(DateTime(y, mo, d, h, mi, s).Ticks() + fracTicks);
    return true;
}

// Reads h:mm with optional seconds, fraction and AM/PM mark. The outputs may be partly filled when
// it returns false, so callers must then drop them.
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
                // Digits past the seventh are read but ignored. Shorter fractions are scaled up to
                // ticks below: ".5" is 5 times ten six times over, or 5000000.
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
        // With a mark the hour must be 1 to 12, so "13:00 PM" fails. 12 AM becomes 0, 12 PM stays
        // 12 and 1 PM becomes 13.
        if (h < 1 || h > 12) return false;
        if (am && h == 12) h = 0;
        if (pm && h != 12) h += 12;
        c.i = c.s.size();
    }
    return true;
}

}  // namespace

bool TryParseDateTime(std::string_view text, DateTime& out) {
    // Holding the shared pointer keeps this culture alive for the whole parse, even if another one
    // is set meanwhile.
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
        // There is no way back to the culture's order from here. "2026-3-2" is under ten
        // characters, so it does not get here and fails on the other path, where the month takes
        // just "20".
        if (!c.Number(y, 4) || !c.Take("-") || !c.Number(mo, 2) || !c.Take("-") || !c.Number(d, 2)) return false;
        if (!c.End()) {
            if (!c.TakeAnyOf("T ")) return false;
            // Time separators come from the invariant culture, so ISO text reads the same whatever
            // culture was passed.
            Culture iso = Culture::Invariant();
            if (!ParseTime(c, iso, h, mi, s, frac)) return false;
            c.Take("Z");
            if (!c.End()) return false;
        }
        return Build(y, mo, d, h, mi, s, frac, out);
    }
    // The culture's short date: three numbers in the order its pattern names them.
    std::string order;
    // Keeps the first appearance of each field letter: "dd.MM.yyyy" gives "dMy". A pattern that
    // lacks one of the three falls back to "Mdy".
    for (char ch : culture.shortDatePattern)
        if ((ch == 'd' || ch == 'M' || ch == 'y') && order.find(ch) == std::string::npos) order += ch;
    if (order.size() != 3) order = "Mdy";
    int parts[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        if (k > 0 && !(c.Take(culture.dateSeparator) || c.TakeAnyOf("/-."))) return false;
        // The year is taken as written, with no century added: "26" is the year 26.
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
        // At least one space or tab must part date and time, so "3/2/202610:00" fails after the
        // year 2026.
        if (c.i == before) return false;
        if (!ParseTime(c, culture, h, mi, s, frac)) return false;
        if (!c.End()) return false;
    }
    return Build(y, mo, d, h, mi, s, frac, out);
}

}  // namespace Engine
