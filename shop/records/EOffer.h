#pragma once
#include "engine/base/Enum.h"

namespace Panterra::Shop {

// The special-offer kinds. Remote configuration keys offer records by these names; the saved current
// offer keeps the number.
ENGINE_ENUM(EOffer, int, (OFFER_NONE, -1), (OFFER_STARTERPACK, 0), (OFFER_VIP_1MONTH, 1), (OFFER_DIAMOND_650, 2),
            (OFFER_DIAMOND_1400, 3), (OFFER_DEMI_NEW, 4), (OFFER_VIP_6MONTH, 5), (OFFER_DIAMOND_8000, 6),
            (OFFER_DIAMOND_300, 7), (OFFER_STARCHEF_NEW, 8), (OFFER_DIAMOND_3000, 9), (OFFER_VIP_3MONTH, 10),
            (OFFER_SOUSCHEF_NEW, 11), (OFFER_APPRENTICE_NEW, 12), (OFFER_CHEFSCHOICE, 13), (OFFER_STARTERPACK_NEW, 14))

}  // namespace Panterra::Shop
