#pragma once
// On a restaurant scene: makes its canvases scale like the popup canvas, whatever resolution the restaurant
// was laid out for.
#include "engine/core/GameObject.h"

namespace Engine {
class CanvasScaler;
}

class SubSceneSetup : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasScaler> restaurantCanvasScaler;
    Engine::Ref<Engine::CanvasScaler> backgroundCanvasScaler;
    ENGINE_FIELDS(SubSceneSetup, restaurantCanvasScaler, backgroundCanvasScaler)

    // Copies the popup canvas's reference resolution; nothing without a popup controller or its scaler.
    void Awake() override;
};
