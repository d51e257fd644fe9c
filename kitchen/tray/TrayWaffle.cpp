/*
 * Calls OnGive on a giveable waffle before TrayGive's own GiveProduct, which runs whether or not
 * that check passed.
 */
#include "kitchen/tray/TrayWaffle.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/food/Waffle.h"

void TrayWaffle::GiveProduct() {
    auto* waffle = dynamic_cast<Brasswick::Panterra::Core::Food::Waffle*>(Food());
    if (waffle && waffle->foodType == Panterra::GameData::EFood::Waffle && IsGiveable()) waffle->OnGive();
    TrayGive::GiveProduct();
}

ENGINE_COMPONENT(TrayWaffle)
