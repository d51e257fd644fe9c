/*
 * Starts the looping pour at a zero-based index. The coffee tray passes the drink's level minus
 * one, so a level 2 drink plays name 1 and no drink gives -1, which is refused.
 */
#include "kitchen/tray/SkeletonGraphicChocolate.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"

void SkeletonGraphicChocolate::PlayAniamtionWithLevelMachine(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= animationName.size()) {
        Engine::LogError(fmt::format("chocolate pour '{}': no animation {} ({} names)", gameObject().name, index,
                                     animationName.size()));
        return;
    }
    // A skeleton without an animation state drops the request without a log.
    if (Engine::SkeletonGraphic* s = skeleton.Get())
        if (Engine::AnimationState* state = s->GetAnimationState())
            state->SetAnimation(0, animationName[static_cast<std::size_t>(index)], true);
}

ENGINE_COMPONENT(SkeletonGraphicChocolate)
