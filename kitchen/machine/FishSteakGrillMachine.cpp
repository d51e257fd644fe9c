/*
 * Opens the first CurrentSlot() trays and locks the rest without calling the base Init; with 2
 * slots, trays 0 and 1 open and tray 2 shows its lock.
 */
#include "kitchen/machine/FishSteakGrillMachine.h"

#include "engine/core/ComponentRegistrar.h"

namespace Brasswick::Panterra::Core::Machine {

void FishSteakGrillMachine::Init() {
    const int slots = CurrentSlot();
    for (std::size_t i = 0; i < listTray.size(); ++i) {
        const bool open = static_cast<int>(i) < slots;
        if (TrayContainer* tray = listTray[i].Get()) UnlockTray(*tray, open, nullptr);
        // A lock list shorter than the tray list is allowed.
        if (i < listObj.size())
            if (Engine::GameObject* lock = listObj[i].Get()) lock->SetActive(!open);
    }
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::FishSteakGrillMachine)
