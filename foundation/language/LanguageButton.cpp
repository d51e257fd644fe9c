/*
 * Ties the toggle on its own object to the language manager through one listener added at start.
 */
#include "foundation/language/LanguageButton.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Toggle.h"
#include "foundation/language/LanguageManager.h"

void LanguageButton::Start() {
    _toggle = GetComponent<Engine::Toggle>();
    if (!_toggle) return;
    // Held as a Ref so that the listener can tell when this component is gone.
    Engine::Ref<LanguageButton> self(this);
    _toggle->onValueChanged.AddListener([self](bool isOn) {
        if (!isOn || !self) return;
        auto* manager = LanguageManager::Instance();
        if (!manager) return;
        manager->currentLanguage = self->language;
        manager->ChangeLanguage();
    });
}

ENGINE_COMPONENT(LanguageButton)
