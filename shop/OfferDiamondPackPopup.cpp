/*
 * Passes a diamond-pack offer on to OfferPopup::Init and adds no state of its own.
 */
#include "shop/OfferDiamondPackPopup.h"
#include "engine/core/ComponentRegistrar.h"

void OfferDiamondPackPopup::Init(Panterra::Shop::EOffer offer, Action callback, bool cooldown) {
    OfferPopup::Init(offer, std::move(callback), cooldown);
}

ENGINE_COMPONENT(OfferDiamondPackPopup)
