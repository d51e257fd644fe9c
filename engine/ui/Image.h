#pragma once
#include <string>

#include "engine/assets/Resources.h"
#include "engine/base/Enum.h"
#include "engine/core/GameObject.h"

namespace Engine {

// Sprites are named pictures; their pixel sizes come from the sprite table: the placeholder art's sizes
// ("generated/sizes.json" under the asset folder, read on first use, headless too), then sizes set here, else
// a default square of 100.
namespace Sprites {
Vector2 SizeOf(const std::string& name);
void SetSize(const std::string& name, Vector2 size);
}  // namespace Sprites

ENGINE_ENUM(ImageType, int, (Simple, 0), (Sliced, 1), (Tiled, 2), (Filled, 3))
// How a filled image shows its fill amount. Horizontal from the left (origin 0) or right (1); vertical
// from the bottom (0) or top (1); radial as a pie clockwise from the top.
ENGINE_ENUM(FillMethod, int, (Horizontal, 0), (Vertical, 1), (Radial360, 4))

class Image : public Component {
public:
    static constexpr ComponentKind kComponentKind = ComponentKind::Image;
    std::string sprite;
    Color color;
    ImageType type = ImageType::Simple;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    std::string material;  // "" is the default material
    bool raycastTarget = true;
    bool preserveAspect = false;
    ENGINE_FIELDS(Image, sprite, color, type, fillAmount, fillMethod, fillOrigin, material, raycastTarget,
                  preserveAspect)

    void SetAlpha(float a) { color.a = a; }
    // Sizes the element's rectangle to its sprite's pixel size.
    void SetNativeSize();
};

}  // namespace Engine
