/*
 * Opens the id of the tapped link as a URL, taking position and camera from the event; a link with
 * an empty id does nothing.
 */
#include "foundation/language/TextMeshLink.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Text.h"

void TextMeshLink::OnPointerClick(Engine::PointerEventData& eventData) {
    if (!pRichText) return;
    const int index = pRichText->FindIntersectingLink(eventData.position, eventData.pressEventCamera());
    if (index < 0) return;
    const auto& id = pRichText->linkInfo()[static_cast<std::size_t>(index)].linkId;
    if (!id.empty()) Engine::Application::OpenURL(id);
}

ENGINE_COMPONENT(TextMeshLink)
