/*
 * Combines the widget's own state with its canvas groups, which are asked last.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace Engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && !IsDestroyed() && CanvasGroup::AllowsInteraction(gameObject());
}

}  // namespace Engine
