#pragma once
// The diamond sale event's state: whether an event runs and of which kind. The road-map menu carries it;
// the event's schedule, button and popup grow here later. Until an instance wakes, no event runs.
#include "engine/core/GameObject.h"
#include "shop/DiamondEventType.h"

namespace Panterra::Shop {

class DiamondEventController : public Engine::Component {
public:
    // The live controller; empty before one wakes and once it is destroyed.
    static inline Engine::Ref<DiamondEventController> Instance;
    DiamondEventType eventType = DiamondEventType::None;

    // None when no controller is live.
    static DiamondEventType CurrentEventType();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Panterra::Shop
