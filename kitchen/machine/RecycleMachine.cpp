/*
 * Punches the bin's scale, shows the requested lid picture and schedules the closed one. The punch
 * and the delayed call are both tied to the bin's game object.
 */
#include "kitchen/machine/RecycleMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/tween/LegacyTween.h"
#include "foundation/tween/SequenceExtension.h"

namespace GD = Panterra::GameData;

void RecycleMachine::Animation(bool isOpen) {
    auto punch = Panterra::Utility::SequenceExtension::CreateSequence(
        &transform(), {0.2f, 0.2f, 0.2f}, 0.25f, 10, 1, 1, Engine::Ease::InOutQuad, GD::ESequenceType::PunchScale);
    if (punch) punch->SetLink(&gameObject());
    SetImage(isOpen);
    // The callback holds a checked reference instead of a bare this, because the bin may be
    // destroyed before the second is over.
    Engine::Ref<RecycleMachine> self = this;
    Engine::LegacyTween::DelayedCall(
        1.0f,
        [self] {
            if (self) self->SetImage(false);
        },
        &gameObject());
}

void RecycleMachine::SetImage(bool isOpen) {
    if (auto* image = recycleImg.Get()) image->sprite = isOpen ? OpenLid : CloseLid;
}

ENGINE_COMPONENT(RecycleMachine)
