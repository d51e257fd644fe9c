#pragma once
// A diamond pack on offer.
#include "shop/OfferPopup.h"

class OfferDiamondPackPopup : public OfferPopup {
public:
    void Init(Panterra::Shop::EOffer offerType, Action Callback, bool isCooldown) override;
};
