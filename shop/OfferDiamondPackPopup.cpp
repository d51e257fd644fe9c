#include "shop/OfferDiamondPackPopup.h"

void OfferDiamondPackPopup::Init(Panterra::Shop::EOffer offer, Action callback, bool cooldown) {
    OfferPopup::Init(offer, std::move(callback), cooldown);
}

ENGINE_COMPONENT(OfferDiamondPackPopup)
