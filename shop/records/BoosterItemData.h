#pragma once
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::Shop {

// A booster pack of the shop's catalogue, also sold by the booster purchase offer.
struct BoosterItemData {
    int id = 0;
    std::string name;         // display name; "booster_" + its lower case without spaces is the title key
    int amount = 0;           // boosters per pack
    int cost = 0;             // diamonds
    std::string type;         // EBooster name
    std::string description;  // localisation key

    bool operator==(const BoosterItemData&) const = default;
    ENGINE_FIELDS(BoosterItemData, id, name, amount, cost, type, description)
};

}  // namespace Panterra::Shop
