/*
 * Guards animation playback against missing skeletons, names and levels, so that callers need no
 * checks of their own. The free functions serve stations that hold a skeleton component, while
 * PlayFromList serves derived controllers that choose a name by level index.
 */
#include "kitchen/machine/MachineAnimationController.h"

#include <fmt/format.h>

#include "engine/anim/AnimationState.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/animation/AnimationGraphicController.h"

// This overload also asks for the inner skeleton, since the controller can exist without one; the
// graphic overload tests only the pointer.
void PlayStationAnimation(AnimationController* skeleton, const std::string& name, bool loop) {
    if (skeleton && skeleton->SkeletonAnim() && !name.empty()) skeleton->PlayAnimationWithName(name, loop);
}

void PlayStationAnimation(AnimationGraphicController* skeleton, const std::string& name, bool loop) {
    if (skeleton && !name.empty()) skeleton->PlayAnimationWithName(name, loop);
}

void MachineAnimationController::Awake() {
    if (SkeletonAnim()) AnimationController::Awake();
    else Engine::LogError(fmt::format("machine animation '{}' has no skeleton; it will not play", gameObject().name));
}

std::string MachineAnimationController::CurrentAnimationName() const {
    Engine::SkeletonAnimation* skeleton = SkeletonAnim();
    Engine::AnimationState* state = skeleton ? skeleton->GetAnimationState() : nullptr;
    auto current = state ? state->GetCurrent(0) : nullptr;
    return current ? current->AnimationName() : std::string();
}

void MachineAnimationController::PlayFromList(const std::vector<std::string>& names, int levelIndex, bool loop,
                                              const char* listName) {
    // The index counts from 0: with three names 0 to 2 are valid, and 3 or -1 is logged and plays
    // nothing.
    if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= names.size()) {
        Engine::LogError(fmt::format("machine animation '{}': no entry {} in {} ({} names)", gameObject().name,
                                     levelIndex, listName, names.size()));
        return;
    }
    const std::string& name = names[static_cast<std::size_t>(levelIndex)];
    // Tested after the range, so an empty entry is passed over silently while a bad index is
    // logged.
    if (name.empty() || !SkeletonAnim()) return;
    PlayAnimationWithName(name, loop);
}

ENGINE_COMPONENT(MachineAnimationController)
