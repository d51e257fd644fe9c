#pragma once
// The burger fryer: the oil shows over the patty while it fries and the fryer particles switch to frying;
// a tap mixes the cooked patty into the burger on its destination.
#include "engine/base/Event.h"
#include "engine/ui/Image.h"
#include "kitchen/tray/TrayCookFood.h"

class TrayBurgerFryer : public TrayCookFood {
public:
    Engine::Ref<ParticlePlay> idleParticle;
    Engine::Ref<ParticlePlay> fryingParticle;
    Engine::Ref<Engine::Image> oilFried;  // optional
    ENGINE_FIELDS_BASE(TrayBurgerFryer, TrayCookFood, idleParticle, fryingParticle, oilFried)

    // When a patty on it is cooked and its burn clock starts; tutorial steps add and remove listeners.
    Engine::Event<> onStartBurning;

    void PlayFyerParticle(bool idle, bool frying);
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void Cooked() override;
    void RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* food) override;
};
