/*
 * Plays the smoke by enum name and lets the skeleton's own "end" events decide what follows. Play
 * starts an animation, and HandleEvent reads back which one has ended to loop, hide or leave it.
 * Event registration follows the object's enabling and disabling, so the handler depends on the
 * smoke being shown.
 */
#include "kitchen/machine/SmokeEffectController.h"

#include "engine/anim/AnimationState.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"

void SmokeEffectController::Awake() {
    if (SkeletonAnim()) AnimationController::Awake();
    else Engine::LogError("smoke '" + gameObject().name + "' has no skeleton; it will not play");
    gameObject().SetActive(false);
}

bool SmokeEffectController::Play(NameAnimation name, bool show) {
    if (!SkeletonAnim()) {
        Engine::LogError("smoke '" + gameObject().name + "' has no skeleton: '" + Engine::EnumName(name) + "' skipped");
        return false;
    }
    // Shown before playing, since enabling the object registers the handler that must hear the
    // "end" event.
    if (show) gameObject().SetActive(true);
    // The enumerator's spelling is the animation name, and HandleEvent parses it back, so renaming
    // one changes which animation is asked for.
    PlayAnimationWithName(Engine::EnumName(name));
    return true;
}

void SmokeEffectController::OnEnable() {
    if (SkeletonAnim()) RegisterEvent();
}

void SmokeEffectController::OnDisable() { UnRegisterEvent(); }

void SmokeEffectController::HandleEvent(Engine::TrackEntry& trackEntry, const Engine::SkeletonEvent& e) {
    if (e.name != "end") return;
    auto* skeleton = SkeletonAnim();
    auto* state = skeleton ? skeleton->GetAnimationState() : nullptr;
    auto current = state ? state->GetCurrent(0) : nullptr;
    // Track 0's current animation takes precedence over the entry that raised the event, which is
    // used only when the track is empty.
    const std::string& playing = current ? current->AnimationName() : trackEntry.AnimationName();
    auto name = Engine::EnumParse<NameAnimation>(playing);
    // Animations outside the enum have no follow-up.
    if (!name) return;
    switch (*name) {
        case NameAnimation::start: PlayAnimationWithName(Engine::EnumName(NameAnimation::cooking), true); break;
        case NameAnimation::cooked:
        case NameAnimation::burned:
            // Cleared before hiding so that the next showing does not begin from the old pose.
            if (skeleton) skeleton->ClearState();
            gameObject().SetActive(false);
            break;
        case NameAnimation::cooking: break;
    }
}

ENGINE_COMPONENT(SmokeEffectController)
