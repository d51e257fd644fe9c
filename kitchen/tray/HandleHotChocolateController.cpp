/*
 * Shows the handle picture at a zero-based index. The coffee tray passes its station's level minus
 * one, so level 1 takes the first picture and level 0 gives -1, which is refused.
 */
#include "kitchen/tray/HandleHotChocolateController.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"

void HandleHotChocolateController::SetImageHandle(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= sprites.size()) {
        Engine::LogError(
            fmt::format("handle '{}': no picture {} ({} pictures)", gameObject().name, index, sprites.size()));
        return;
    }
    if (Engine::Image* i = image.Get()) i->sprite = sprites[static_cast<std::size_t>(index)];
}

ENGINE_COMPONENT(HandleHotChocolateController)
