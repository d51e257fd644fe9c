/*
 * Passes its cooked food on when tapped, and announces the end of cooking through onStartBurning.
 */
#include "kitchen/tray/TrayCookProduct.h"

#include "engine/core/ComponentRegistrar.h"

void TrayCookProduct::TaskOnRelease() { MoveCookedFood(); }

void TrayCookProduct::Cooked() {
    // Read first, because handlers run by the base method could empty the tray.
    const bool holdsFood = Food() != nullptr;
    TrayCook::Cooked();
    if (holdsFood) onStartBurning.Invoke();
}

ENGINE_COMPONENT(TrayCookProduct)
