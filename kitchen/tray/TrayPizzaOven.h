#pragma once
// The pizza oven: it bakes a pizza under the oven mouth's mask with the cooking tray's clocks. A tap on a
// baked pizza hands it straight to the customer who ordered it, or else slides it onto a free plate.
#include "engine/base/Event.h"
#include "foundation/sound/AudioStructSe.h"
#include "kitchen/food/IGive.h"
#include "kitchen/tray/TrayCook.h"

class Customer;
namespace Brasswick::Panterra::Core::Food {
class FoodProduct;
}

class TrayPizzaOven : public TrayCook, public Brasswick::Panterra::Core::Food::IGive {
public:
    Engine::Ref<Engine::Image> pizzaSpoon;  // the peel at the oven's mouth while a baked pizza waits
    VeloraModule::Sound::AudioStructSe audioGive;
    ENGINE_FIELDS_BASE(TrayPizzaOven, TrayCook, pizzaSpoon, audioGive)

    // When a pizza is baked and its burn clock starts; never for an empty slot.
    Engine::Event<> onStartBurning;

    void SetImage(const std::string& sprite) override;
    void SetFood(Brasswick::Panterra::Core::Food::FoodBase* food, float timeCook, float timeBurn) override;
    void Cooked() override;
    void TaskOnRelease() override;
    // The give, at once: only a baked pizza goes, to the least patient customer who ordered it; with
    // nobody waiting for it the oven shakes. Also what the Helper booster and the give-tap areas call.
    void GiveProduct() override;
    virtual bool IsGiveable();
    virtual void CustomerReceiveFood(Customer* customer, Brasswick::Panterra::Core::Food::FoodProduct* product,
                                     int productIndex);

private:
    void ShowPeel(bool shown);
    // The oven's mouth clips what lies in its food container.
    void MaskMouth(bool on);
};
