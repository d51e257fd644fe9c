#pragma once
#include <string>

#include "data/gamedata/ECountry.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

// One picture of a country (sprites are named).
struct CountrySptireModel {
    Panterra::GameData::ECountry country{};  // 0 until set, as an unset enum reads
    std::string sprite;

    bool operator==(const CountrySptireModel&) const = default;
    ENGINE_FIELDS(CountrySptireModel, country, sprite)
};
