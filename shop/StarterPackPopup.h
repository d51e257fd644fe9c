#pragma once
// The chef's choice or the new starter pack on offer.
#include "shop/OfferPopup.h"

class StarterPackPopup : public OfferPopup {
public:
    void Init(Panterra::Shop::EOffer offerType, Action Callback, bool isCooldown) override;
};
