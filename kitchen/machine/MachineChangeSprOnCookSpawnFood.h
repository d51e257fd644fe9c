#pragma once
// A click station whose picture changes while it bakes: the by-level baking picture from the tap until the
// batch is placed, then its level picture again.
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "kitchen/machine/ClickSpawnMachineOneClock.h"

namespace Brasswick::Panterra::Core::Machine {

class MachineChangeSprOnCookSpawnFood : public ClickSpawnMachineOneClock {
public:
    Engine::Ref<Engine::Image> isChild;  // optional: the image that carries the machine picture
    std::vector<std::string> onCookSpr;  // by machine level
    ENGINE_FIELDS_BASE(MachineChangeSprOnCookSpawnFood, ClickSpawnMachineOneClock, isChild, onCookSpr)

    void Init() override;
    void SpawnFood() override;
    void SpawnComplete() override;
};

}  // namespace Brasswick::Panterra::Core::Machine
