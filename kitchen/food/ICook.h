#pragma once
#include "kitchen/food/EFoodState.h"

namespace Brasswick::Panterra::Core::Food {

// A food that cooks and burns on a cooking tray.
class ICook {
public:
    virtual ~ICook() = default;
    virtual ::Panterra::GameData::EFoodState State() const = 0;
    virtual void State(::Panterra::GameData::EFoodState value) = 0;
    // Stops the burning display and the listening.
    virtual void StopCooking() = 0;
};

}  // namespace Brasswick::Panterra::Core::Food
