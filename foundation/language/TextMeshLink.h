#pragma once
#include "engine/core/GameObject.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/Text.h"

// Opens the link of a rich text that lies under a tap, seen through the camera that took the press.
class TextMeshLink : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::Ref<Engine::Text> pRichText;
    ENGINE_FIELDS(TextMeshLink, pRichText)

    void OnPointerClick(Engine::PointerEventData& eventData) override;
};
