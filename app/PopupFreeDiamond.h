#pragma once
// Free diamonds for an ad, from the shop; it sets itself up when it starts.
#include <functional>

#include "foundation/popup/PopupBase.h"

class PopupFreeDiamond : public PopupBase {
public:
};
