#pragma once
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"

// Opens the link of the rich text on its own object that lies under the pointer.
class OpenHyperlinks : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(Engine::PointerEventData& eventData) override;
};
