#pragma once
// A cooking give tray (drinks): the drink cooks here and a tap hands it at once to the least patient
// customer who ordered it. The customer is served as the flight starts.
#include "foundation/sound/AudioStructSe.h"
#include "kitchen/food/IGive.h"
#include "kitchen/tray/TrayCookProduct.h"
#include "kitchen/tray/TrayGive.h"

class TrayCookGive : public TrayCookProduct, public Brasswick::Panterra::Core::Food::IGive {
public:
    VeloraModule::Sound::AudioStructSe audioGive;
    Engine::Ref<Engine::GameObject> _parent;  // optional: the flying drink moves under it
    ENGINE_FIELDS_BASE(TrayCookGive, TrayCookProduct, audioGive, _parent)

    void GiveProduct() override;
    virtual void CustomerReceiveFood(Customer* customer, Brasswick::Panterra::Core::Food::FoodProduct* product,
                                     int productIndex);
    void TaskOnRelease() override;
};
