#pragma once
// The animated smoke of trays and machines: after "start" it loops "cooking"; after "cooked" or "burned"
// it clears and hides itself.
#include "engine/base/Enum.h"
#include "foundation/animation/AnimationController.h"

namespace SmokeEffect {
ENGINE_ENUM(NameAnimation, int, (start, 0), (cooking, 1), (cooked, 2), (burned, 3))
}

class SmokeEffectController : public AnimationController {
public:
    using NameAnimation = SmokeEffect::NameAnimation;

    // Hidden until a tray shows it.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void HandleEvent(Engine::TrackEntry& trackEntry, const Engine::SkeletonEvent& e) override;
};
