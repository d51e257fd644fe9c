/*
 * Chooses and times a customer's animations from the patience it has left. The mood methods
 * compare GetWaitTime with a half and a fifth of totalWaitTime and go through PlayAnimEnumerator,
 * where isPlayAnim decides whether they may start. AnimRoutine then holds that flag for one length
 * of the animation and runs the completion, which chains the next mood or sends the customer out.
 * Walks, happy and finish call StopAll first, so they replace whatever is running.
 */
#include "level/CustomerAnimationController.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "engine/task/Routines.h"
#include "foundation/core/ServiceLocator.h"
#include "level/Customer.h"
#include "level/GameplayController.h"

using Panterra::Controller::EGameplayState;
using Panterra::Controller::GameplayController;

namespace {
bool LevelPlaying() {
    GameplayController* level = FindCache<GameplayController>();
    // Without a registered level time still counts, so completions are reached there too.
    return !level || level->GameState == EGameplayState::Playing;
}
}  // namespace

void CustomerAnimationController::Start() { customer = GetComponent<Customer>(); }

Customer* CustomerAnimationController::Owner() {
    if (!customer) customer = GetComponent<Customer>();
    return customer.Get();
}

void CustomerAnimationController::OnDisable() { StopAll(); }

void CustomerAnimationController::OnDestroy() {
    StopAll();
    AnimationController::OnDestroy();
}

void CustomerAnimationController::StopAll() {
    Engine::Routines::StopAll(this);
    enumeratorAnim = {};
    // A stopped routine does not reach the line that clears the flag; left set, it would turn away
    // every later request that is not immediate.
    isPlayAnim = false;
}

void CustomerAnimationController::PlayAnimEnumerator(AnimationName name, bool immediate, bool loop,
                                                     std::function<void()> onComplete) {
    // Checked before the routine is made: most requests of a patience tick give way at once.
    if (!immediate && (isPlayAnim || IsPlaying(name))) return;
    if (!gameObject().activeInHierarchy() || IsDestroyed()) return;
    enumeratorAnim = Engine::Routines::Run(AnimRoutine(name, loop, std::move(onComplete)), this);
}

Engine::Task<> CustomerAnimationController::AnimRoutine(AnimationName name, bool loop,
                                                        std::function<void()> onComplete) {
    isPlayAnim = true;
    const std::string animName(Engine::EnumName(name));
    if (Engine::SkeletonAnimation* skel = SkeletonAnim()) {
        if (name == AnimationName::idle) skel->sortingOrder = 2;
        else if (name == AnimationName::walk_happy || name == AnimationName::walk_sad) skel->sortingOrder = 1;
    }
    PlayAnimationWithName(animName, loop);
    const float length = DurationAnimation(animName);
    float counted = 0;
    // A looping animation is counted for one length too: after that it plays on, but another mood
    // may replace it. A length of 0 completes without waiting a frame.
    while (counted < length) {
        co_await Engine::NextFrame();
        if (LevelPlaying()) counted += Engine::Time::deltaTime;
    }
    // Cleared before the completion, which may itself ask for the next animation without
    // immediate, as idle after idle_order does.
    isPlayAnim = false;
    if (onComplete) onComplete();
}

void CustomerAnimationController::PlayWalkHappy() {
    StopAll();
    PlayAnimEnumerator(AnimationName::walk_happy, true, true, nullptr);
}

void CustomerAnimationController::PlayWalkSad() {
    StopAll();
    PlayAnimEnumerator(AnimationName::walk_sad, true, true, nullptr);
}

void CustomerAnimationController::PlayHappy(bool isLoop) {
    // Stopping finish here would drop its completion, and with it the call that walks the customer
    // out.
    if (IsPlayAnimFinishAll()) return;
    StopAll();
    PlayAnimEnumerator(AnimationName::happy, true, isLoop, nullptr);
}

void CustomerAnimationController::PlayFinish() {
    StopAll();
    Engine::Ref<CustomerAnimationController> self = this;
    PlayAnimEnumerator(AnimationName::finish, true, false, [self] {
        if (Customer* c = self ? self->Owner() : nullptr) c->WalkOutAfterLeaving();
    });
}

void CustomerAnimationController::PlayLoopOrderAndIdle() {
    Customer* c = Owner();
    if (!c || c->GetWaitTime() < c->totalWaitTime / 2) return;
    // Patience can rise again, so a customer shown sad or angry is cut short instead of finishing
    // that mood.
    const bool immediate = IsPlaying(AnimationName::sad) || IsPlaying(AnimationName::angry);
    Engine::Ref<CustomerAnimationController> self = this;
    auto stillHappy = [self] {
        Customer* o = self ? self->Owner() : nullptr;
        return o && o->GetWaitTime() >= o->totalWaitTime / 2;
    };
    PlayAnimEnumerator(AnimationName::idle_order, immediate, false, [self, stillHappy] {
        if (!stillHappy()) return;
        self->PlayAnimEnumerator(AnimationName::idle, false, false, [self, stillHappy] {
            if (self && stillHappy()) self->PlayLoopOrderAndIdle();
        });
    });
}

void CustomerAnimationController::PlaySad() {
    Customer* c = Owner();
    if (!c) return;
    const float left = c->GetWaitTime();
    // The three moods share the range without overlap: with totalWaitTime 20, 10 or more is idle,
    // between 4 and 10 is sad, and 4 or less is angry.
    if (!(left > c->totalWaitTime / 5 && left < c->totalWaitTime / 2)) return;
    const bool immediate = IsPlaying(AnimationName::idle_order) || IsPlaying(AnimationName::idle);
    PlayAnimEnumerator(AnimationName::sad, immediate, true, nullptr);
}

void CustomerAnimationController::PlayLoopAngryAndSad() {
    Customer* c = Owner();
    if (!c || c->GetWaitTime() > c->totalWaitTime / 5) return;
    const bool immediate = IsPlaying(AnimationName::idle_order) || IsPlaying(AnimationName::idle);
    Engine::Ref<CustomerAnimationController> self = this;
    auto stillAngry = [self] {
        Customer* o = self ? self->Owner() : nullptr;
        return o && o->GetWaitTime() <= o->totalWaitTime / 5;
    };
    // After PlaySad this is not immediate, so angry waits until sad has counted its length. Angry
    // and sad then alternate, and patience is read again before each step so that the chain ends
    // once it has risen.
    PlayAnimEnumerator(AnimationName::angry, immediate, false, [self, stillAngry] {
        if (!stillAngry()) return;
        self->PlayAnimEnumerator(AnimationName::sad, false, false, [self, stillAngry] {
            if (self && stillAngry()) self->PlayLoopAngryAndSad();
        });
    });
}

bool CustomerAnimationController::IsPlayAnimFinishAll() const {
    return IsPlaying(AnimationName::finish) || IsPlaying(AnimationName::walk_happy) ||
           IsPlaying(AnimationName::walk_sad);
}

ENGINE_COMPONENT(CustomerAnimationController)
