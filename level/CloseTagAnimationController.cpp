/*
 * Plays the tag's two animations and hides the object when the opening reports its end. Enabling
 * starts a wait for the skeleton's animation state, and events are registered only once that
 * exists. listening_ records the registration, so disabling undoes it only if it took place.
 */
#include "level/CloseTagAnimationController.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/task/Routines.h"

void CloseTagAnimationController::OnEnable() { Engine::Routines::Run(ListenWhenReady(), this); }

Engine::Task<> CloseTagAnimationController::ListenWhenReady() {
    Engine::Ref<CloseTagAnimationController> self = this;
    auto ready = Engine::WaitUntil([self] {
        Engine::SkeletonAnimation* skel = self ? self->SkeletonAnim() : nullptr;
        return !self || (skel && skel->GetAnimationState());
    });
    co_await ready;
    // The wait also ends when the tag is gone. Should two enablings each have a wait pending, the
    // flag lets only the first register.
    if (!self || listening_) co_return;
    RegisterEvent();
    listening_ = true;
}

void CloseTagAnimationController::OnDisable() {
    if (!listening_) return;
    UnRegisterEvent();
    listening_ = false;
}

void CloseTagAnimationController::HandleEvent(Engine::TrackEntry&, const Engine::SkeletonEvent& e) {
    if (e.name == onEndOpenEventName) gameObject().SetActive(false);
}

void CloseTagAnimationController::PlayCloseAnimation() {
    if (!skeletonAnim) return;
    // Only an unfinished close on track 0 is left alone; a completed one is played again.
    if (Engine::AnimationState* st = skeletonAnim->GetAnimationState())
        if (auto current = st->GetCurrent(0);
            current && current->AnimationName() == CloseAnimName && !current->IsComplete())
            return;
    PlayAnimationWithName(CloseAnimName, false);
}

void CloseTagAnimationController::PlayOpenAnimation() {
    if (skeletonAnim) PlayAnimationWithName(OpenAnimName, false);
}

ENGINE_COMPONENT(CloseTagAnimationController)
