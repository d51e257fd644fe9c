#pragma once
// A give tray for foods that cook: only a cooked food is given, and a self-refilling station hears each
// hand-over so it refills.
#include "kitchen/tray/TrayGive.h"

class TrayDishFoodState : public TrayGive {
public:
    ENGINE_FIELDS_BASE(TrayDishFoodState, TrayGive)
    void GiveProduct() override;
    void CustomerReceiveFood(Customer* customer, Brasswick::Panterra::Core::Food::FoodProduct* product,
                             int productIndex) override;
};
