#pragma once
#include "engine/input/PointerEventData.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

// A click on the element runs its listeners, when it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;
    ENGINE_FIELDS(Button, interactable)

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace Engine
