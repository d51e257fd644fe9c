#pragma once
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::Shop {

// A diamond pack of the shop's catalogue.
struct DiamondItemData {
    int id = 0;         // 1-based icon index (not-enough-diamonds popup)
    int idProduct = 0;  // row of the sku list
    int amount = 0;     // diamonds
    float live = 0;     // hours of infinite lives given with the pack; 0 for none
    std::string cost;   // price text shown while the store is not ready ("$4.99")

    bool operator==(const DiamondItemData&) const = default;
    ENGINE_FIELDS(DiamondItemData, id, idProduct, amount, live, cost)
};

}  // namespace Panterra::Shop
