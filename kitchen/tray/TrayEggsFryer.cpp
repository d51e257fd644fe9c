/*
 * Delays the frying look of a new egg until its cracking animation has had its time. SetFood
 * starts the animation and schedules a callback that hides it, shows the egg's first child and
 * sets the particles to frying. Cooked and RemoveFood both return the particles to idle.
 */
#include "kitchen/tray/TrayEggsFryer.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/task/Task.h"
#include "kitchen/tray/FryerParticles.h"
#include "level/BoosterController.h"

void TrayEggsFryer::PlayFyerParticle(bool idle, bool frying) {
    PlayFryerParticles(idleParticle.Get(), fryingParticle.Get(), idle, frying);
}

void TrayEggsFryer::SetFood(Brasswick::Panterra::Core::Food::FoodBase* egg, float timeCook, float timeBurn) {
    TrayCookProduct::SetFood(egg, timeCook, timeBurn);
    if (!egg) return;
    Engine::SkeletonAnimation* crack = skeletonAnimationObject.Get();
    if (!crack) {
        PlayFyerParticle(false, true);
        return;
    }
    const int level = egg->Level();
    // Level 2 gives "trung2". A level outside 1 to 3 leaves the name empty, so nothing plays and
    // length stays 0.
    const std::string anim = level >= 1 && level <= 3 ? "trung" + std::to_string(level) : std::string();
    crack->ClearState();
    crack->gameObject().SetActive(true);
    float length = 0;
    if (!anim.empty())
        if (Engine::AnimationState* state = crack->GetAnimationState())
            if (auto entry = state->SetAnimation(0, anim, false)) length = entry->AnimationDuration();
    BoosterController* boosters = Boosters();
    // The booster replaces the length rather than capping it: 1.2 s becomes 0.5 s, but so does a
    // length of 0.
    const float wait = boosters && boosters->IsUsingInstantCook.Value() ? 0.5f : length;
    // The callback runs later, when tray or egg may be gone, so it holds checked references.
    // Comparing the egg with the current food also keeps an old callback from revealing a newer
    // egg.
    Engine::Ref<TrayEggsFryer> self = this;
    Engine::Ref<Brasswick::Panterra::Core::Food::FoodBase> eggRef = egg;
    Engine::Invoke(
        wait,
        [self, eggRef] {
            // The egg may have left the pan meanwhile: then there is nothing to show.
            if (!self.IsLive() || !eggRef.IsLive() || self->Food() != eggRef.Get()) return;
            if (Engine::SkeletonAnimation* s = self->skeletonAnimationObject.Get()) s->gameObject().SetActive(false);
            if (eggRef->transform().childCount() > 0) eggRef->transform().GetChild(0)->gameObject().SetActive(true);
            self->PlayFyerParticle(false, true);
        },
        this);
}

void TrayEggsFryer::Cooked() {
    TrayCookProduct::Cooked();
    PlayFyerParticle(true, false);
}

void TrayEggsFryer::RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* removed) {
    TrayCookProduct::RemoveFood(removed);
    PlayFyerParticle(true, false);
}

ENGINE_COMPONENT(TrayEggsFryer)
