/*
 * Finds the font and the font material for the language in use. A lookup asks the language service
 * first and then scans the packs, forward for the font and backward for the materials, so it
 * follows a language change at the next call. The asset itself is found once and held in one
 * static slot until the static reset empties it.
 */
#include "foundation/language/LanguageFontsData.h"

#include <algorithm>

#include "engine/assets/Addressables.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "foundation/language/LanguageManager.h"

namespace {
std::shared_ptr<const LanguageFontsData>& Kept() {
    static std::shared_ptr<const LanguageFontsData> kept;
    return kept;
}
Engine::StaticReset reset{[] { Kept().reset(); }};

Language Current() {
    auto* manager = LanguageManager::Instance();
    return manager ? manager->currentLanguage : Language::English;
}
bool Lists(const LanguageFontPack& pack, Language l) {
    return std::find(pack.language.begin(), pack.language.end(), l) != pack.language.end();
}
}  // namespace

std::shared_ptr<const LanguageFontsData> LanguageFontsData::Instance() {
    // A miss is not remembered: while no asset is loaded the slot stays empty and the next call
    // searches again.
    if (!Kept()) Kept() = Engine::Addressables::FindFirstLoaded<LanguageFontsData>();
    return Kept();
}

std::optional<Engine::FontAsset> LanguageFontsData::GetCurrentLanguageFontAsset() const {
    const Language l = Current();
    for (auto& pack : fonts)
        if (Lists(pack, l)) return pack.languageFont;
    return std::nullopt;
}

const LanguageFontPack* LanguageFontsData::LastPackOfCurrent() const {
    const Language l = Current();
    for (auto it = fonts.rbegin(); it != fonts.rend(); ++it)
        if (Lists(*it, l)) return &*it;
    return nullptr;
}

std::optional<std::string> LanguageFontsData::GetCurrentMaterial(const Engine::FontAsset& baseFont,
                                                                 const std::string& material) const {
    auto font = GetCurrentLanguageFontAsset();
    if (!font || font->empty() || baseFont.empty()) return std::nullopt;
    // The material is found by name: base font "FontA" with material "FontA Outline" and language
    // font "FontB" asks for "FontB Outline", which must match an entry exactly.
    const std::string wanted = Engine::TextUtil::Replace(material, baseFont.name, font->name);
    const LanguageFontPack* pack = LastPackOfCurrent();
    if (!pack) return std::nullopt;
    for (auto& m : pack->fontMaterials)
        if (m == wanted) return m;
    return std::nullopt;
}

std::optional<std::string> LanguageFontsData::GetCurrentMaterialByName(const std::string& materialName) const {
    const LanguageFontPack* pack = LastPackOfCurrent();
    if (!pack || pack->fontMaterials.empty()) return std::nullopt;
    for (auto& m : pack->fontMaterials)
        if (Engine::TextUtil::Contains(m, materialName)) return m;
    // No match still gives a material, so only a missing pack or an empty list yields nothing.
    return pack->fontMaterials.front();
}
