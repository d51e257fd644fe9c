/*
 * Plays named animations on the SkeletonGraphic of the same object, which InitAnimation looks up
 * when the component wakes. The names come from the skeleton data unless some were set already,
 * and PlayAnimationIndex turns an index into a name before playing. Play and length calls accept a
 * missing graphic; IsLoop, FreezeAnimation, PauseAnimation and ResumeAnimation need one to be
 * present.
 */
#include "foundation/animation/AnimationGraphicController.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"

void AnimationGraphicController::InitAnimation() {
    skeletonGraphic_ = GetComponent<Engine::SkeletonGraphic>();
    // Names given beforehand keep their order, and _length then stays as it was, which is 0 unless
    // set.
    if (!animationName.empty()) return;
    Engine::SkeletonGraphic* g = skeletonGraphic_.Get();
    const Engine::SkeletonData* data = g ? g->GetSkeletonData() : nullptr;
    if (!data) return;
    for (auto& a : data->animations) animationName.push_back(a.name);
    _length = static_cast<int>(animationName.size());
}

void AnimationGraphicController::IsLoop(bool isLoop) { skeletonGraphic_->startingLoop = isLoop; }

void AnimationGraphicController::PlayAnimationWithName(const std::string& name, bool isLoop) {
    Engine::SkeletonGraphic* g = skeletonGraphic_.Get();
    if (!g) return;
    if (Engine::AnimationState* st = g->GetAnimationState()) st->SetAnimation(0, name, isLoop);
}

void AnimationGraphicController::PlayAnimationWithName(const std::string& name, bool isLoop, float timeScale) {
    if (Engine::SkeletonGraphic* g = skeletonGraphic_.Get()) {
        g->startingLoop = isLoop;
        g->timeScale = timeScale;
    }
    PlayAnimationWithName(name, isLoop);
}

void AnimationGraphicController::PlayAnimationIndex(int index, bool isLoop) {
    // The sign is tested before the cast, because a negative index turns into a huge unsigned
    // value. With 3 names, 0 to 2 are accepted.
    if (index < 0 || static_cast<std::size_t>(index) >= animationName.size()) {
        Engine::LogError("PlayAnimationIndex on '" + gameObject().name + "': no animation at index " +
                         std::to_string(index));
        return;
    }
    PlayAnimationWithName(animationName[static_cast<std::size_t>(index)], isLoop);
}

bool AnimationGraphicController::CheckExistAniamtion(const std::string& nameAnimation) const {
    // With names given in the editor and _length left at 0, n is 0 and the answer is false.
    const int n = std::min<int>(_length, static_cast<int>(animationName.size()));
    for (int i = 0; i < n; ++i)
        if (animationName[static_cast<std::size_t>(i)] == nameAnimation) return true;
    return false;
}

void AnimationGraphicController::FreezeAnimation(bool freeze) { skeletonGraphic_->freeze = freeze; }

float AnimationGraphicController::DurationAnimation(const std::string& name) const {
    Engine::SkeletonGraphic* g = skeletonGraphic_.Get();
    const Engine::SkeletonData* data = g ? g->GetSkeletonData() : nullptr;
    if (!data) return 0;
    const Engine::SkeletonAnimationData* a = data->FindAnimation(name);
    return a ? a->duration : 0;
}

void AnimationGraphicController::PauseAnimation() { skeletonGraphic_->timeScale = 0; }

void AnimationGraphicController::ResumeAnimation() { skeletonGraphic_->timeScale = 1; }

ENGINE_COMPONENT(AnimationGraphicController)
