#pragma once
// The game's handle on a skeleton placed in a scene: named animations on track 0, their lengths, and pause
// by time scale. Woken inside a level it joins the level's animation pause list.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"

namespace Panterra::Controller {
class GameplayController;
}

class AnimationController : public Engine::Component {
public:
    bool isInGame = true;
    std::vector<std::string> animationName;
    int _length = 0;
    float baseTimeScale = 1;
    Engine::Ref<Engine::SkeletonAnimation> skeletonAnim;
    ENGINE_FIELDS(AnimationController, isInGame, animationName, _length, baseTimeScale, skeletonAnim)

    Engine::SkeletonAnimation* SkeletonAnim() const { return skeletonAnim.Get(); }

    // Subclasses that override it call this first.
    void Awake() override;
    void OnDestroy() override;
    // Reacts to the named events keyed in the animations (after RegisterEvent); nothing here.
    virtual void HandleEvent(Engine::TrackEntry& trackEntry, const Engine::SkeletonEvent& e) {}

    void InitAnimation(Panterra::Controller::GameplayController* gameplayController);
    void PlayAnimationWithName(const std::string& nameAnim);
    void PlayAnimationWithName(const std::string& nameAnim, bool isLoop);
    // False when nothing plays on track 0.
    bool IsAnimationPlaying(const std::string& nameAnim) const;
    bool CheckExistAniamtion(const std::string& nameAnimation) const;
    void PauseAnimation();
    void ResumeAnimation();
    float DurationAnimation(const std::string& name) const;
    void RegisterEvent();
    void UnRegisterEvent();
    void ChangeSkins(const std::string& skinName);

private:
    // Each RegisterEvent adds one listener; each UnRegisterEvent removes the latest one of the current state.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> listeners_;  // state serial, subscription
};
