#pragma once
// The cheesecake oven: tapped to bake; shows its closed oven while baking and the open one after, and
// raises its start of burning once per batch, after the open oven shows.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/ui/Image.h"
#include "kitchen/machine/ClickSpawnMachineOneClock.h"

namespace Brasswick::Panterra::Core::Machine {

class CheeseCakeOvenMachine : public ClickSpawnMachineOneClock {
public:
    std::vector<std::string> topOven, closeOven, openOven;  // by machine level
    Engine::Ref<Engine::Image> top, close, open, image;
    ENGINE_FIELDS_BASE(CheeseCakeOvenMachine, ClickSpawnMachineOneClock, topOven, closeOven, openOven, top, close, open,
                       image)

    // Tutorial steps add, remove and clear their listeners.
    Engine::Event<> onStartBurning;

    void Start() override;
    void SpawnFood() override;
    void SpawnComplete() override;
};

}  // namespace Brasswick::Panterra::Core::Machine
