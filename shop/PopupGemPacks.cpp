/*
 * Destroys what container lists; destruction waits for the frame's end, so the indexes hold during
 * the loop.
 */
#include "shop/PopupGemPacks.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"

void PopupGemPacks::DestroyContent() {
    if (!container) return;
    auto& parent = container->transform();
    for (std::size_t i = 0; i < parent.childCount(); ++i) Engine::Destroy(&parent.GetChild(i)->gameObject());
}

ENGINE_COMPONENT(PopupGemPacks)
