/*
 * Reads a localisation file into a map and answers lookups from it. Parse fills a local pack line
 * by line and hands it out only at the end, so a broken file never yields half its texts.
 */
#include "foundation/language/LanguagePack.h"

#include "engine/base/StringUtil.h"

void LanguagePack::AddNewString(const std::string& key, const std::string& text) { languageData.emplace(key, text); }

std::string LanguagePack::GetString(std::string_view key) const {
    auto it = languageData.find(key);
    return it == languageData.end() ? std::string(BadKey) : it->second;
}

std::optional<LanguagePack> LanguagePack::Parse(std::string_view text, std::string* error) {
    LanguagePack pack;
    int number = 0;
    for (auto& raw : Engine::TextUtil::Split(text, '\n')) {
        // Skipped lines count too, so the error names the line as an editor shows it.
        ++number;
        std::string_view line = raw;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // files saved with CRLF ends
        if (line.empty()) continue;
        if (!Engine::TextUtil::Contains(line, Separator)) {
            if (error) *error = "line " + std::to_string(number) + " has no \" = \": " + std::string(line);
            return std::nullopt;
        }
        // "a = b = c" splits into three parts and stores b under a.
        auto parts = Engine::TextUtil::SplitOn(line, Separator);
        pack.AddNewString(parts[0], parts.size() > 1 ? parts[1] : std::string());
    }
    return pack;
}
