/*
 * Picks the juicer's animation from the clocks of its trays. A move message starts the fill unless
 * it is already on, and an idle message asks IsSpawning whether to show full or idle. Each of
 * these paths goes through Controller, so nothing is played when the controller is absent or of
 * another type.
 */
#include "kitchen/machine/OrangeJuicerMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/machine/OrangeJuicerAnimationController.h"
#include "kitchen/tray/TrayCook.h"

namespace Brasswick::Panterra::Core::Machine {

OrangeJuicerAnimationController* OrangeJuicerMachine::Controller() const {
    return dynamic_cast<OrangeJuicerAnimationController*>(MachineAnimationController());
}

void OrangeJuicerMachine::PlayMoveAnimation(const Engine::Message*) {
    OrangeJuicerAnimationController* controller = Controller();
    if (!controller) return;
    // Levels count from 1 and the lists from 0, so level 2 compares with fillAnim[1]. An index
    // outside the list is not read here and counts as not filling.
    const int index = level - 1;
    const bool filling = index >= 0 && static_cast<std::size_t>(index) < controller->fillAnim.size() &&
                         controller->CurrentAnimationName() == controller->fillAnim[static_cast<std::size_t>(index)];
    // A fill that is already on is left alone, so another drink does not throw it back to its
    // start.
    if (!filling) controller->PlayMoveAnim(index);
}

void OrangeJuicerMachine::PlayIdleAnimation(const Engine::Message*) {
    OrangeJuicerAnimationController* controller = Controller();
    if (!controller) return;
    if (IsSpawning()) PlayFullFillAnim();
    else controller->PlayIdleAnim(level - 1);
}

bool OrangeJuicerMachine::IsSpawning() const {
    for (const auto& ref : listTray) {
        // A tray that is not a TrayCook, or that has no timer, counts as not cooking.
        auto* tray = dynamic_cast<TrayCook*>(ref.Get());
        VeloraModule::Timer::Timer* timer = tray ? tray->CurrentTime() : nullptr;
        if (timer && timer->IsPlaying() && timer->GetRemainTime() > 0) return true;
    }
    return false;
}

void OrangeJuicerMachine::PlayFullFillAnim() {
    if (OrangeJuicerAnimationController* controller = Controller()) controller->PlayFullAnim(level - 1);
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::OrangeJuicerMachine)
