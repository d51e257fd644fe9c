#pragma once
// A chef bundle on offer.
#include "shop/OfferPopup.h"

class OfferBundlePopup : public OfferPopup {
public:
    void Init(Panterra::Shop::EOffer offerType, Action Callback, bool isCooldown) override;
};
