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

    // Hidden until a tray shows it. A smoke without its skeleton is kept out of the level's lists (logged).
    void Awake() override;
    // Plays the animation once, showing the smoke first when asked; a smoke without its skeleton is skipped with a log
    // line, so a tap or a cook step never stops halfway on it. False when skipped.
    bool Play(NameAnimation name, bool show);
    void OnEnable() override;
    void OnDisable() override;
    void HandleEvent(Engine::TrackEntry& trackEntry, const Engine::SkeletonEvent& e) override;
};
