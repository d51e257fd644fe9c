#pragma once
#include <string>

#include "engine/base/JsonFwd.h"

namespace Engine {

// A template to instantiate, named by its asset key ("prefabs/Patty"); checked when the asset loads.
struct Prefab {
    std::string key;
    bool empty() const { return key.empty(); }
    bool operator==(const Prefab&) const = default;
};
template <>
struct JsonCodec<Prefab> {
    static void Read(const Json& j, Prefab& v, ReadContext& c);
    static Json Write(const Prefab& v, WriteContext& c);
};

}  // namespace Engine
