/*
 * Switches a toggle on or off and keeps its group, graphic and listeners in step. Clicks and both
 * public setters end in Set, which ignores an unchanged value, turns off the others in the group
 * and then tells this toggle's listeners. Group membership follows enabling and disabling.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

void Toggle::Awake() { ShowGraphic(); }

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.Get()) {
        g->RegisterToggle(*this);
        // A toggle that arrives already on turns the group's others off, so the newest one wins.
        if (isOn) g->NotifyToggleOn(*this);
    }
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group.Get()) g->UnregisterToggle(*this);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (ToggleGroup* old = group.Get()) old->UnregisterToggle(*this);
    group = newGroup;
    if (newGroup && isActiveAndEnabled()) {
        newGroup->RegisterToggle(*this);
        if (isOn) newGroup->NotifyToggleOn(*this);
    }
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (isOn == value) return;
    ToggleGroup* g = group.Get();
    bool inGroup = g && isActiveAndEnabled();
    // The last toggle on in a group that cannot be all off stays on.
    if (!value && inGroup && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles()) otherOn = otherOn || t != this;
        if (!otherOn) return;
    }
    // The value is stored before any callback runs, so listeners that read isOn see the new state.
    isOn = value;
    if (inGroup && value) g->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic() {
    if (GameObject* g = graphic.Get()) g->SetActive(isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    SetIsOn(!isOn);
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::Toggle)
