/*
 * Goes through the trays in list order and gives from the first whose food is cooked or does not
 * cook at all.
 */
#include "kitchen/tray/TrayGiveTapHandle.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/ICook.h"
#include "kitchen/food/IGive.h"

void TrayGiveTapHandle::TapHandle() {
    for (const auto& ref : trays) {
        TrayContainer* tray = ref.Get();
        auto* give = dynamic_cast<Brasswick::Panterra::Core::Food::IGive*>(tray);
        if (!give || !tray->Food()) continue;
        auto* cook = dynamic_cast<Brasswick::Panterra::Core::Food::ICook*>(tray->Food());
        if (cook && cook->State() != Panterra::GameData::EFoodState::Cooked) continue;
        // GiveProduct reports no result, so the tap ends here even if no customer takes the
        // product, and later trays are not tried.
        give->GiveProduct();
        return;
    }
}

void TrayGiveTapHandle::TaskOnRelease() { TapHandle(); }

ENGINE_COMPONENT(TrayGiveTapHandle)
