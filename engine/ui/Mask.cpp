/*
 * Tests a world point against the rectangles of the enabled masks above an object, walking up its
 * parents until one rejects the point.
 */
#include "engine/ui/Mask.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

bool Mask::PassesMasks(const GameObject& g, Vector3 world) {
    for (const GameObject* o = g.parent(); o; o = o->parent()) {
        bool clips = false;
        for (auto& c : o->components())
            if (c->enabled() && (dynamic_cast<const Mask*>(c.get()) || dynamic_cast<const RectMask2D*>(c.get())))
                clips = true;
        if (!clips) continue;
        // A mask on an object without a rectangle rejects nothing.
        auto* rt = o->GetComponent<RectTransform>();
        if (rt && !rt->ContainsWorldPoint(world)) return false;
    }
    return true;
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::Mask)
ENGINE_COMPONENT(Engine::RectMask2D)
