#pragma once
// A skeleton drawn inside the UI (the loading mascot, popup and menu decorations). Frozen, it holds its
// pose: time does not move.
#include "engine/anim/SkeletonBase.h"

namespace Engine {

class SkeletonGraphic : public SkeletonBase {
public:
    std::string startingAnimation;
    bool startingLoop = false;
    bool freeze = false;
    ENGINE_FIELDS_BASE(SkeletonGraphic, SkeletonBase, startingAnimation, startingLoop, freeze)

    void Update() override {
        if (!freeze) Tick();
    }

protected:
    const std::string& StartingAnimation() const override { return startingAnimation; }
    bool StartingLoop() const override { return startingLoop; }
};

}  // namespace Engine
