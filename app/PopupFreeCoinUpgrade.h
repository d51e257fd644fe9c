#pragma once
// Free coins for an ad, from the upgrade screen; it sets itself up when it starts.
#include <functional>

#include "foundation/popup/PopupBase.h"

class PopupFreeCoinUpgrade : public PopupBase {
public:
};
