#pragma once
#include <string>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::GameData {

// A dish. The chains hold EFood names: the fixed part in order, then toppings in any order.
struct ProductData {
    int id = 0;  // the key of Attempt.foodOrder
    std::string type;
    std::vector<std::string> staticChain;
    std::vector<std::string> dynamicChain;
    std::vector<std::string> elements;

    bool operator==(const ProductData&) const = default;
    ENGINE_FIELDS(ProductData, id, type, staticChain, dynamicChain, elements)
};

}  // namespace Panterra::GameData
