// The shipped language files against the keys the game shows: every key a text of the code, of an asset or
// of a shipped table asks for is in every language file, and the language files hold the same keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/gamedata/BoosterBase.h"
#include "data/gamedata/DataAssetJson.h"
#include "data/gamedata/JsonHelper.h"
#include "data/gamedata/StringData.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/testing/TestWorld.h"
#include "foundation/language/LanguagePack.h"

namespace {

namespace fs = std::filesystem;
using Keys = std::map<std::string, std::string>;  // key -> where it was found

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The end of the bracket opened at `open` (one past it), or npos. Quoted text is skipped.
std::size_t Closing(const std::string& text, std::size_t open, char opening, char closing) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            continue;
        }
        if (c == opening) ++depth;
        if (c == closing && --depth == 0) return i + 1;
    }
    return std::string::npos;
}

// The quoted texts of a piece of code that can be keys (a format like "{}" cannot).
void Literals(const std::string& span, const std::string& where, Keys& out) {
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    static const std::regex key(R"([A-Za-z][A-Za-z0-9_ ./-]*)");
    for (std::sregex_iterator it(span.begin(), span.end(), literal), end; it != end; ++it)
        if (std::regex_match((*it)[1].str(), key)) out.emplace((*it)[1].str(), where);
}

// Keys in the game's code: the quoted texts handed to the calls that show a key, returned by the functions
// that name one (…Key()), and given to the fields and constants that hold one (…Text, DefaultKey…, the tips).
Keys CodeKeys() {
    static const std::regex call(
        R"(\b(SetLanguageId|ShowNotification|ShowKey|Bind|GetText|GetTextByKey|GetTextDefault|Initialize)\s*\()");
    static const std::regex keyFunction(R"(\b\w*Key\s*\(\s*\)\s*(const\s*)?\{)");
    static const std::regex holder(R"(\b(\w*Text|DefaultKey\w*|_tips)\s*(=|\{))");
    Keys out;
    for (const char* folder :
         {"foundation", "data", "kitchen", "level", "app", "map", "tutorial", "shop", "retention"}) {
        const fs::path dir = fs::path(PANTERRA_SOURCE_DIR) / folder;
        if (!fs::exists(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string text = Read(entry.path());
            const std::string where = fs::relative(entry.path(), PANTERRA_SOURCE_DIR).string();
            auto scan = [&](const std::regex& re, char opening, char closing, bool fromMatchEnd) {
                for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) {
                    const std::size_t at = static_cast<std::size_t>(it->position() + it->length()) - 1;
                    std::size_t stop = fromMatchEnd ? Closing(text, at, opening, closing) : text.find(';', at);
                    if (stop == std::string::npos) continue;
                    Literals(text.substr(at, stop - at), where, out);
                }
            };
            scan(call, '(', ')', true);
            scan(keyFunction, '{', '}', true);
            scan(holder, '{', '}', false);
        }
    }
    return out;
}

// Keys in the shipped assets: every non-empty "languageId" of a localised text.
void AssetKeys(const Engine::Json& node, const std::string& where, Keys& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == "languageId" && it->is_string() && !it->get<std::string>().empty())
                out.emplace(it->get<std::string>(), where);
            AssetKeys(*it, where, out);
        }
    } else if (node.is_array()) {
        for (const auto& v : node) AssetKeys(v, where, out);
    }
}

std::set<std::string> LanguageKeys(const char* language) {
    const std::string key = std::string("resources/LanguageData/") + language + ".txt";
    auto text = Engine::Assets::ReadText(key);
    EXPECT_TRUE(text) << key;
    std::set<std::string> keys;
    if (!text) return keys;
    std::string error;
    auto pack = LanguagePack::Parse(*text, &error);
    EXPECT_TRUE(pack) << key << ": " << error;
    if (pack)
        for (const auto& [k, v] : pack->languageData) keys.insert(k);
    return keys;
}

}  // namespace

TEST(LanguageFiles, EveryKeyTheGameShowsIsInEveryShippedLanguage) {
    Engine::TestWorld world;
    Keys used = CodeKeys();
    for (const auto& entry : fs::recursive_directory_iterator(Engine::Assets::Root())) {
        if (entry.path().extension() != ".json") continue;
        const std::string where = fs::relative(entry.path(), Engine::Assets::Root()).string();
        AssetKeys(Engine::ParseJson(Read(entry.path()), where), where, used);
    }
    // The tables whose rows carry the key of their description.
    for (const char* table : {"data/BoosterTable", "data/BoosterIAPData"}) {
        auto rows = Engine::ParseJson(
            VeloraModule::DataStorage::LoadDataAsset<VeloraModule::DataStorage::StringData>(table).data, table);
        for (const auto& row : rows)
            if (row.contains("description")) used.emplace(row["description"].get<std::string>(), table);
    }
    ASSERT_FALSE(used.empty());
    EXPECT_TRUE(used.count("loading_text")) << "the scan no longer finds the keys of the code";

    const auto english = LanguageKeys("English"), french = LanguageKeys("French");
    for (const auto& [key, where] : used) {
        EXPECT_TRUE(english.count(key)) << "\"" << key << "\" (" << where << ") is not in English";
        EXPECT_TRUE(french.count(key)) << "\"" << key << "\" (" << where << ") is not in French";
    }
    EXPECT_EQ(english, french) << "the language files hold different keys";
}
