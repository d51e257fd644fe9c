/*
 * Turns the cooking state into paired skeleton animations and closes each batch. Init and the move
 * and idle handlers all end in Play, which drives smoke and body together from the current level.
 * SpawnComplete tells its listeners first and then hands the level to CompleteBatch as the batch
 * size.
 */
#include "kitchen/machine/MaracoonMachine.h"

#include <stdexcept>
#include <string>

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"

namespace Brasswick::Panterra::Core::Machine {

namespace {
// Both parts are needed: the smoke is reset and the body plays the named animation, looping.
void Play(Engine::SkeletonAnimation* smoke, AnimationGraphicController* body, const char* smokeName,
          const std::string& bodyName) {
    if (!smoke || !body) return;
    smoke->ClearState();
    if (Engine::AnimationState* state = smoke->GetAnimationState()) state->SetAnimation(0, smokeName, true);
    body->PlayAnimationWithName(bodyName, true);
}
}  // namespace

void MaracoonMachine::Init() {
    ClickSpawnMachineOneClock::Init();
    SetMaskIdleAnimation(level);
}

void MaracoonMachine::SetMaskIdleAnimation(int v) {
    // At level 2 the smoke loops "cooked" while the body loops "lvl2_complete".
    Play(smokeAnimation.Get(), skeletonObject.Get(), "cooked", "lvl" + std::to_string(v) + "_complete");
}

void MaracoonMachine::PlayMoveAnimation(const Engine::Message*) {
    Play(smokeAnimation.Get(), skeletonObject.Get(), "cooking", "lvl" + std::to_string(level) + "_cooking");
}

void MaracoonMachine::PlayIdleAnimation(const Engine::Message*) { SetMaskIdleAnimation(level); }

void MaracoonMachine::SpawnComplete() {
    onSpawnComplete.Invoke();
    CompleteBatch(level);
}

TrayContainer* MaracoonMachine::GetFirstSlot() const {
    // Calling front() on an empty vector is undefined, so the empty list becomes an exception that
    // names the machine.
    if (listTray.empty()) throw std::out_of_range("machine '" + gameObject().name + "' has no trays: no first slot");
    return listTray.front().Get();
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::MaracoonMachine)
