#include "kitchen/machine/SmokeEffectController.h"

#include "engine/anim/AnimationState.h"
#include "engine/core/ComponentRegistrar.h"

void SmokeEffectController::Awake() {
    AnimationController::Awake();
    gameObject().SetActive(false);
}

void SmokeEffectController::OnEnable() { RegisterEvent(); }

void SmokeEffectController::OnDisable() { UnRegisterEvent(); }

void SmokeEffectController::HandleEvent(Engine::TrackEntry& trackEntry, const Engine::SkeletonEvent& e) {
    if (e.name != "end") return;
    auto* skeleton = SkeletonAnim();
    auto* state = skeleton ? skeleton->GetAnimationState() : nullptr;
    auto current = state ? state->GetCurrent(0) : nullptr;
    const std::string& playing = current ? current->AnimationName() : trackEntry.AnimationName();
    auto name = Engine::EnumParse<NameAnimation>(playing);
    if (!name) return;
    switch (*name) {
    case NameAnimation::start: PlayAnimationWithName(Engine::EnumName(NameAnimation::cooking), true); break;
    case NameAnimation::cooked:
    case NameAnimation::burned:
        if (skeleton) skeleton->ClearState();
        gameObject().SetActive(false);
        break;
    case NameAnimation::cooking: break;
    }
}

ENGINE_COMPONENT(SmokeEffectController)
