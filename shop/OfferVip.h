#pragma once
// A VIP plan on offer.
#include "shop/OfferPopup.h"

class OfferVip : public OfferPopup {
public:
    void Init(Panterra::Shop::EOffer offerType, Action Callback, bool isCooldown) override;
};
