#pragma once
// The donut fryer machine: one pot at level 1, two from level 2, with the pot picture of that level.
#include <string>
#include <vector>

#include "kitchen/machine/Machine.h"

namespace Brasswick::Panterra::Core::Machine {

class DonutFryer : public Machine {
public:
    std::vector<Engine::Ref<Engine::GameObject>> levelFryer;  // the pots; entries 0 and 1 used
    std::vector<std::string> imageFryer;                      // entries 0 and 1 used
    ENGINE_FIELDS_BASE(DonutFryer, Machine, levelFryer, imageFryer)

    void Init() override;
};

}  // namespace Brasswick::Panterra::Core::Machine
