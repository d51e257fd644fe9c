#pragma once
// The notice of a completed purchase.
#include <functional>

#include "foundation/popup/PopupBase.h"

class PopupNoticationPurchaseSuccess : public PopupBase {
public:
};
