/*
 * Checks how a number of minutes becomes short text such as "1h 30m". The unit words come from the
 * arguments if given, else from the language manager's pack, else from the plain letters "h" and
 * "m".
 */
#include "foundation/language/DurationText.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "foundation/language/LanguageManager.h"
#include "foundation/language/LanguagePack.h"

TEST(DurationText, WritesMinutesHoursAndBothInTheShippedLanguages) {
    Engine::TestWorld world;
    auto* language = Engine::GameObject::Create("Language")->AddComponent<LanguageManager>();
    struct Case {
        Language language;
        int minutes;
        const char* text;
    };
    const Case cases[] = {
        {Language::English, 45, "45m"},  {Language::English, 60, "1h"}, {Language::English, 90, "1h 30m"},
        {Language::English, 120, "2h"},  {Language::English, 0, "0m"},  {Language::English, 61, "1h 1m"},
        {Language::French, 45, "45min"}, {Language::French, 60, "1h"},  {Language::French, 90, "1h 30min"},
        {Language::French, 120, "2h"},
    };
    // A part that is zero is left out, so 120 gives "2h" and 45 gives "45m"; only 0 itself keeps
    // its minutes, as "0m".
    for (const auto& c : cases) {
        language->Init(c.language);
        ASSERT_TRUE(language->IsLoaded());
        EXPECT_EQ(DurationText(c.minutes), c.text) << Engine::EnumName(c.language) << " " << c.minutes;
    }
}

// Swapping letters inside a finished "1h 30m" would spoil these words, as the "m" of "gmo" or the
// "h" of "phut" could be replaced again.
TEST(DurationText, KeepsAMinutesWordThatHoldsTheHoursLetterWhole) {
    Engine::TestWorld world;
    auto* language = Engine::GameObject::Create("Language")->AddComponent<LanguageManager>();
    // A fixture language: its minutes word holds an "h", its hours word an "m".
    std::string error;
    language->currentLanguagePack = LanguagePack::Parse("Time_minutes = phut\nTime_hours = gmo\n", &error);
    ASSERT_TRUE(language->currentLanguagePack) << error;
    EXPECT_EQ(DurationText(45), "45phut");
    EXPECT_EQ(DurationText(60), "1gmo");
    EXPECT_EQ(DurationText(90), "1gmo 30phut");
    // Words passed by the caller win over those of the pack.
    EXPECT_EQ(DurationText(90, "h", "mnh"), "1h 30mnh");
}

TEST(DurationText, FallsBackToTheShortLettersWithoutALanguage) {
    Engine::TestWorld world;
    EXPECT_EQ(DurationText(90), "1h 30m");
    auto* language = Engine::GameObject::Create("Language")->AddComponent<LanguageManager>();
    std::string error;
    language->currentLanguagePack = LanguagePack::Parse("other = x\n", &error);
    // Without the English pack no other source of the words is left, so 150 is written as 2 * 60 +
    // 30 with the plain letters.
    language->englishLanguagePack.reset();
    EXPECT_EQ(DurationText(150), "2h 30m");  // the words are missing from the pack
}
