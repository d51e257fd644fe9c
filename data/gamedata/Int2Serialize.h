#pragma once
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// A number with its weight or number: product id -> weight, dishes per order -> weight.
struct Int2Serialize {
    int key = 0;
    int value = 0;

    Int2Serialize() = default;
    Int2Serialize(int key, int value) : key(key), value(value) {}
    bool operator==(const Int2Serialize&) const = default;

    ENGINE_FIELDS(Int2Serialize, key, value)
};

}  // namespace Panterra::GameData
