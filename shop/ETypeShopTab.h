#pragma once
#include "engine/base/Enum.h"

namespace Panterra::Shop {

// The shop's tabs; tab 3 (the VIP plan) has no name.
ENGINE_ENUM(ETypeShopTab, int, (Diamond, 0), (Booster, 1), (Bundle, 2))
// What a close of the shop is followed by.
ENGINE_ENUM(CloseShopType, int, (None, 0), (DisplayOffer, 1), (DisplayAd, 2))

}  // namespace Panterra::Shop
