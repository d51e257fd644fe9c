/*
 * Chooses one of two name prefixes at random and remembers the full animation names that carry it,
 * for the Play methods to pass to PlayStored. Start makes the choice; a Play call before it finds
 * empty names and does nothing.
 */
#include "kitchen/machine/DonutAnimationController.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/ComponentRegistrar.h"

void DonutAnimationController::Awake() {
    if (SkeletonAnim()) AnimationController::Awake();
    else Engine::LogError("donut character '" + gameObject().name + "' has no skeleton; it will not play");
}

void DonutAnimationController::Start() { Initialized(); }

// A draw of 0 gives "g_", so "g_happy" is stored and "b_happy" passed over. An animation missing
// from the list leaves its field as it was.
void DonutAnimationController::Initialized() {
    const std::string prefix = Engine::Random::Range(0, 2) == 0 ? "g_" : "b_";
    for (const std::string& name : animationName) {
        if (name.find(prefix) == std::string::npos) continue;
        if (name == prefix + "die") _dieAnimName = name;
        else if (name == prefix + "happy") _happyAnimName = name;
        else if (name == prefix + "sleep") _sleepAnimName = name;
        else if (name == prefix + "sad") _sadAnimName = name;
    }
}

// With an empty name no new animation is started.
void DonutAnimationController::PlayStored(const std::string& name) {
    if (!name.empty() && SkeletonAnim()) PlayAnimationWithName(name, true);
}

void DonutAnimationController::PlaySleepAnim() { PlayStored(_sleepAnimName); }
void DonutAnimationController::PlayHapplyAnim() { PlayStored(_happyAnimName); }
void DonutAnimationController::PlaySadAnim() { PlayStored(_sadAnimName); }
void DonutAnimationController::PlayDieAnim() { PlayStored(_dieAnimName); }

ENGINE_COMPONENT(DonutAnimationController)
