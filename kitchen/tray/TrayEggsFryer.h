#pragma once
// The egg fryer: a placed egg first plays the cracking animation of its level ("trung1" to "trung3"), cut
// to 0.5 s under the instant-cook booster; then the egg shows and the particles fry. Without the animation
// they fry at once.
#include "engine/anim/SkeletonAnimation.h"
#include "kitchen/tray/TrayCookProduct.h"

class TrayEggsFryer : public TrayCookProduct {
public:
    Engine::Ref<ParticlePlay> idleParticle;
    Engine::Ref<ParticlePlay> fryingParticle;
    Engine::Ref<Engine::SkeletonAnimation> skeletonAnimationObject;  // optional
    ENGINE_FIELDS_BASE(TrayEggsFryer, TrayCookProduct, idleParticle, fryingParticle, skeletonAnimationObject)

    void PlayFyerParticle(bool idle, bool frying);
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void Cooked() override;
    void RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* food) override;
};
