#pragma once
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::Shop {

// One row of the sku list: a store product and the name of its store product type. Rows are addressed by
// their position in the list, so the list's order is part of the catalogue and the offers.
struct IAPData {
    std::string sku;          // "com.panterra.3000diamond"
    std::string productType;  // "Consumable", "NonConsumable" or "Subscription", matched exactly

    bool operator==(const IAPData&) const = default;
    ENGINE_FIELDS(IAPData, sku, productType)
};

}  // namespace Panterra::Shop
