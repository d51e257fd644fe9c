/*
 * Turns a left click into an onClick call while the button is interactable; other clicks are
 * ignored.
 */
#include "engine/ui/Button.h"
#include "engine/core/ComponentRegistrar.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::Button)
