/*
 * Turns values into text: numbered items in a format text, single values, dates and durations.
 * Calls that name no culture take the current one from a shared, mutex-guarded holder and work
 * with that snapshot to the end. FormatList copies literal text, parses each item and hands its
 * value to FormatValue, which picks the number or date formatter by the value's kind. Durations
 * follow a path of their own and use no culture. A malformed format text throws FormatError, so
 * the caller gets no partial result.
 */
#include "engine/base/Format.h"

#include <mutex>

#include "engine/base/FormatInternal.h"
#include "engine/base/StaticReset.h"

namespace Engine {
namespace {

using FormatInternal::IsDigit;
using FormatInternal::Pad;
using FormatInternal::RunLength;

// ---------------------------------------------------------------------------------------------------------
// Culture setting

struct CultureHolder {
    std::mutex mutex;
    // The culture behind the pointer is const and is replaced as a whole, never edited. A reader
    // that took the pointer can go on using it without the lock while another thread sets a new
    // one.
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
// Composite items

std::string FormatValue(const FormatArg& v, std::string_view layout, const Culture& c) {
    // Texts and booleans ignore the layout without an error. A date travels as its tick count in
    // the integer slot, and the remaining kinds go to the number formatter.
    switch (v.kind()) {
        case FormatArg::Kind::String: return v.asString();  // texts take no format
        case FormatArg::Kind::Bool: return v.asBool() ? "True" : "False";
        case FormatArg::Kind::Date: return FormatInternal::FormatDate(DateTime(v.asInt()), layout, c);
        default: return FormatInternal::FormatNumber(v, layout, c);
    }
}

// Counts the UTF-8 bytes that start a character, skipping continuation bytes (binary 10xxxxxx).
// "é" is two bytes but counts as 1, so alignment goes by characters and not by bytes.
std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

Culture Culture::English() { return Culture{}; }

Culture Culture::Invariant() {
    // Starts from the defaults that English() returns unchanged, so whatever is not set here is
    // the same in both cultures.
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
    // Unknown names give no value instead of falling back to English; the choice is left to the
    // caller.
    return std::nullopt;
}

std::shared_ptr<const Culture> Culture::Current() {
    auto& h = Holder();
    std::lock_guard lock(h.mutex);
    return h.current;
}

void Culture::SetCurrent(Culture culture) {
    // The new culture is built before the lock is taken, so readers wait just for the pointer
    // swap.
    auto next = std::make_shared<const Culture>(std::move(culture));
    auto& h = Holder();
    std::lock_guard lock(h.mutex);
    h.current = std::move(next);
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args) {
    // The local pointer keeps this culture alive for the whole call, even if SetCurrent replaces
    // it meanwhile.
    auto culture = Culture::Current();
    return FormatList(format, args, *culture);
}

std::string FormatList(std::string_view format, std::span<const FormatArg> args, const Culture& culture) {
    std::string out;
    out.reserve(format.size() + 16);
    const std::size_t len = format.size();
    std::size_t pos = 0;
    // Each round copies literal text up to an item, then handles that item. "{{{0,-4}}}" with the
    // argument 7 gives "{7   }": the first pair is a literal brace, the item is padded on the
    // right to 4, and the last pair is a literal brace again.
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
                    // Steps back so that pos is at the '{' when the loop ends. That tells an item
                    // from the end of the text, where pos equals len.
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
            // Checked after every digit, so a long run of digits is refused well before the number
            // could overflow. The width below is limited the same way.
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
            // Doubled braces are literal here too and are paired from the left: in "{0:0}}}" the
            // first two closing braces add one to the layout, making it "0}", and the third ends
            // the item.
            while (true) {
                if (pos == len) Bad(format, "an item without its '}'");
                char ch = format[pos++];
                if (ch == '{') {
                    if (pos < len && format[pos] == '{') ++pos;
                    else Bad(format, "a '{' inside a format at position " + std::to_string(pos - 1));
                } else if (ch == '}') {
                    if (pos < len && format[pos] == '}') {
                        ++pos;
                    } else {
                        // Leaves the closing brace unread, so that items with and without a layout
                        // end at the same check below.
                        --pos;
                        break;
                    }
                }
                layout += ch;
            }
        }
        if (pos == len || format[pos] != '}') Bad(format, "an item without its '}'");
        ++pos;
        // Tested once the item has parsed, so a malformed item is reported as such first.
        // Arguments that no item asks for are ignored.
        if (index >= args.size())
            throw FormatError("format text \"" + std::string(format) + "\" asks for argument {" +
                              std::to_string(index) + "} but " + std::to_string(args.size()) +
                              (args.size() == 1 ? " was given" : " were given"));
        std::string text = FormatValue(args[index], layout, culture);
        std::size_t cps = CodePoints(text);
        // The width is a minimum: longer text is kept whole, not cut.
        if (width > cps) {
            std::string pad(width - cps, ' ');
            if (leftAlign) text += pad;
            else text.insert(0, pad);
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
    return FormatInternal::FormatDate(t, format, *culture);
}

std::string FormatDateTime(DateTime t, std::string_view format, const Culture& culture) {
    return FormatInternal::FormatDate(t, format, culture);
}

std::string FormatTimeSpan(std::int64_t ticks, std::string_view format) {
    const bool negative = ticks < 0;
    // Negated as unsigned because the smallest 64-bit value has no positive counterpart; this way
    // its magnitude, 2^63, still comes out right.
    const std::uint64_t mag = negative ? ~static_cast<std::uint64_t>(ticks) + 1 : static_cast<std::uint64_t>(ticks);
    const std::uint64_t days = mag / TicksPerDay;
    // The total in each unit is reduced by the next larger one. 937'845'000'000 ticks are 1 day
    // and 26 whole hours in total, so 26 % 24 = 2; likewise 3 minutes, 4 seconds and 5'000'000
    // ticks remain, which the default layout prints as "1.02:03:04.5000000".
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
    // A custom layout writes the magnitude without a sign, so a caller that needs one has to add
    // it.
    std::string out;
    std::size_t i = 0;
    auto bad = [&](const std::string& why) -> FormatError {
        return FormatError("duration format \"" + std::string(format) + "\": " + why);
    };
    while (i < format.size()) {
        char ch = format[i];
        // Holds how many format characters the case below uses up; each case that takes more than
        // one must set it, or the rest would be read again.
        int n = 1;
        switch (ch) {
            case 'd': {
                n = RunLength(format, i);
                if (n > 8) throw bad("too many day digits");
                std::string d = std::to_string(days);
                // The letter count is a minimum: "ddd" turns 12 days into "012", while "d" still
                // prints all of 12.
                if (static_cast<int>(d.size()) < n) d.insert(0, static_cast<std::size_t>(n) - d.size(), '0');
                out += d;
                break;
            }
            case 'h':
            case 'm':
            case 's':
                n = RunLength(format, i);
                if (n > 2) throw bad("too many letters in a row");
                out += Pad(ch == 'h' ? hours : ch == 'm' ? minutes : seconds, n);
                break;
            case 'f':
            case 'F': {
                n = RunLength(format, i);
                if (n > 7) throw bad("too many fraction digits");
                std::string frac = Pad(fraction, 7);
                // Digits are cut, not rounded: a fraction of 4'567'890 gives "456" for "fff". 'F'
                // also drops trailing zeros, so 5'000'000 gives "5" for "FFF", and a zero fraction
                // gives nothing.
                frac.resize(static_cast<std::size_t>(n));
                if (ch == 'F')
                    while (!frac.empty() && frac.back() == '0') frac.pop_back();
                out += frac;
                break;
            }
            case '\'':
            case '"': {
                // The quote must be closed by the same character, so the other kind can stand
                // inside it as plain text. The step covers both quotes: "'at'" uses up 4
                // characters and writes 2.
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
            // Writes nothing; the letter after it is read as usual, so "%h" gives the same as "h".
            case '%': break;
            // Separators fall in here too: "hh:mm" throws, while "hh\:mm" and "hh':'mm" work.
            default: throw bad(std::string("'") + ch + "' must be quoted or escaped");
        }
        i += static_cast<std::size_t>(n);
    }
    return out;
}

}  // namespace Engine
