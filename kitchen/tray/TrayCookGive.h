#pragma once
// A cooking give tray (drinks): the drink cooks here and a tap hands it at once to the least patient
// customer who ordered it. The customer is served as the flight starts, one frame later; the drink stays
// the tray's until then, so that when another tray's drink has taken the order meanwhile the flight is
// called off and the drink stays where it is, cooked.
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
    // A drink of this tray is on its way out (its flight has not started yet).
    bool IsGiving() const { return static_cast<bool>(leaving_); }

private:
    // At the flight's start: serves the customer who waits for the drink now, or calls the flight off.
    bool StartHandOver(Brasswick::Panterra::Core::Food::FoodProduct* product, Customer* chosen);
    Engine::Ref<Brasswick::Panterra::Core::Food::FoodProduct> leaving_;
};
