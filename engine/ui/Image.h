#pragma once
#include <string>

#include "engine/assets/Resources.h"
#include "engine/base/Enum.h"
#include "engine/core/GameObject.h"

namespace Engine {

// Sprites are named pictures; their pixel sizes come from the sprite table (or a default square).
namespace Sprites {
Vector2 SizeOf(const std::string& name);
void SetSize(const std::string& name, Vector2 size);
}  // namespace Sprites

ENGINE_ENUM(ImageType, int, (Simple, 0), (Sliced, 1), (Tiled, 2), (Filled, 3))

class Image : public Component {
public:
    static constexpr ComponentKind kComponentKind = ComponentKind::Image;
    std::string sprite;
    Color color;
    ImageType type = ImageType::Simple;
    float fillAmount = 1;
    std::string material;  // "" is the default material
    bool raycastTarget = true;
    bool preserveAspect = false;
    ENGINE_FIELDS(Image, sprite, color, type, fillAmount, material, raycastTarget, preserveAspect)

    void SetAlpha(float a) { color.a = a; }
    // Sizes the element's rectangle to its sprite's pixel size.
    void SetNativeSize();
};

}  // namespace Engine
