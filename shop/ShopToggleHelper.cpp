/*
 * Keeps a pair of icons opposite to each other by following the toggle's value changes.
 */
#include "shop/ShopToggleHelper.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Toggle.h"

void ShopToggleHelper::Awake() {
    toggle = GetComponent<Engine::Toggle>();
    if (!toggle) return;
    // The listener hears only later changes, so the starting state is shown here.
    Show(toggle->isOn);
    Engine::Ref<ShopToggleHelper> self(this);
    toggle->onValueChanged.AddListener([self](bool on) {
        if (self) self->Show(on);
    });
}

void ShopToggleHelper::Show(bool on) {
    if (iconOn) iconOn->SetActive(on);
    if (iconOff) iconOff->SetActive(!on);
}

ENGINE_COMPONENT(ShopToggleHelper)
