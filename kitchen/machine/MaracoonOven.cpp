/*
 * Each completion calls the inherited SpawnOne once per level: three times at level 3, not at all
 * at level 0 or below.
 */
#include "kitchen/machine/MaracoonOven.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"

namespace Brasswick::Panterra::Core::Machine {

void MaracoonOven::SpawnComplete() {
    for (int i = 0; i < level; ++i) SpawnOne();
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::MaracoonOven)
