#pragma once
// The localisation service: a scene singleton that picks the language when it wakes (the stored
// preference "language", else the device's language), loads the texts of that language and of English
// from "LanguageData/<name>", answers lookups by key and refreshes every active localised text when the
// language changes. Main thread only.
#include <optional>
#include <string>

#include "engine/task/Task.h"
#include "foundation/core/Singleton.h"
#include "foundation/language/Language.h"
#include "foundation/language/LanguageFontsData.h"
#include "foundation/language/LanguagePack.h"

class LanguageManager : public VeloraModule::Singleton::Singleton<LanguageManager> {
public:
    static constexpr const char* PreferenceKey = "language";
    static constexpr const char* FolderPrefix = "LanguageData/";

    bool _packLoaded = false;
    std::optional<LanguagePack> currentLanguagePack;
    std::optional<LanguagePack> englishLanguagePack;
    LanguageFontsData languageFontsData;
    Language currentLanguage = Language::English;  // stands when the preference names no language
    ENGINE_FIELDS(LanguageManager, languageFontsData, currentLanguage)

    void Awake() override;

    bool IsLoaded() const { return _packLoaded; }
    // The text resource of the last pack that failed to load, "" when none did.
    const std::string& FailedResource() const { return failedResource_; }

    // Makes the language current and stores it (not flushed), loads both packs, refreshes the texts.
    void Init(Language language);
    // Stores currentLanguage and flushes the preferences, loads both packs, refreshes the texts.
    void ChangeLanguage();
    void LoadLanguageFile(Language language);
    // The language's pack; nothing (logged, and IsLoaded cleared) when its file is missing or broken.
    std::optional<LanguagePack> LoadToPack(Language language);

    // The current pack's text with backslash-n as line breaks, "BAD_KEY" when absent. Without a current
    // pack (its file failed) the English pack answers.
    std::string GetTextByKey(const std::string& key) const;
    // As GetTextByKey, once the packs are loaded.
    static Engine::Task<std::string> GetText(std::string key);
    // The English text, once the packs are loaded.
    static Engine::Task<std::string> GetTextDefault(std::string key);

    // Refreshes every active localised text of the loaded scenes.
    void ReloadTextInScene(Language language);

    // The language a device setting stands for: English for any language the game is not written in.
    static Language FromSystemLanguage(const std::string& systemLanguage);

private:
    std::string failedResource_;
};
