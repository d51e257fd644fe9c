#include "engine/core/ComponentRegistrar.h"

namespace Engine {

void ReadObjectReference(const Json& j, ReadContext& c, std::function<void(GameObject*)> assign) {
    if (j.is_object() && j.contains("$handle") && c.resolveHandle) {
        assign(c.resolveHandle(j));
        return;
    }
    if (!j.is_string()) c.Fail(std::string("expected an object path, got ") + JsonKindName(j));
    if (!c.deferRef) c.Fail("references can only be read inside a scene or prefab");
    c.deferRef(j.get<std::string>(), std::move(assign));
}

}  // namespace Engine
