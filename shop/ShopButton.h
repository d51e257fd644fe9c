#pragma once
// The menu's shop button. The shop and tutorial flows read its position and call it; a tap opens the shop
// once the shop comes (until then it does nothing).
#include "foundation/button/BaseButton.h"

class ShopButton : public Panterra::Utility::BaseButton {
public:
    ENGINE_FIELDS_BASE(ShopButton, BaseButton)
};
