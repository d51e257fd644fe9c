/*
 * Passes the starter pack's offer on to OfferPopup::Init, which holds the state.
 */
#include "shop/OldStarterPackPopup.h"
#include "engine/core/ComponentRegistrar.h"

void OldStarterPackPopup::Init(Panterra::Shop::EOffer offer, Action callback, bool cooldown) {
    OfferPopup::Init(offer, std::move(callback), cooldown);
}

ENGINE_COMPONENT(OldStarterPackPopup)
