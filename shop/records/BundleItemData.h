#pragma once
#include <string>
#include <vector>

#include "data/gamedata/StringIntSerialize.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::Shop {

// A bundle of the shop's catalogue: diamonds and boosters for real money.
struct BundleItemData {
    int id = 0;         // 1-based index of its background and title pictures
    int idProduct = 0;  // row of the sku list
    std::string name;
    int valueDiamond = 0;
    std::string cost;                                             // price text shown while the store is not ready
    std::vector<Panterra::GameData::StringIntSerialize> booster;  // EBooster name -> count (minutes for InfinityLive)

    bool operator==(const BundleItemData&) const = default;
    ENGINE_FIELDS(BundleItemData, id, idProduct, name, valueDiamond, cost, booster)
};

}  // namespace Panterra::Shop
