#pragma once
// A font asset, named by its file ("DejaVuSans.ttf"); Engine::Text.font holds the same name. In assets it
// is written as that text.
#include <string>

#include "engine/base/JsonFwd.h"

namespace Engine {

struct FontAsset {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const FontAsset&) const = default;
};

template <>
struct JsonCodec<FontAsset> {
    static void Read(const Json& j, FontAsset& v, ReadContext& c);
    static Json Write(const FontAsset& v, WriteContext& c);
};

}  // namespace Engine
