#pragma once
// The texts of one language by key.
#include <map>
#include <optional>
#include <string>
#include <string_view>

class LanguagePack {
public:
    static constexpr const char* BadKey = "BAD_KEY";
    static constexpr const char* Separator = " = ";

    std::map<std::string, std::string, std::less<>> languageData;

    // The first text of a key wins.
    void AddNewString(const std::string& key, const std::string& text);
    // The key's text as written (line breaks still as backslash-n), or "BAD_KEY".
    std::string GetString(std::string_view key) const;

    // A localisation file: "key = text" lines; empty lines are skipped; parts after a second " = " are
    // dropped. A non-empty line without " = " fails the whole file: nullopt, with the line in `error`.
    static std::optional<LanguagePack> Parse(std::string_view text, std::string* error = nullptr);
};
