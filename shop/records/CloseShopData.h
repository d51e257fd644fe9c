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

// Whether the pacing decision of that index is an offer turn: never for a timeToOffer of 0, always for -1
// (the remainder's rule, written out: INT_MIN % -1 overflows), else when the index is a multiple of it.
inline bool IsOfferTurn(int index, int timeToOffer) {
    if (timeToOffer == 0) return false;
    if (timeToOffer == -1) return true;
    return index % timeToOffer == 0;
}

}  // namespace Panterra::Shop
