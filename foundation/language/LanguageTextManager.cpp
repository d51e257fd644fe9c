/*
 * Puts a key's text, with the right font and material, on the Text component beside it. Binding,
 * enabling, starting and a language change all lead to SetText, which runs Refresh as a task: font
 * first, then the lookup, then the fallback to English, then Show. The font and material the text
 * began with are remembered once, since ApplyFont overwrites them and derives later materials from
 * them.
 */
#include "foundation/language/LanguageTextManager.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Text.h"
#include "foundation/language/LanguageFontsData.h"
#include "foundation/language/LanguageManager.h"

void LanguageTextManager::TakeText() {
    if (!txTmpText) txTmpText = GetComponent<Engine::Text>();
}

void LanguageTextManager::TakeBase() {
    // Must run before the first ApplyFont: afterwards the text holds a language font, whose name
    // is no longer the base to replace. Without a Text the flag stays down, so a later call can
    // try again.
    if (baseTaken_ || !txTmpText) return;
    baseTaken_ = true;
    _baseFont.name = txTmpText->font;
    _baseMaterial = txTmpText->fontSharedMaterial;
}

void LanguageTextManager::Awake() {
    TakeText();
    TakeBase();
}

void LanguageTextManager::OnEnable() {
    TakeText();
    TakeBase();
    SetText();
}

void LanguageTextManager::Start() { SetText(); }

void LanguageTextManager::SetLanguageId(const std::string& key, std::vector<Engine::FormatArg> params) {
    languageId = key;
    param = std::move(params);
    TakeText();
    TakeBase();
    SetText();
}

void LanguageTextManager::SetTextWithoutLanguageId(const std::string& txt) {
    // Dropping the key first makes Refresh stop after the font, so txt is not replaced.
    languageId.clear();
    param.clear();
    TakeText();
    TakeBase();
    if (txTmpText) txTmpText->SetText(txt);
    SetText();
}

void LanguageTextManager::ResetText() {
    if (languageId.empty()) return;
    TakeText();
    SetText();
}

void LanguageTextManager::SetText() {
    // A waiting refresh could otherwise finish after this one and show an older key's text.
    refresh_.Cancel();
    refresh_ = Engine::Run(Refresh(), this);
}

void LanguageTextManager::ApplyFont() {
    if (!txTmpText) return;
    auto fonts = LanguageFontsData::Instance();
    if (!fonts) return;
    auto font = fonts->GetCurrentLanguageFontAsset();
    if (!font) return;  // no font for the language: the text keeps its own
    auto material = fonts->GetCurrentMaterial(_baseFont, _baseMaterial);
    txTmpText->font = font->name;
    // Without a matching material the text keeps its present one under the new font.
    if (material) txTmpText->fontSharedMaterial = *material;
}

void LanguageTextManager::Show(const std::string& text) {
    if (!txTmpText) return;
    if (param.empty()) {
        txTmpText->SetText(text);
        return;
    }
    try {
        txTmpText->SetText(Engine::FormatList(text, param));
    } catch (const Engine::FormatError& e) {
        // A placeholder beyond the parameters: the text stays as it was.
        Engine::LogWarning("localised text '" + languageId + "': " + e.what());
    }
}

Engine::Task<> LanguageTextManager::Refresh() {
    TakeText();
    ApplyFont();
    if (languageId.empty()) co_return;
    // The copy keeps the lookups on one key even if languageId changes during a wait.
    const std::string key = languageId;
    std::string text;
    if (auto* manager = LanguageManager::Instance(); manager && manager->IsLoaded()) {
        text = LanguageManager::Instance()->GetTextByKey(key);
    } else {
        auto wait = LanguageManager::GetText(key);
        text = co_await wait;
        ApplyFont();  // the packs (and maybe the language) arrived meanwhile
    }
    if (text == LanguagePack::BadKey) {
        auto fallback = LanguageManager::GetTextDefault(key);
        std::string english = co_await fallback;
        if (english == LanguagePack::BadKey) {
            // The bare key skips Show, so param is not applied to it.
            if (txTmpText) txTmpText->SetText(key);
            co_return;
        }
        text = std::move(english);
    }
    Show(text);
}

void LanguageTextManager::ChangeMaterial(const std::string& name) { Engine::Run(WaitForMaterial(name), this); }

Engine::Task<> LanguageTextManager::WaitForMaterial(std::string name) {
    auto found = Engine::WaitUntil([name] {
        auto fonts = LanguageFontsData::Instance();
        return fonts && fonts->GetCurrentMaterialByName(name).has_value();
    });
    co_await found;
    TakeText();
    // The lookup is repeated for the language current now. A later ApplyFont that finds a material
    // replaces this choice.
    if (txTmpText) txTmpText->fontSharedMaterial = *LanguageFontsData::Instance()->GetCurrentMaterialByName(name);
}

ENGINE_COMPONENT(LanguageTextManager)
