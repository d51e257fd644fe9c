#pragma once
// The restore-purchases button: hidden when it starts; a press asks the store to restore the player's
// purchases, remembers that it did ("restored") and hides the button again.
#include "engine/core/GameObject.h"

namespace Panterra::Shop {

class IAPRestore : public Engine::Component {
public:
    static constexpr const char* kRestoredKey = "restored";

    void Start() override;
    void ShowHideRestoreButton();
    void Restore();
};

}  // namespace Panterra::Shop
