/*
 * Keeps ravioli trays filled without a tap. Init requests the first batch and then listens to the
 * trays; a food taken off leads back to SpawnFood, whose clock ends in SpawnComplete. The
 * skeleton's run and idle animations follow those two calls.
 */
#include "kitchen/machine/AutoRefillMachine.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "foundation/button/BaseButton.h"
#include "kitchen/machine/MachineAnimationController.h"
#include "kitchen/tray/TrayRavioli.h"

namespace Brasswick::Panterra::Core::Machine {

void AutoRefillMachine::Init() {
    ClickSpawnMachineOneClock::Init();
    SpawnFood();
    Engine::Ref<AutoRefillMachine> self = this;
    for (const auto& ref : listTray) {
        auto* tray = dynamic_cast<TrayRavioli*>(ref.Get());
        if (!tray) {
            if (ref)
                Engine::LogError(fmt::format("machine '{}': tray '{}' is no ravioli tray; it does not refill it",
                                             name(), ref->name()));
            continue;
        }
        // The tray may outlive the machine, so the handler holds a checked reference instead of a
        // bare pointer. The call is virtual and reaches the override of a derived class.
        tray->onRemoveFoodAction.Subscribe([self] {
            if (self.IsLive()) self->SpawnFood();
        });
    }
}

void AutoRefillMachine::SpawnFood() {
    // The base ignores a request while its clock runs. Nothing needs queueing for it, since the
    // batch that ends that clock asks for one food per entry of listTray.
    ClickSpawnMachineOneClock::SpawnFood();
    PlayStationAnimation(skeleton.Get(), GetRunAnimationName(), false);
}

void AutoRefillMachine::SpawnComplete() {
    ClickSpawnMachineOneClock::SpawnComplete();
    PlayStationAnimation(skeleton.Get(), GetIdleAnimationName(), false);
}

std::string AutoRefillMachine::GetRunAnimationName() const {
    return level >= 1 && level <= 3 ? "flourmill_lv" + std::to_string(level) : std::string();
}

std::string AutoRefillMachine::GetIdleAnimationName() const {
    return level >= 1 && level <= 3 ? "flourmill_lv" + std::to_string(level) + "_idle" : std::string();
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::AutoRefillMachine)
