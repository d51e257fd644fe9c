#pragma once
// The level display: the pause button, the display's canvas, the mission counters, the closing sign and
// the booster activations, and what the kitchen uses of it (the instant-cook hat and where hats appear).
// The level controller and the customer spawner drive it through the virtual operations below; the
// drawing behind them grows with the combo meter and the display.
#include <functional>

#include "engine/core/GameObject.h"

namespace Panterra::Utility {
class BaseButton;
}
namespace Engine {
class Canvas;
}

class GameplayUI : public Engine::Component {
public:
    Engine::Prefab instaCookHat;                               // template of the instant-cook hat
    Engine::Ref<Engine::GameObject> boosterInstaCookContainer;  // hats are created under it
    Engine::Ref<Panterra::Utility::BaseButton> pauseButton;   // tappable once the level runs
    Engine::Ref<Engine::Canvas> canvas;    // the display's canvas, under the loading screen until it is gone
    ENGINE_FIELDS(GameplayUI, instaCookHat, boosterInstaCookContainer, pauseButton, canvas)

    // Set-up at the level's start, called by the level controller.
    virtual void Init() {}
    // The main goal: value against target (a bonus level shows the value alone).
    virtual void UpdateTextSliderMissionUi(int value, int target) {}
    // The first counter: remaining seconds or customers.
    virtual void UpdateMissionValue(int value) {}
    // The closing sign (the last seconds of a Time level, the last customer of a Customer level).
    virtual void CloseRestaurant() {}
    // The sign opens again (after a continue).
    virtual void OpenRestaurant() {}
    // The freeze-combo icon flies to `endObject`; `action` runs when it lands (at once here).
    virtual void ActiveEasyComboBooster(Engine::GameObject* endObject, std::function<void()> action) {
        if (action) action();
    }
    // The double-profit mark.
    virtual void ActiveDoubleProfitBooster() {}
};
