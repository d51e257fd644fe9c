/*
 * Publishes the live controller through a static reference, so the running event can be asked for
 * without holding an instance.
 */
#include "shop/DiamondEventController.h"

#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"

namespace Panterra::Shop {
namespace {
Engine::StaticReset reset{[] { DiamondEventController::Instance = nullptr; }};
}

DiamondEventType DiamondEventController::CurrentEventType() {
    auto* live = Instance.Get();
    return live ? live->eventType : DiamondEventType::None;
}

void DiamondEventController::Awake() { Instance = this; }

void DiamondEventController::OnDestroy() {
    // Another controller may have taken Instance since; only its own entry is cleared.
    if (Instance.Get() == this) Instance = nullptr;
}

}  // namespace Panterra::Shop

ENGINE_COMPONENT(Panterra::Shop::DiamondEventController)
