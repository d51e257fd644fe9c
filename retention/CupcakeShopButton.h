#pragma once
// The cupcake building on the road map. The stored preference "unlock_cupcake" becomes 1 once the building
// has played its unlock or its first cupcakes were collected; the deliveries themselves come with the
// cupcake shop.
#include "foundation/button/BaseButton.h"

class CupcakeShopButton : public Panterra::Utility::BaseButton {
public:
    static constexpr const char* UnlockCupcakeKey = "unlock_cupcake";
    ENGINE_FIELDS_BASE(CupcakeShopButton, BaseButton)

    // Writes "unlock_cupcake" = 1.
    void MarkCupcakeUnlocked();
};
