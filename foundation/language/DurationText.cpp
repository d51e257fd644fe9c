/*
 * Splits a count of minutes into hours and remainder and joins them to unit words, which the
 * one-argument form looks up before calling the other.
 */
#include "foundation/language/DurationText.h"

#include <fmt/format.h>

#include "foundation/language/LanguageManager.h"
#include "foundation/language/LanguagePack.h"

namespace {
std::string Word(const LanguageManager* language, const char* key, const char* otherwise) {
    if (!language || !language->IsLoaded()) return otherwise;
    std::string word = language->GetTextByKey(key);
    // A missing key comes back as BadKey, which must not end up in the text.
    return word == LanguagePack::BadKey ? otherwise : word;
}
}  // namespace

std::string DurationText(int minutes, const std::string& hoursWord, const std::string& minutesWord) {
    if (minutes < 60) return fmt::format("{}{}", minutes, minutesWord);
    // With "h" and "m", 135 gives h = 2, m = 15 and "2h 15m"; 120 leaves m = 0 and gives "2h".
    const int h = minutes / 60, m = minutes % 60;
    if (m == 0) return fmt::format("{}{}", h, hoursWord);
    return fmt::format("{}{} {}{}", h, hoursWord, m, minutesWord);
}

std::string DurationText(int minutes) {
    const LanguageManager* language = LanguageManager::Instance();
    return DurationText(minutes, Word(language, "Time_hours", "h"), Word(language, "Time_minutes", "m"));
}
