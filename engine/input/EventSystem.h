#pragma once
#include "engine/core/GameObject.h"

namespace Engine {

// Routes pointer input to the UI; one is current.
class EventSystem : public Component {
public:
    static EventSystem* current();
    void OnEnable() override;
    void OnDisable() override;
};

// Turns touches, mouse and keys into pointer events for the event system.
class StandaloneInputModule : public Component {};

}  // namespace Engine
