/*
 * Walks parent links from an object towards the root and adds up local positions. One sum stops
 * after a number of levels; the other first collects the whole chain so that it can trim it from
 * the root end. The GameObject overloads pass a null origin on as a null transform, which gives a
 * zero sum.
 */
#include "foundation/utility/TraverseExtension.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace VeloraModule::Utility {

Engine::Vector3 TraverseExtension::TotalPositionAncestorSelf(const Engine::Transform* origin, int level) {
    Engine::Vector3 sum;
    int taken = 0;
    for (const Engine::Transform* t = origin; t && taken < level; t = t->parent(), ++taken) sum += t->localPosition;
    return sum;
}

Engine::Vector3 TraverseExtension::TotalPositionAncestorSelf(const Engine::GameObject* origin, int level) {
    return TotalPositionAncestorSelf(origin ? &origin->transform() : nullptr, level);
}

Engine::Vector3 TraverseExtension::TotalPositioEndNoChangeSelf(const Engine::Transform* origin) {
    std::vector<const Engine::Transform*> chain;  // origin first, the root last
    for (const Engine::Transform* t = origin; t; t = t->parent()) chain.push_back(t);
    // keep is the length of the part of the chain that counts. For origin, panel, stretched root
    // it drops from 3 to 2 and stops at the first anchored panel; if everything qualifies, origin
    // included, it reaches 0 and the sum is zero.
    std::size_t keep = chain.size();
    // From the root inwards, drop what only stretches or pins to a corner; an object without a UI
    // rectangle ends the dropping.
    while (keep > 0) {
        const auto* rt = chain[keep - 1]->gameObject().GetComponent<Engine::RectTransform>();
        if (!rt) break;
        const bool zeroMin = rt->anchorMin == Engine::Vector2(0, 0);
        const bool stretchOrCorner = rt->anchorMax == Engine::Vector2(1, 1) || rt->anchorMax == Engine::Vector2(0, 0);
        if (!(zeroMin && stretchOrCorner)) break;
        --keep;
    }
    Engine::Vector3 sum;
    for (std::size_t i = 0; i < keep; ++i) sum += chain[i]->localPosition;
    return sum;
}

Engine::Vector3 TraverseExtension::TotalPositioEndNoChangeSelf(const Engine::GameObject* origin) {
    return TotalPositioEndNoChangeSelf(origin ? &origin->transform() : nullptr);
}

}  // namespace VeloraModule::Utility
