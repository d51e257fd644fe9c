/*
 * Hands the offer, callback and cooldown flag straight on to OfferPopup's Init.
 */
#include "shop/StarterPackPopup.h"
#include "engine/core/ComponentRegistrar.h"

void StarterPackPopup::Init(Panterra::Shop::EOffer offer, Action callback, bool cooldown) {
    OfferPopup::Init(offer, std::move(callback), cooldown);
}

ENGINE_COMPONENT(StarterPackPopup)
