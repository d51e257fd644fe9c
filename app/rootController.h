#pragma once
// A button's handler that goes straight to "intro", without the loading screen.
#include "engine/core/GameObject.h"

class rootController : public Engine::Component {
public:
    // The engine's single-scene load of "intro" (it happens in this frame's end-of-frame pass).
    void StartClick();
};
