/*
 * Chooses the language, loads its texts and English beside it, and serves lookups. Awake settles
 * on one language and hands it to Init; both Init and ChangeLanguage then store the name, load the
 * packs and refresh the texts, in that order, because the refresh reads the packs just loaded.
 * Lookups either answer at once from the packs or, as tasks, wait for _packLoaded first.
 */
#include "foundation/language/LanguageManager.h"

#include "data/gamedata/DataAssetJson.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/language/LanguageTextManager.h"

namespace {
std::string Lookup(const std::optional<LanguagePack>& pack, const std::string& key) {
    if (!pack) return LanguagePack::BadKey;
    // The file holds a line break as the two characters backslash and n, since a real one would
    // end the entry.
    return Engine::TextUtil::Replace(pack->GetString(key), "\\n", "\n");
}
}  // namespace

void LanguageManager::Awake() {
    Singleton::Awake();
    if (IsDestroyed()) return;  // a second service: the first stays
    // The fonts asset this scene names is loaded with it.
    if (!languageFontsData.fonts.empty() || !languageFontsData.assetKey.empty())
        Engine::Addressables::RegisterLoaded(std::make_shared<const LanguageFontsData>(languageFontsData));
    Language language = currentLanguage;
    const std::string stored = Engine::PlayerPrefs::GetString(PreferenceKey);
    if (stored.empty()) {
        // Init stores the outcome, so the device's language counts only while the preference is
        // empty.
        language = FromSystemLanguage(Engine::Application::systemLanguage());
    } else if (auto named = Engine::EnumParse<Language>(stored, true)) {
        language = *named;  // by name only: a number text names no language
    }
    Init(language);
}

Language LanguageManager::FromSystemLanguage(const std::string& systemLanguage) {
    if (systemLanguage == "Chinese" || systemLanguage == "ChineseSimplified") return Language::Chinese_Simplified;
    if (systemLanguage == "ChineseTraditional") return Language::Chinese_Traditional;
    // These match because the system's name equals the enum's name, as in "French"; the Chinese
    // names differ and are mapped above.
    for (Language l :
         {Language::Dutch, Language::French, Language::German, Language::Italian, Language::Japanese, Language::Korean,
          Language::Portuguese, Language::Russian, Language::Spanish, Language::Vietnamese})
        if (systemLanguage == Engine::EnumName(l)) return l;
    return Language::English;
}

void LanguageManager::Init(Language language) {
    currentLanguage = language;
    Engine::PlayerPrefs::SetString(PreferenceKey, Engine::EnumName(language));
    LoadLanguageFile(language);
    ReloadTextInScene(language);
}

void LanguageManager::ChangeLanguage() {
    // The caller sets currentLanguage first; this method only acts on it.
    Engine::PlayerPrefs::SetString(PreferenceKey, Engine::EnumName(currentLanguage));
    Engine::PlayerPrefs::Save();
    LoadLanguageFile(currentLanguage);
    ReloadTextInScene(currentLanguage);
}

void LanguageManager::LoadLanguageFile(Language language) {
    currentLanguagePack.reset();
    currentLanguagePack = LoadToPack(language);
    // English has to come last: both loads write _packLoaded, so the flag ends with the English
    // result. When only the current pack fails, the flag is true again and GetTextByKey answers
    // from English.
    englishLanguagePack = LoadToPack(Language::English);
}

std::optional<LanguagePack> LanguageManager::LoadToPack(Language language) {
    const std::string path = FolderPrefix + Engine::EnumName(language);
    auto text = Engine::Resources::LoadText(path);
    if (!text) {
        Engine::LogError("localisation: no text resource \"" + path + "\"");
        _packLoaded = false;
        // The path stays recorded even when a later load succeeds.
        failedResource_ = path;
        return std::nullopt;
    }
    std::string error;
    auto pack = LanguagePack::Parse(*text, &error);
    if (!pack) {
        Engine::LogError("localisation: \"" + path + "\" cannot be read: " + error);
        _packLoaded = false;
        failedResource_ = path;
        return std::nullopt;
    }
    _packLoaded = true;
    return pack;
}

std::string LanguageManager::GetTextByKey(const std::string& key) const {
    return Lookup(currentLanguagePack ? currentLanguagePack : englishLanguagePack, key);
}

Engine::Task<std::string> LanguageManager::GetText(std::string key) {
    // The service is looked up anew at each poll, so a call made before it exists waits for it
    // too.
    auto loaded = Engine::WaitUntil([] {
        auto* m = Instance();
        return m && m->IsLoaded();
    });
    co_await loaded;
    co_return Instance()->GetTextByKey(key);
}

Engine::Task<std::string> LanguageManager::GetTextDefault(std::string key) {
    auto loaded = Engine::WaitUntil([] {
        auto* m = Instance();
        return m && m->IsLoaded();
    });
    co_await loaded;
    // Only the English pack is asked here; without it the answer is BadKey.
    co_return Lookup(Instance()->englishLanguagePack, key);
}

void LanguageManager::ReloadTextInScene(Language) {
    // ResetText passes over texts without a key.
    for (auto* text : Engine::FindObjectsOfType<LanguageTextManager>()) text->ResetText();
}

ENGINE_COMPONENT(LanguageManager)
