#include "kitchen/machine/PancakeBatterMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/machine/FoodController.h"

namespace Brasswick::Panterra::Core::Machine {

using VeloraModule::Sound::SoundNameSe;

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

void PancakeBatterMachine::SpawnComplete() {
    PlaySound(SoundNameSe::FoodFinish, 1);
    PlaySound(audioSpawnComplete);
    ShowClockParent(imageGreenClock.Get(), false);
    if (!foodController) foodController = FindCache<FoodController>();
    if (FoodController* foods = foodController.Get())
        for (int i = 0; i < level; ++i) foods->SpawnFood(foodType, machineType, true);
    PlayIdleAnimation(nullptr);
    if (SmokeEffectController* s = smoke.Get()) s->Play(SmokeEffect::NameAnimation::cooked, false);
    if (Engine::Image* clock = imageGreenClock.Get()) clock->fillAmount = 0;
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::PancakeBatterMachine)
