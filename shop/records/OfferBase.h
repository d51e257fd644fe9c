#pragma once
#include <string>
#include <vector>

#include "data/gamedata/StringIntSerialize.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::Shop {

// An offer's content, read from the remote value under the offer's EOffer name.
struct OfferBase {
    std::string idProduct;  // bought directly when skuIndex is -1
    std::string basePrice;  // price texts shown while the store is not ready
    std::string price;
    float salePercent = 0;
    float coinPercent = 0;
    int valueDiamond = 0;
    bool noAdsInclude = false;
    std::vector<Panterra::GameData::StringIntSerialize> booster;  // EBooster name -> count (minutes for InfinityLive)
    int skuIndex = -1;                                            // a record that leaves it out buys idProduct

    bool operator==(const OfferBase&) const = default;
    ENGINE_FIELDS(OfferBase, idProduct, basePrice, price, salePercent, coinPercent, valueDiamond, noAdsInclude, booster,
                  skuIndex)
};

}  // namespace Panterra::Shop
