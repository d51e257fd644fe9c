#pragma once
// The rice of a sushi: a dish that takes up to three toppings, each at its own slot, a repeated topping
// as well. Its slot pictures follow the player's level of the sushi machine.
#include <optional>
#include <vector>

#include "data/gamedata/EMachine.h"
#include "kitchen/food/FoodProductCook.h"

namespace Brasswick::Panterra::Core::Food {

class SushiRice : public FoodProductCook {
public:
    std::vector<Engine::Ref<Engine::Image>> listImgOfSushi;  // the topping slots, in the order they fill
    ::Panterra::GameData::EMachine machineType = ::Panterra::GameData::EMachine::None;
    ENGINE_FIELDS_BASE(SushiRice, FoodProductCook, listImgOfSushi, machineType)

    // The base picture, then every slot picture by the player's level of machineType.
    void SetImage() override;
    using FoodBase::SetImage;
    // The slot of the next topping; null (logged) when the slots are used up or unset.
    virtual Engine::Transform* GetTransformOfSushi() const;

    bool IgnoresDoubleTopping() const override { return true; }
    bool IsSushiRice() const override { return true; }
    // The rice and three toppings.
    bool IsFullTopping() const override { return ListFoodAdded.size() > 3; }
    std::optional<Engine::Vector3> ToppingSlotPosition(int slot) const override;
};

}  // namespace Brasswick::Panterra::Core::Food
