/*
 * Turns a font asset into JSON and back, with null standing for the empty name both ways, so an
 * unset font survives a round trip.
 */
#include "engine/assets/FontAsset.h"

#include <string>

#include "engine/base/Json.h"

namespace Engine {

void JsonCodec<FontAsset>::Read(const Json& j, FontAsset& v, ReadContext& c) {
    if (j.is_null()) {
        v.name.clear();
        return;
    }
    if (!j.is_string()) c.Fail(std::string("expected a font file name, got ") + JsonKindName(j));
    v.name = j.get<std::string>();
}

Json JsonCodec<FontAsset>::Write(const FontAsset& v, WriteContext&) { return v.empty() ? Json(nullptr) : Json(v.name); }

}  // namespace Engine
