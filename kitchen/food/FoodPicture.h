#pragma once
// Shows a per-level picture on a food's image: nothing when the table had no entry for the level (already
// logged by the table look-up) or the food has no image.
#include <string>

#include "engine/ui/Image.h"

namespace Brasswick::Panterra::Core::Food {

inline void ShowPicture(Engine::Image* image, const std::string* sprite, bool nativeSize) {
    if (!image || !sprite) return;
    image->sprite = *sprite;
    if (nativeSize) image->SetNativeSize();
}

}  // namespace Brasswick::Panterra::Core::Food
