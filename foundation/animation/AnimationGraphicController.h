#pragma once
// The game's handle on a skeleton drawn in the UI (mascots, popup and menu decorations): named animations
// on track 0, lengths, freeze, and pause by time scale. Names may be given in the editor; then they are
// used by index but not reported as existing.
#include <string>
#include <vector>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/GameObject.h"

class AnimationGraphicController : public Engine::Component {
public:
    std::vector<std::string> animationName;
    int _length = 0;
    ENGINE_FIELDS(AnimationGraphicController, animationName, _length)

    // The UI skeleton of the same object, taken when it wakes.
    Engine::SkeletonGraphic* SkeletonGraphic() const { return skeletonGraphic_.Get(); }

    void Awake() override { InitAnimation(); }

    void InitAnimation();
    void IsLoop(bool isLoop);
    // Nothing without a UI skeleton or an animation state.
    void PlayAnimationWithName(const std::string& name, bool isLoop);
    void PlayAnimationWithName(const std::string& name, bool isLoop, float timeScale);
    // An index outside the names held is logged and plays nothing.
    void PlayAnimationIndex(int index, bool isLoop);
    bool CheckExistAniamtion(const std::string& nameAnimation) const;
    void FreezeAnimation(bool freeze);
    float DurationAnimation(const std::string& name) const;
    void PauseAnimation();
    void ResumeAnimation();

private:
    Engine::Ref<Engine::SkeletonGraphic> skeletonGraphic_;
};
