/*
 * Tests a click on a rich text against its links, using the mouse position and the main camera,
 * and opens the hit link's id as a URL.
 */
#include "foundation/language/OpenHyperlinks.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

void OpenHyperlinks::OnPointerClick(Engine::PointerEventData&) {
    auto* text = GetComponent<Engine::Text>();
    if (!text) return;
    const int index = text->FindIntersectingLink(Engine::Input::mousePosition(), Engine::Camera::main());
    if (index < 0) return;
    Engine::Application::OpenURL(text->linkInfo()[static_cast<std::size_t>(index)].linkId);
}

ENGINE_COMPONENT(OpenHyperlinks)
