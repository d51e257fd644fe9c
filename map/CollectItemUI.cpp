/*
 * Sets the sprite before asking for its native size, and does nothing on an object without an
 * image.
 */
#include "map/CollectItemUI.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"

void CollectItemUI::Init(const std::string& icon) {
    if (auto* image = gameObject().GetComponent<Engine::Image>()) {
        image->sprite = icon;
        image->SetNativeSize();
    }
}

ENGINE_COMPONENT(CollectItemUI)
