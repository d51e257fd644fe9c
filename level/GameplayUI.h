#pragma once
// The level display, as far as the kitchen uses it so far: the instant-cook hat and where hats appear.
#include "engine/core/GameObject.h"

class GameplayUI : public Engine::Component {
public:
    Engine::Prefab instaCookHat;                               // template of the instant-cook hat
    Engine::Ref<Engine::GameObject> boosterInstaCookContainer;  // hats are created under it
    ENGINE_FIELDS(GameplayUI, instaCookHat, boosterInstaCookContainer)
};
