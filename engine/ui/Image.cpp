#include "engine/ui/Image.h"

#include <map>

#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Texture2D.h"

namespace Engine {
namespace Sprites {
namespace {
std::map<std::string, Vector2>& Table() {
    static std::map<std::string, Vector2> t;
    return t;
}
StaticReset reset{[] { Table().clear(); }};
}  // namespace
Vector2 SizeOf(const std::string& name) {
    if (auto texture = Texture2D::Find(name))
        return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    auto it = Table().find(name);
    return it == Table().end() ? Vector2{100, 100} : it->second;
}
void SetSize(const std::string& name, Vector2 size) { Table()[name] = size; }
}  // namespace Sprites

void Image::SetNativeSize() {
    if (sprite.empty()) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Vector2 s = Sprites::SizeOf(sprite);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s.y);
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::Image)
