/*
 * Ties the button's click to opening `url`; the listener holds an Engine::Ref, so a click after
 * this component is gone does nothing.
 */
#include "map/LinkButton.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Button.h"

void LinkButton::Awake() {
    if (auto* button = gameObject().GetComponent<Engine::Button>())
        button->onClick.AddListener([self = Engine::Ref<LinkButton>(this)] {
            if (self) self->Click();
        });
}

void LinkButton::Click() { Engine::Application::OpenURL(url); }

ENGINE_COMPONENT(LinkButton)
