#pragma once
// The donut fryer: a donut is scaled by its level and floats up and down in the oil until it is taken; the
// fryer particles and the frying texture show while it is there. It raises its own start of burning after
// the one every cooking product tray raises.
#include <vector>

#include "engine/base/Event.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "kitchen/tray/TrayCookProduct.h"

class TrayDonutFryer : public TrayCookProduct {
public:
    Engine::Ref<ParticlePlay> idleParticle;
    Engine::Ref<ParticlePlay> fryingParticle;
    Engine::Ref<Engine::Image> fryTexture;
    std::vector<Engine::Vector3> scaleRatioLevel;  // by food level
    Engine::AnimationCurve animationCurve;         // the float's easing
    ENGINE_FIELDS_BASE(TrayDonutFryer, TrayCookProduct, idleParticle, fryingParticle, fryTexture, scaleRatioLevel,
                       animationCurve)

    Engine::SequenceRef _sequence;  // the running float
    // The fryer's own, raised after the inherited one (reach that one as TrayCookProduct::onStartBurning).
    Engine::Event<> onStartBurning;

    void PlayFyerParticle(bool idle, bool frying);
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void Cooked() override;
    void RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* food) override;
};
