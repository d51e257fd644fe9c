#pragma once
#include <string>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Panterra::Shop {

// The shop's pacing record. A remote value that leaves a field out keeps these.
struct CloseShopData {
    float duration = 5;   // minutes between two pacing decisions
    int timeToOffer = 3;  // every decision whose index is a multiple of this is an offer turn
    std::string showType = "0,1,2";

    bool operator==(const CloseShopData&) const = default;
    ENGINE_FIELDS(CloseShopData, duration, timeToOffer, showType)
};

}  // namespace Panterra::Shop
