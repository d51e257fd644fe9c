/*
 * Passes a VIP offer on to OfferPopup::Init, moving the callback along.
 */
#include "shop/OfferVip.h"
#include "engine/core/ComponentRegistrar.h"

void OfferVip::Init(Panterra::Shop::EOffer offer, Action callback, bool cooldown) {
    OfferPopup::Init(offer, std::move(callback), cooldown);
}

ENGINE_COMPONENT(OfferVip)
