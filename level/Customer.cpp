#include "level/Customer.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"

int Customer::IndexOfProductOrder(const ::Panterra::GameData::ProductData& item) const {
    for (std::size_t i = 0; i < FoodOrder.size(); ++i)
        if (FoodOrder[i] == item) return static_cast<int>(i);
    return -1;
}

void Customer::ReceivedFood(int index, Brasswick::Panterra::Core::Food::FoodProduct* product,
                            Engine::Transform* position) {
    if (index < 0 || static_cast<std::size_t>(index) >= FoodOrder.size()) {
        Engine::LogError(fmt::format("Customer '{}': no order item {} to serve (order holds {})", name(), index,
                                     FoodOrder.size()));
        return;
    }
    FoodOrder.erase(FoodOrder.begin() + index);
}

ENGINE_COMPONENT(Customer)
