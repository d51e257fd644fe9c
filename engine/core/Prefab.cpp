/*
 * Converts a prefab reference between JSON and its asset key, with null for no prefab; a key whose
 * asset does not exist fails while reading, before anything tries to instantiate it.
 */
#include "engine/core/Prefab.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"

namespace Engine {

void JsonCodec<Prefab>::Read(const Json& j, Prefab& v, ReadContext& c) {
    if (j.is_null()) {
        v.key.clear();
        return;
    }
    if (!j.is_string()) c.Fail(std::string("expected a prefab key, got ") + JsonKindName(j));
    v.key = j.get<std::string>();
    if (!v.key.empty() && !Assets::Exists(v.key)) c.Fail("missing prefab '" + v.key + "'");
}
Json JsonCodec<Prefab>::Write(const Prefab& v, WriteContext&) { return v.key.empty() ? Json(nullptr) : Json(v.key); }

}  // namespace Engine
