/*
 * Follows localised text from the files on disk to the label on screen. A pack parses "key = text"
 * lines, the manager picks a language from the preferences or the device and loads its pack and
 * the English one, and the text component turns a key into shown text, font and material.
 * LanguageWorld gives each case its own files and a fresh world. Preferences and the device
 * language have to be set before Wake, because the manager makes its choice while waking.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/language/LanguageButton.h"
#include "foundation/language/LanguageManager.h"
#include "foundation/language/LanguageTextManager.h"

using namespace Engine;

namespace {
// Localisation files of the test's own, in a folder of its own.
struct LanguageWorld {
    // Has to stay above root, whose initialiser asks it for the data folder; members are
    // initialised in the order of declaration.
    TestWorld world;
    std::filesystem::path root = world.dataDir() / "assets";
    // The language name has to match the enum's name exactly, since the manager builds the
    // resource path "LanguageData/<name>" from it.
    void Write(const std::string& language, const std::string& text) {
        Assets::WriteFileAtomic(root / "resources/LanguageData" / (language + ".txt"), text);
        Assets::SetRoot(root);
    }
    LanguageWorld() {
        // The doubled backslash puts a backslash and an "n" into the file, not a line break; the
        // pack turns the pair into one when the text is read. The key only_en is left out of
        // French to reach the fallbacks.
        Write("English",
              "both = Both\nonly_en = Hello {0}\nbraces = {0} stays\ntwo = {0} and {1}\nlines = one\\ntwo\n");
        Write("French", "both = Les deux\r\n\r\ntwo = {0} et {1}\n");
    }
    // The service as a scene would wake it, with its editor values.
    LanguageManager* Wake(const Json& fields = Json::object()) {
        // The fields go through the scene loader, so they are in place before the manager wakes
        // and chooses its language. Additive loading leaves objects made earlier by the test
        // alive.
        Json doc = {
            {"name", "first"},
            {"objects", {{{"name", "Language"}, {"components", {{{"type", "LanguageManager"}, {"fields", fields}}}}}}}};
        SceneManager::LoadJsonNow(doc, "first", LoadSceneMode::Additive);
        return LanguageManager::Instance();  // it left its scene for the persistent one
    }
    LanguageTextManager* MakeText(const std::string& name, const std::string& font = "DejaVuSans.ttf",
                                  const std::string& material = "") {
        auto* g = GameObject::Create(name);
        auto* text = g->AddComponent<Text>();
        // Font and material are set before the language component is added, because it derives the
        // translated material from the one the text already has.
        text->font = font;
        text->fontSharedMaterial = material;
        return g->AddComponent<LanguageTextManager>();
    }
    static std::string Shown(LanguageTextManager* t) { return t->GetComponent<Text>()->text; }
};
}  // namespace

TEST(LanguagePack, ReadsKeyEqualsTextLinesAndRefusesALineWithoutTheSeparator) {
    struct Case {
        const char* file;
        bool ok;
        const char* key;
        const char* text;
    } cases[] = {
        // clang-format off
        {"k = first\nk = second\n", true, "k", "first"},  // the first of a key wins
        {"k = a = b", true, "k", "a"},                     // parts after a second separator are dropped
        {"k = ", true, "k", ""},
        {"\n\nk = v\r\n\r\n", true, "k", "v"},  // empty lines, CRLF ends
        {"k = v\nk =a\n", false, "", ""},
        {"k = v\njust words\n", false, "", ""},
        // clang-format on
    };
    for (auto& c : cases) {
        std::string error;
        auto pack = LanguagePack::Parse(c.file, &error);
        ASSERT_EQ(pack.has_value(), c.ok) << c.file;
        if (!c.ok) {
            // In both refused rows the fault is on the second line: "k =a" has no space after the
            // equals sign, and the separator is the full " = ". One such line refuses the whole
            // file, even though its first line is good.
            EXPECT_NE(error.find("line 2"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(pack->GetString(c.key), c.text) << c.file;
        // A missing key is answered with this marker string, not with an exception or an empty
        // text.
        EXPECT_EQ(pack->GetString("missing"), "BAD_KEY");
    }
}

TEST(LanguageManager, ChoosesTheStoredLanguageByNameElseTheDevices) {
    struct Case {
        const char* stored;  // nullptr: no preference
        const char* device;
        const char* editor;
        Language expected;
    } cases[] = {
        // clang-format off
        {"french", "English", "English", Language::French},
        {"Klingon", "French", "German", Language::German},  // no such name: the editor value stands
        {"3", "French", "Italian", Language::Italian},      // a number names no language
        {nullptr, "ChineseTraditional", "English", Language::Chinese_Traditional},
        {nullptr, "Chinese", "English", Language::Chinese_Simplified},
        {nullptr, "Swedish", "French", Language::English},
        {nullptr, "Dutch", "English", Language::Dutch},
        // clang-format on
    };
    // The stored name is matched without regard to case, so "french" gives French. A stored name
    // that is unknown leaves the editor value and skips the device: "Klingon" on a French device
    // stays German. With nothing stored the device decides and the editor value is ignored, so
    // Swedish, which has no entry, gives English though the editor says French.
    for (auto& c : cases) {
        // A new world for each row also clears the preference, which the rows without a stored
        // language depend on.
        LanguageWorld w;
        if (c.stored) PlayerPrefs::SetString("language", c.stored);
        Application::SetSystemLanguage(c.device);
        auto* manager = w.Wake({{"currentLanguage", c.editor}});
        EXPECT_EQ(manager->currentLanguage, c.expected) << (c.stored ? c.stored : c.device);
        // The test's folder holds English and French only: another choice reports its missing pack.
        if (c.expected != Language::English && c.expected != Language::French)
            w.world.ExpectLogged(LogLevel::Error,
                                 "no text resource \"LanguageData/" + std::string(EnumName(c.expected)) + "\"");
        // The choice is written back under the enum's own name, so "french" becomes "French" and
        // "Klingon" becomes "German".
        EXPECT_EQ(PlayerPrefs::GetString("language"), EnumName(c.expected));
        EXPECT_TRUE(manager->IsLoaded());  // English loads last, and it is there
    }
}

TEST(LanguageManager, AnswersFromTheCurrentPackAndFromEnglishWithoutOne) {
    LanguageWorld w;
    PlayerPrefs::SetString("language", "French");
    auto* manager = w.Wake();
    EXPECT_EQ(manager->GetTextByKey("both"), "Les deux");
    // The manager does not look into English while the current pack is loaded; English answers
    // only when there is no current pack at all.
    EXPECT_EQ(manager->GetTextByKey("only_en"), "BAD_KEY");

    w.Write("French", "both = Les deux\nbroken =line\n");
    // Reads the file of the current language again. The bad second line refuses the pack, so even
    // the good "both" line is lost and English takes over.
    manager->ChangeLanguage();
    w.world.ExpectLogged(LogLevel::Error, "\"LanguageData/French\" cannot be read: line 2");
    EXPECT_FALSE(manager->currentLanguagePack.has_value());
    EXPECT_TRUE(manager->IsLoaded());
    EXPECT_EQ(manager->GetTextByKey("both"), "Both");
    EXPECT_EQ(manager->GetTextByKey("lines"), "one\ntwo");
}

TEST(LanguageTextManager, ShowsTheCurrentTextThenEnglishThenTheKey) {
    LanguageWorld w;
    PlayerPrefs::SetString("language", "French");
    w.Wake();
    struct Case {
        const char* key;
        std::vector<FormatArg> params;
        const char* shown;
    } cases[] = {
        // clang-format off
        {"both", {}, "Les deux"},
        {"only_en", {5}, "Hello 5"},           // English only, parameters filled in
        {"braces", {}, "{0} stays"},           // no parameters: shown as written
        {"nowhere", {}, "nowhere"},            // no text anywhere: the key
        {"two", {1, "b"}, "1 et b"},
        // clang-format on
    };
    for (auto& c : cases) {
        auto* text = w.MakeText(c.key);
        // Unlike the manager, the component goes on past a key missing from the current pack:
        // "only_en" is found in English and shown as "Hello 5", and "nowhere" ends as the key
        // itself.
        text->SetLanguageId(c.key, c.params);
        w.world.Step();
        EXPECT_EQ(LanguageWorld::Shown(text), c.shown) << c.key;
    }

    // A placeholder beyond the parameters leaves the text as it was.
    auto* text = w.MakeText("short");
    text->SetLanguageId("both");
    // "{0} et {1}" needs two values and gets one, so the formatting fails and the earlier "Les
    // deux" stays.
    text->SetLanguageId("two", {1});
    w.world.Step();
    EXPECT_EQ(LanguageWorld::Shown(text), "Les deux");
}

TEST(LanguageTextManager, ARefreshBeforeTheServiceWakesWaitsForTheTexts) {
    LanguageWorld w;
    auto* text = w.MakeText("early");
    text->SetLanguageId("both");
    w.world.Step();
    EXPECT_EQ(LanguageWorld::Shown(text), "");
    w.Wake();
    // The text asked before there was a manager, so its refresh is still pending and needs frames
    // to run once the packs are there.
    w.world.Steps(2);
    EXPECT_EQ(LanguageWorld::Shown(text), "Both");
}

TEST(LanguageButton, TurningOnAppliesItsLanguageToActiveTextsAtOnceAndToOthersWhenEnabled) {
    LanguageWorld w;
    PlayerPrefs::SetString("language", "English");
    auto* manager = w.Wake();
    auto* shown = w.MakeText("shown");
    shown->SetLanguageId("both");
    auto* hidden = w.MakeText("hidden");
    hidden->SetLanguageId("both");
    auto* literal = w.MakeText("literal");
    // Without a key there is nothing to look up again, so a change of language has to leave this
    // text alone.
    literal->SetTextWithoutLanguageId("Score 10");
    // Both keyed texts need their English wording before one is hidden; otherwise the later check
    // for "Both" would prove nothing.
    w.world.Step();
    hidden->gameObject().SetActive(false);

    auto makeToggle = [&](Language language) {
        auto* g = GameObject::Create("Toggle");
        auto* toggle = g->AddComponent<Toggle>();
        g->AddComponent<LanguageButton>()->language = language;
        return toggle;
    };
    auto* english = makeToggle(Language::English);
    auto* french = makeToggle(Language::French);
    w.world.Step();  // the buttons listen from their first frame

    english->SetIsOn(true);
    english->SetIsOn(false);  // turning off changes nothing
    EXPECT_EQ(manager->currentLanguage, Language::English);
    french->SetIsOn(true);
    EXPECT_EQ(manager->currentLanguage, Language::French);
    EXPECT_EQ(LanguageWorld::Shown(shown), "Les deux");
    // An inactive text misses the change and keeps its old wording; enabling it refreshes it
    // within SetActive, with no step in between.
    EXPECT_EQ(LanguageWorld::Shown(hidden), "Both");
    EXPECT_EQ(LanguageWorld::Shown(literal), "Score 10");
    hidden->gameObject().SetActive(true);
    EXPECT_EQ(LanguageWorld::Shown(hidden), "Les deux");

    // Stored and flushed: a restart reads French.
    w.world.Restart();
    EXPECT_EQ(PlayerPrefs::GetString("language"), "French");
}

TEST(LanguageTextManager, TakesTheFontOfTheLanguageAndTheMaterialDerivedFromItsOwn) {
    LanguageWorld w;
    PlayerPrefs::SetString("language", "French");
    // Both entries list French. The font comes from the first, but the material is searched by its
    // ending: the text's own "DejaVuSans.ttf Outline" ends in "Outline", which leads to "Noto.ttf
    // Outline" in the second entry.
    Json fonts = {{"fonts",
                   // clang-format off
                   {{{"language", {"French"}}, {"languageFont", "Noto.ttf"}, {"fontMaterials", {"Noto.ttf Glow"}}},
                    {{"language", {"French", "German"}},
                     {"languageFont", "Other.ttf"},
                     // clang-format on
                     {"fontMaterials", {"Noto.ttf Shadow", "Noto.ttf Outline"}}}}}};
    auto* manager = w.Wake({{"languageFontsData", fonts}});
    auto* text = w.MakeText("title", "DejaVuSans.ttf", "DejaVuSans.ttf Outline");
    text->SetLanguageId("both");
    auto* label = text->GetComponent<Text>();
    EXPECT_EQ(label->font, "Noto.ttf");                        // the first pack that lists French
    EXPECT_EQ(label->fontSharedMaterial, "Noto.ttf Outline");  // from the last one

    w.world.Step();
    // Takes only the ending and finds the full name among the materials of the current language.
    text->ChangeMaterial("Shadow");
    EXPECT_EQ(label->fontSharedMaterial, "Noto.ttf Shadow");

    // A language without fonts keeps what the text has.
    manager->currentLanguage = Language::English;
    // Reads currentLanguage, so the assignment has to come first.
    manager->ChangeLanguage();
    EXPECT_EQ(label->font, "Noto.ttf");
    EXPECT_EQ(LanguageWorld::Shown(text), "Both");
}
