#pragma once
#include <string>
#include <utility>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// A name (booster, mission, reward, food or machine) with its number: count, target, amount or level.
struct StringIntSerialize {
    std::string key;
    int value = 0;

    StringIntSerialize() = default;
    StringIntSerialize(std::string key, int value) : key(std::move(key)), value(value) {}
    bool operator==(const StringIntSerialize&) const = default;

    ENGINE_FIELDS(StringIntSerialize, key, value)
};

}  // namespace Panterra::GameData
