#pragma once
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

class Toggle;

// At most one toggle of the group is on; with allowSwitchOff false, once one is on one stays on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    ENGINE_FIELDS(ToggleGroup, allowSwitchOff)

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Turns every other toggle of the group off (their listeners hear it).
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn();
    std::vector<Toggle*> ActiveToggles();
    void SetAllTogglesOff(bool sendCallback = true);
    std::vector<Toggle*> Toggles();

private:
    WeakList<Toggle> toggles_;
};

}  // namespace Engine
