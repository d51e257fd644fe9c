/*
 * Keeps a list of toggles and switches off the others when one comes on. Toggles filters out
 * destroyed members, and the remaining queries and changes work on the vector it returns.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Toggle.h"

namespace Engine {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    if (!toggles_.Contains(&toggle)) toggles_.Add(&toggle);
}
void ToggleGroup::UnregisterToggle(Toggle& toggle) { toggles_.Remove(&toggle); }

std::vector<Toggle*> ToggleGroup::Toggles() {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_.Alive())
        if (t && !t->IsDestroyed()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
    for (Toggle* t : Toggles()) {
        if (t == &toggle || !t->isOn) continue;
        // Written directly instead of through Set, which could refuse to switch a toggle off when
        // allowSwitchOff is false.
        t->isOn = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->isOn) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    // Ignores allowSwitchOff, so the group can end up with none on. Toggles returns a separate
    // vector, so a listener that registers or unregisters does not alter this loop.
    for (Toggle* t : Toggles()) {
        if (!t->isOn) continue;
        t->isOn = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::ToggleGroup)
