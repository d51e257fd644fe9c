#pragma once
#include "engine/input/PointerEventData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

// An on/off switch; a click flips it. Changes through SetIsOn reach the listeners, SetIsOnWithoutNotify's do
// not. In a group that does not allow switching off, the toggle that is on stays on when clicked.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn = false;  // read it freely; change it with SetIsOn so that the group and the listeners hear
    Ref<ToggleGroup> group;
    Ref<GameObject> graphic;  // shown while on
    UIEvent<bool> onValueChanged;
    ENGINE_FIELDS(Toggle, interactable, isOn, group, graphic)

    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void SetGroup(ToggleGroup* newGroup);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
};

}  // namespace Engine
