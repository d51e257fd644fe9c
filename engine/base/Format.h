#pragma once
// The one formatter for number, price and date texts, in one culture setting (default English), written
// the way the game's texts were designed: composite items "{0}", "{1,5}", "{0:n0}", "{0:00}", "{{" / "}}";
// standard number formats (D, E, F, G, N, R, X with an optional precision) and custom ones ("0.00",
// "#,##0", "0;(0);zero"); standard and custom date formats. A floating value is first cut to the digits
// its type holds (7 for float, 15 for double) and then rounded half away from zero, so 4.995 prints as
// "5.00" with "{0:n}", as a price computed in decimals would.
#include <array>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/base/Clock.h"
#include "engine/base/Enum.h"

namespace Engine {

// A missing argument or a malformed format text; the caller may catch it.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Culture {
    std::string name = "en-US";
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    int groupSize = 3;
    int numberDecimalDigits = 2;
    std::string negativeSign = "-";
    std::string nanSymbol = "NaN";
    std::string positiveInfinity = "Infinity";
    std::string negativeInfinity = "-Infinity";

    std::string shortDatePattern = "M/d/yyyy";
    std::string longDatePattern = "dddd, MMMM d, yyyy";
    std::string shortTimePattern = "h:mm tt";
    std::string longTimePattern = "h:mm:ss tt";
    std::string monthDayPattern = "MMMM d";
    std::string yearMonthPattern = "MMMM yyyy";
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    std::array<std::string, 12> monthNames{"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    std::array<std::string, 12> abbreviatedMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 7> dayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    std::array<std::string, 7> abbreviatedDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

    static Culture English();    // "en-US", the default
    static Culture Invariant();  // "" : 24-hour times, "MM/dd/yyyy"
    // "en-US" (or "en"), "" / "invariant"; anything else is none.
    static std::optional<Culture> ByName(std::string_view name);

    // The current culture, as a snapshot: switching it while a text is being made does not tear it.
    static std::shared_ptr<const Culture> Current();
    static void SetCurrent(Culture culture);
};

// One argument of a format: an integer, floating value, bool, text, date or named enum (written by name).
class FormatArg {
public:
    enum class Kind : unsigned char { Int, UInt, Float, Double, Bool, String, Date };

    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
             !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
             !std::is_same_v<T, wchar_t>) FormatArg(T v)
        : kind_(std::is_signed_v<T> ? Kind::Int : Kind::UInt), bytes_(sizeof(T)) {
        if constexpr (std::is_signed_v<T>) i_ = v;
        else u_ = v;
    }
    FormatArg(float v) : kind_(Kind::Float), d_(v) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(bool v) : kind_(Kind::Bool), b_(v) {}
    FormatArg(char c) : kind_(Kind::String), s_(1, c) {}
    FormatArg(const char* s) : kind_(Kind::String), s_(s ? s : "") {}
    FormatArg(std::string_view s) : kind_(Kind::String), s_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::String), s_(s) {}
    FormatArg(std::string&& s) : kind_(Kind::String), s_(std::move(s)) {}
    FormatArg(DateTime t) : kind_(Kind::Date), i_(t.Ticks()) {}
    template <NamedEnum E>
    FormatArg(E e) : kind_(Kind::String), s_(EnumName(e)) {}
    template <class E>
    requires(std::is_enum_v<E> && !NamedEnum<E>) FormatArg(E e)
        : FormatArg(static_cast<std::underlying_type_t<E>>(e)) {}

    Kind kind() const { return kind_; }
    std::int64_t asInt() const { return i_; }
    std::uint64_t asUInt() const { return u_; }
    double asDouble() const { return d_; }
    bool asBool() const { return b_; }
    const std::string& asString() const { return s_; }
    int intBytes() const { return bytes_; }

private:
    Kind kind_;
    unsigned char bytes_ = 8;
    union {
        std::int64_t i_ = 0;
        std::uint64_t u_;
        double d_;
        bool b_;
    };
    std::string s_;
};

// Composite formatting over a list of arguments. Throws FormatError.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);
std::string FormatList(std::string_view format, std::span<const FormatArg> args, const Culture& culture);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    return FormatList(format, std::span<const FormatArg>(list.data(), list.size()));
}

// One value as text with a format ("" = its default text form: "0.5", "1E-05", "True", "12"). Throws
// FormatError for a format the value's kind does not take (e.g. "D" of a double).
std::string ToText(const FormatArg& value, std::string_view format = {});
std::string ToText(const FormatArg& value, std::string_view format, const Culture& culture);

// A duration given in ticks, in a duration layout: "c" (the default, "[-][d.]hh:mm:ss[.fffffff]") or a
// custom one of d, h/hh, m/mm, s/ss, f/F and literals that are quoted or escaped ("mm\\:ss" gives "04:05").
// Hours are those of the day; a custom layout writes no sign. A bare ':' or letter is a FormatError.
std::string FormatTimeSpan(std::int64_t ticks, std::string_view format = {});

// A date and time in a culture's patterns; "" is the general form ("G": "3/2/2026 10:00:00 AM").
std::string FormatDateTime(DateTime t, std::string_view format = {});
std::string FormatDateTime(DateTime t, std::string_view format, const Culture& culture);
// Reads what FormatDateTime writes in the culture ("G", "g", "d" forms, with or without seconds and the
// AM/PM mark), and ISO 8601 "yyyy-MM-dd[THH:mm:ss[.fffffff]]". False for anything else.
bool TryParseDateTime(std::string_view text, DateTime& out);
bool TryParseDateTime(std::string_view text, DateTime& out, const Culture& culture);

}  // namespace Engine
