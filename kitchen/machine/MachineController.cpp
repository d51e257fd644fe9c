/*
 * Registers itself in the service cache on Awake, then looks machines up by kind.
 */
#include "kitchen/machine/MachineController.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"

void MachineController::Awake() { ServiceLocator::Instance().RegisterCache<MachineController>(this); }

Brasswick::Panterra::Core::Machine::Machine* MachineController::GetMachineInstance(
    Panterra::GameData::EMachine kind) const {
    for (const auto& ref : machines) {
        auto* machine = ref.Get();
        // Matches the type in the level record, not machineType, so a machine that is not taking
        // part is never returned.
        if (machine && machine->MachineData &&
            Engine::EnumParse<Panterra::GameData::EMachine>(machine->MachineData->type) == kind)
            return machine;
    }
    return nullptr;
}

ENGINE_COMPONENT(MachineController)
