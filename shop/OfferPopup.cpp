/*
 * Stores one offer's values; the back-key action reads Callback when it runs, so a later Init's
 * callback is used.
 */
#include "shop/OfferPopup.h"
#include "engine/core/ComponentRegistrar.h"

void OfferPopup::Init(Panterra::Shop::EOffer offer, Action callback, bool cooldown) {
    offerType = offer;
    Callback = std::move(callback);
    isCooldown = cooldown;
    exitAction = [self = Engine::Ref<OfferPopup>(this)] {
        if (self) self->Close(self->Callback);
    };
}

ENGINE_COMPONENT(OfferPopup)
