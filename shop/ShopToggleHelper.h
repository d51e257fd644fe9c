#pragma once
// Shows a tab toggle's on icon while it is on and its off icon while it is off.
#include "engine/core/GameObject.h"

namespace Engine {
class Toggle;
}

class ShopToggleHelper : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> iconOn, iconOff;
    Engine::Ref<Engine::Toggle> toggle;  // taken from this object when it wakes
    ENGINE_FIELDS(ShopToggleHelper, iconOn, iconOff, toggle)

    void Awake() override;

private:
    void Show(bool on);
};
