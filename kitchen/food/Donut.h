#pragma once
// The donut: a cooked dish that behaves exactly as any other (its "Done" does nothing); a type of its own
// so that the donut stations and tutorials can tell it.
#include "kitchen/food/FoodProductCook.h"

namespace Brasswick::Panterra::Core::Food {

class Donut : public FoodProductCook {
public:
    ENGINE_FIELDS_BASE(Donut, FoodProductCook)

    void Awake() override;
    void ChangeStateBurn(const Engine::Message& message) override;
    void Burned(const Engine::Message& message) override;
    void StopCooking() override;
    void Done(const Engine::Message& message) override;
};

}  // namespace Brasswick::Panterra::Core::Food
