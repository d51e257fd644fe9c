/*
 * Passes a bundle offer's values unchanged to OfferPopup::Init, which stores them.
 */
#include "shop/OfferBundlePopup.h"
#include "engine/core/ComponentRegistrar.h"

void OfferBundlePopup::Init(Panterra::Shop::EOffer offer, Action callback, bool cooldown) {
    OfferPopup::Init(offer, std::move(callback), cooldown);
}

ENGINE_COMPONENT(OfferBundlePopup)
