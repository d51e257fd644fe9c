/*
 * Resolves a handle on the spot, or passes a path to deferRef with the callback that later stores
 * the object or throws.
 */
#include "engine/core/ComponentRegistrar.h"

namespace Engine {

void ReadObjectReference(const Json& j, ReadContext& c, void* ref, bool (*take)(void* ref, GameObject* g),
                         std::string (*typeName)()) {
    // The field's place and the asset name are copied now, because the callback may run after the
    // reader has moved on; ref must stay valid until then.
    auto assign = [ref, take, typeName, where = c.Where(), asset = c.asset](GameObject* g) {
        if (!g) throw FieldError(asset + ": field '" + where + "': broken reference");
        if (!take(ref, g))
            throw FieldError(asset + ": field '" + where + "': object '" + g->name + "' has no " + typeName());
    };
    if (j.is_object() && j.contains("$handle") && c.resolveHandle) {
        assign(c.resolveHandle(j));
        return;
    }
    if (!j.is_string()) c.Fail(std::string("expected an object path, got ") + JsonKindName(j));
    if (!c.deferRef) c.Fail("references can only be read inside a scene or prefab");
    c.deferRef(j.get<std::string>(), std::move(assign));
}

}  // namespace Engine
