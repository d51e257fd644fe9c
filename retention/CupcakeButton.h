#pragma once
// The menu's cupcake button; the cupcake flows refresh its counter once the cupcake deliveries come.
#include "foundation/button/BaseButton.h"

class CupcakeButton : public Panterra::Utility::BaseButton {
public:
    ENGINE_FIELDS_BASE(CupcakeButton, BaseButton)
};
