#include "shop/OldStarterPackPopup.h"

void OldStarterPackPopup::Init(Panterra::Shop::EOffer offer, Action callback, bool cooldown) {
    OfferPopup::Init(offer, std::move(callback), cooldown);
}

ENGINE_COMPONENT(OldStarterPackPopup)
