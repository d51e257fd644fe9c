#pragma once
// A skeleton placed in a scene (customers, machines, smoke, coins, map buildings). It draws with the world
// renderers, ordered by its sorting layer and order.
#include "engine/anim/SkeletonBase.h"

namespace Engine {

class SkeletonAnimation : public SkeletonBase {
public:
    std::string AnimationName;  // plays on track 0 when the skeleton is initialised
    bool loop = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    ENGINE_FIELDS_BASE(SkeletonAnimation, SkeletonBase, AnimationName, loop, sortingLayerName, sortingOrder)

    void Update() override { Tick(); }

protected:
    const std::string& StartingAnimation() const override { return AnimationName; }
    bool StartingLoop() const override { return loop; }
};

}  // namespace Engine
