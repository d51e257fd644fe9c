#pragma once
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::Shop {

// A ticket pack, sold by the road map's gift-level popup.
struct TicketsItem {
    int idProduct = 0;  // row of the sku list
    int valueTickets = 0;
    std::string cost;  // price text

    bool operator==(const TicketsItem&) const = default;
    ENGINE_FIELDS(TicketsItem, idProduct, valueTickets, cost)
};

}  // namespace Panterra::Shop
