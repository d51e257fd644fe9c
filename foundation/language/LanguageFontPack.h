#pragma once
#include <string>
#include <vector>

#include "engine/assets/FontAsset.h"
#include "engine/base/Fields.h"
#include "foundation/language/Language.h"

// One font and its materials, for the languages listed. Materials are named like the base font's with the
// base font's name replaced by this font's.
struct LanguageFontPack {
    std::vector<Language> language;
    Engine::FontAsset languageFont;
    std::vector<std::string> fontMaterials;
    ENGINE_FIELDS(LanguageFontPack, language, languageFont, fontMaterials)
};
