#pragma once
// The first starter pack on offer.
#include "shop/OfferPopup.h"

class OldStarterPackPopup : public OfferPopup {
public:
    void Init(Panterra::Shop::EOffer offerType, Action Callback, bool isCooldown) override;
};
