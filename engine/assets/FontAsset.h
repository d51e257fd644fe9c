#pragma once
// A font asset, named by its file ("DejaVuSans.ttf"); Engine::Text.font holds the same name. In assets it
// is written as that text.
#include <string>

#include "engine/core/Json.h"

namespace Engine {

struct FontAsset {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const FontAsset&) const = default;
};

template <>
struct JsonCodec<FontAsset> {
    static void Read(const Json& j, FontAsset& v, ReadContext& c) {
        if (j.is_null()) { v.name.clear(); return; }
        if (!j.is_string()) c.Fail(std::string("expected a font file name, got ") + JsonKindName(j));
        v.name = j.get<std::string>();
    }
    static Json Write(const FontAsset& v, WriteContext&) { return v.empty() ? Json(nullptr) : Json(v.name); }
};

}  // namespace Engine
