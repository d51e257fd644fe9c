#include "kitchen/machine/PancakeBatterMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"

namespace Brasswick::Panterra::Core::Machine {

namespace {
std::string Numbered(const char* stem, int level) {
    if (level == 1) return stem;
    if (level == 2 || level == 3) return stem + std::to_string(level);
    return {};
}
// Clears the skeleton and sets the animation; an empty name leaves the skeleton as it is.
void Set(Engine::SkeletonAnimation* skeleton, const std::string& animation, bool clear) {
    if (!skeleton) return;
    if (clear) skeleton->ClearState();
    if (animation.empty()) return;
    if (Engine::AnimationState* state = skeleton->GetAnimationState()) state->SetAnimation(0, animation, true);
}
}  // namespace

void PancakeBatterMachine::Init() {
    ClickSpawnMachineOneClock::Init();
    if (Engine::GameObject* trays = traysReference.Get()) trays->SetActive(true);
    SetMaskIdleAnimation(level);
}

void PancakeBatterMachine::SetMaskIdleAnimation(int v) {
    Set(smokeAnimation.Get(), "cooked", true);
    Set(skeletonObject.Get(), Numbered("idle", v), false);
}

void PancakeBatterMachine::PlayMoveAnimation(const Engine::Message*) {
    Engine::SkeletonAnimation* body = skeletonObject.Get();
    if (body) {
        body->ClearState();
        // The cook time serves as the pour's speed, as the station was tuned; it is not put back after.
        body->timeScale = TimeCook();
    }
    Set(smokeAnimation.Get(), "cooking", true);
    Set(body, Numbered("cooking", level), false);
}

void PancakeBatterMachine::PlayIdleAnimation(const Engine::Message*) { SetMaskIdleAnimation(level); }

void PancakeBatterMachine::SpawnComplete() { CompleteBatch(level); }

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::PancakeBatterMachine)
