#pragma once
// Fonts and font materials per language: a data asset made in the editor. Each language should appear in
// one pack only: the font comes from the first pack that lists it, the materials from the last.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/DataAsset.h"
#include "foundation/language/LanguageFontPack.h"

struct LanguageFontsData : VeloraModule::DataStorage::DataAsset {
    std::vector<LanguageFontPack> fonts;
    ENGINE_FIELDS(LanguageFontsData, fonts)

    const std::vector<LanguageFontPack>& Fonts() const { return fonts; }

    // The kept instance; when none is kept, the first loaded asset of this type (then kept). Null when
    // none is loaded.
    static std::shared_ptr<const LanguageFontsData> Instance();

    // All for the language service's current language (English without a service).
    std::optional<Engine::FontAsset> GetCurrentLanguageFontAsset() const;
    std::optional<std::string> GetCurrentMaterial(const Engine::FontAsset& baseFont, const std::string& material) const;
    std::optional<std::string> GetCurrentMaterialByName(const std::string& materialName) const;

private:
    const LanguageFontPack* LastPackOfCurrent() const;
};
