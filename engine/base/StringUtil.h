#pragma once
// Text helpers with the semantics the game's data and saves were written with: "True"/"False" in any case,
// whole numbers with an optional sign and surrounding blanks, floating numbers with "." and optional ","
// grouping, splits that keep or drop empty parts. Comparisons are ordinal (byte-wise); case folding is ASCII.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::TextUtil {

// "True" / "False" in any letter case, surrounding blanks allowed.
bool TryParseBool(std::string_view text, bool& out);
// Decimal, optional leading sign, surrounding blanks allowed; false on overflow or any other character.
bool TryParseInt(std::string_view text, int& out);
bool TryParseInt64(std::string_view text, std::int64_t& out);
// Sign, digits with optional "," grouping, ".", exponent, "NaN" / "Infinity"; false when out of range.
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);
// A text that is no number reads as 0.
int ParseIntOrZero(std::string_view text);
std::int64_t ParseInt64OrZero(std::string_view text);
float ParseFloatOrZero(std::string_view text);
double ParseDoubleOrZero(std::string_view text);

enum class SplitOptions { None, RemoveEmptyEntries };
// "a~~b" on '~' gives {"a", "", "b"}; with RemoveEmptyEntries {"a", "b"}. An empty text gives {""} (or {}).
std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options = SplitOptions::None);
// Splits at any one of the characters in `separators` ("3.5,7" on ",." gives {"3", "5", "7"}).
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  SplitOptions options = SplitOptions::None);
// Splits at every occurrence of a whole separator text (which must not be empty).
std::vector<std::string> SplitOn(std::string_view text, std::string_view separator,
                                 SplitOptions options = SplitOptions::None);

std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);
std::string_view Trim(std::string_view text, std::string_view chars);
bool IsEmptyOrWhiteSpace(std::string_view text);

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
bool Contains(std::string_view text, std::string_view part);
bool Contains(std::string_view text, char ch);
// Byte-wise: negative, 0 or positive.
int CompareOrdinal(std::string_view a, std::string_view b);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Every occurrence, left to right, not rescanning what was put in. An empty `from` changes nothing.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
std::string Join(std::string_view separator, std::span<const std::string> parts);
std::string Join(std::string_view separator, std::span<const std::string_view> parts);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

}  // namespace Engine::TextUtil
