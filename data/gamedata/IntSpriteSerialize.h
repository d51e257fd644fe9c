#pragma once
#include <string>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// The pictures of one identifier; sprites are named, the renderer resolves the names.
struct IntSpriteSerialize {
    int id = 0;
    std::vector<std::string> data;

    bool operator==(const IntSpriteSerialize&) const = default;
    ENGINE_FIELDS(IntSpriteSerialize, id, data)
};

}  // namespace Panterra::GameData
