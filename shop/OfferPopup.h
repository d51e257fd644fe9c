#pragma once
// The base of every special-offer popup: Init fills it from the offer's record and makes closing it the
// back-key action. Each offer template carries one of its five forms.
#include <functional>

#include "foundation/popup/PopupBase.h"
#include "shop/records/EOffer.h"

class OfferPopup : public PopupBase {
public:
    // What the last initialisation gave it.
    Panterra::Shop::EOffer offerType = Panterra::Shop::EOffer::OFFER_NONE;
    Action Callback;
    bool isCooldown = false;

    virtual void Init(Panterra::Shop::EOffer offerType, Action Callback, bool isCooldown);
};
