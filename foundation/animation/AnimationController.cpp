/*
 * Drives one skeleton through its SkeletonAnimation: InitAnimation caches the animation names, the
 * play calls go to track 0, and pausing swaps the time scale between 0 and baseTimeScale.
 * skeletonAnim must be set before these calls. The skeleton data or animation state may be
 * missing; then plays do nothing and lengths are 0. Listeners are stacked with the serial of the
 * state they were added to.
 */
#include "foundation/animation/AnimationController.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "level/GameplayController.h"

using Panterra::Controller::GameplayController;

void AnimationController::Awake() {
    // With isInGame off or no GameplayController found, nothing is initialised here. InitAnimation
    // can still be called directly and accepts null for no level.
    if (!isInGame) return;
    if (GameplayController* gc = FindCache<GameplayController>()) InitAnimation(gc);
}

// UnRegisterEvent pops one entry per call even when the skeleton is gone, so this loop ends.
void AnimationController::OnDestroy() {
    while (!listeners_.empty()) UnRegisterEvent();
}

void AnimationController::InitAnimation(GameplayController* gameplayController) {
    if (gameplayController) gameplayController->ListAnimation.Add(this);
    Engine::SkeletonAnimation& skel = *skeletonAnim;
    const Engine::SkeletonData* data = skel.GetSkeletonData();
    if (!data) {
        baseTimeScale = skel.timeScale != 0 ? skel.timeScale : 1;
        return;
    }
    // Rebuilt from the skeleton data, so a second call adds no duplicates.
    animationName.clear();
    for (auto& a : data->animations) animationName.push_back(a.name);
    _length = static_cast<int>(animationName.size());
}

void AnimationController::PlayAnimationWithName(const std::string& nameAnim) { PlayAnimationWithName(nameAnim, false); }

void AnimationController::PlayAnimationWithName(const std::string& nameAnim, bool isLoop) {
    if (Engine::AnimationState* st = skeletonAnim->GetAnimationState()) st->SetAnimation(0, nameAnim, isLoop);
}

bool AnimationController::IsAnimationPlaying(const std::string& nameAnim) const {
    Engine::AnimationState* st = skeletonAnim->GetAnimationState();
    if (!st) return false;
    auto current = st->GetCurrent(0);
    return current && current->AnimationName() == nameAnim;
}

bool AnimationController::CheckExistAniamtion(const std::string& nameAnimation) const {
    // Both fields can be set from outside, so the smaller one bounds the search: _length 5 with 3
    // names checks 3, and _length 0 finds nothing.
    const int n = std::min<int>(_length, static_cast<int>(animationName.size()));
    for (int i = 0; i < n; ++i)
        if (animationName[static_cast<std::size_t>(i)] == nameAnimation) return true;
    return false;
}

void AnimationController::PauseAnimation() { skeletonAnim->timeScale = 0; }

void AnimationController::ResumeAnimation() { skeletonAnim->timeScale = baseTimeScale; }

float AnimationController::DurationAnimation(const std::string& name) const {
    const Engine::SkeletonData* data = skeletonAnim->GetSkeletonData();
    if (!data) return 0;
    const Engine::SkeletonAnimationData* a = data->FindAnimation(name);
    return a ? a->duration : 0;
}

void AnimationController::RegisterEvent() {
    Engine::AnimationState* st = skeletonAnim->GetAnimationState();
    if (!st) return;
    // The listener holds this wrapper weakly: a state that outlives it calls nothing.
    Engine::Ref<AnimationController> self(this);
    auto id = st->EventFired.Subscribe([self](Engine::TrackEntry& entry, const Engine::SkeletonEvent& e) {
        if (self.IsLive()) self->HandleEvent(entry, e);
    });
    listeners_.emplace_back(st->Serial(), id);
}

void AnimationController::UnRegisterEvent() {
    if (listeners_.empty()) return;
    auto [serial, id] = listeners_.back();
    listeners_.pop_back();
    Engine::SkeletonAnimation* skel = skeletonAnim.Get();
    Engine::AnimationState* st = skel ? skel->GetAnimationState() : nullptr;
    // A subscription id means something only to the state that issued it. If the skeleton has a
    // new state by now, the serials differ and the id is just dropped.
    if (st && st->Serial() == serial) st->EventFired.Unsubscribe(id);
}

void AnimationController::ChangeSkins(const std::string& skinName) { skeletonAnim->initialSkinName = skinName; }

ENGINE_COMPONENT(AnimationController)
