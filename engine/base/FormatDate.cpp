/*
 * Writes a date and time through a layout. FormatDate treats a single character as a standard
 * format, which StandardDatePattern turns into a full pattern, and passes anything longer to
 * CustomDate as it is. CustomDate reads the layout from left to right, adding the field, separator
 * or literal for each run of letters. Names, separators and AM/PM marks come from the culture
 * given, and a malformed layout throws FormatError.
 */
#include <algorithm>
#include <cstdlib>

#include "engine/base/FormatInternal.h"

namespace Engine::FormatInternal {
namespace {

// found tells an unknown letter apart from a culture whose pattern is an empty string.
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
        // The quotes keep ':' literal; unquoted, CustomDate would replace it with the culture's
        // time separator.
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
    while (i < f.size()) {
        char ch = f[i];
        // Each branch leaves in n the number of layout characters it used, and the loop moves on
        // by that much. A new branch that reads more than one character must set it.
        int n = 1;
        switch (ch) {
            case 'd':
                n = RunLength(f, i);
                // The run length picks the form: for Monday the 5th, "d" gives "5", "dd" "05",
                // "ddd" "Mon" and "dddd" "Monday". The day index counts from Sunday as 0, the
                // order of the culture's name arrays.
                if (n <= 2) out += Pad(t.Day(), n);
                else if (n == 3) out += c.abbreviatedDayNames[static_cast<std::size_t>(t.DayOfWeek())];
                else out += c.dayNames[static_cast<std::size_t>(t.DayOfWeek())];
                break;
            case 'M':
                n = RunLength(f, i);
                // Months count from 1 but the name arrays from 0, hence the minus one below.
                if (n <= 2) out += Pad(t.Month(), n);
                else if (n == 3) out += c.abbreviatedMonthNames[static_cast<std::size_t>(t.Month() - 1)];
                else out += c.monthNames[static_cast<std::size_t>(t.Month() - 1)];
                break;
            case 'y':
                n = RunLength(f, i);
                // One or two letters write the year within its century: 2005 gives "5" for "y" and
                // "05" for "yy". Longer runs write the whole year, padded to the run length.
                if (n <= 2) out += Pad(t.Year() % 100, n);
                else out += Pad(t.Year(), n);
                break;
            case 'h':
                n = RunLength(f, i);
                // Hours 0 and 12 both print as 12, and 13 prints as 1.
                out += Pad(t.Hour() % 12 == 0 ? 12 : t.Hour() % 12, std::min(n, 2));
                break;
            case 'H':
                n = RunLength(f, i);
                out += Pad(t.Hour(), std::min(n, 2));
                break;
            case 'm':
                n = RunLength(f, i);
                out += Pad(t.Minute(), std::min(n, 2));
                break;
            case 's':
                n = RunLength(f, i);
                out += Pad(t.Second(), std::min(n, 2));
                break;
            case 'f':
            case 'F': {
                n = RunLength(f, i);
                if (n > 7) throw FormatError("date format \"" + std::string(f) + "\": too many fraction digits");
                // The fraction is padded to seven digits first so that its leading zeros survive,
                // then cut to n digits without rounding: 0.1297 s under "ff" gives "12".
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
                n = RunLength(f, i);
                {
                    const std::string& mark = t.Hour() < 12 ? c.amDesignator : c.pmDesignator;
                    out += n == 1 ? mark.substr(0, 1) : mark;
                }
                break;
            case 'z': {
                n = RunLength(f, i);
                // The offset is looked up for the moment being printed, not for the present, so it
                // can differ between dates.
                int minutes = static_cast<int>(Clock::UtcOffsetTicksAt(Clock::ToUtcTicks(t.Ticks())) / TicksPerMinute);
                char sign = minutes < 0 ? '-' : '+';
                // The sign is taken before this, so -90 minutes splits into 1 and 30 and prints
                // "-01:30". The one- and two-letter forms leave out the minutes.
                minutes = std::abs(minutes);
                out += sign;
                if (n == 1) out += std::to_string(minutes / 60);
                else if (n == 2) out += Pad(minutes / 60, 2);
                else out += Pad(minutes / 60, 2) + ":" + Pad(minutes % 60, 2);
                break;
            }
            case 'K': break;  // a date here carries no kind
            case ':': out += c.timeSeparator; break;
            case '/': out += c.dateSeparator; break;
            case '\'':
            case '"': {
                std::size_t end = f.find(ch, i + 1);
                if (end == std::string_view::npos)
                    throw FormatError("date format \"" + std::string(f) + "\": unclosed quote");
                out += f.substr(i + 1, end - i - 1);
                // Counts both quote characters as well as the text between them.
                n = static_cast<int>(end - i + 1);
                break;
            }
            case '%': break;  // marks a one-letter custom format
            case '\\':
                if (i + 1 >= f.size()) throw FormatError("date format \"" + std::string(f) + "\": trailing escape");
                out += f[i + 1];
                n = 2;
                break;
            default: out += ch;
        }
        i += static_cast<std::size_t>(n);
    }
    return out;
}

}  // namespace

// Pads with zeros on the left and never cuts: Pad(7, 2) is "07", Pad(2026, 3) stays "2026". The
// zeros would land before a minus sign, so pass non-negative numbers.
std::string Pad(int v, int width) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return s;
}

std::string FormatDate(DateTime t, std::string_view layout, const Culture& c) {
    if (layout.empty()) layout = "G";
    // "d" is the short date pattern, while "%d" is two characters long and so reaches CustomDate,
    // which prints the day number.
    if (layout.size() == 1) {
        bool found = false;
        std::string pattern = StandardDatePattern(layout[0], c, found);
        if (!found) throw FormatError("unknown date format \"" + std::string(layout) + "\"");
        // Goes straight to CustomDate, so a culture pattern of one letter is read as a field and
        // not looked up again.
        return CustomDate(t, pattern, c);
    }
    return CustomDate(t, layout, c);
}

}  // namespace Engine::FormatInternal
