#include "engine/ui/Image.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Texture2D.h"

namespace Engine {
namespace Sprites {
namespace {
bool g_loaded = false;
std::map<std::string, Vector2>& Table() {
    static std::map<std::string, Vector2> t;
    return t;
}
StaticReset reset{[] {
    Table().clear();
    g_loaded = false;
}};

// The placeholder art's sizes, once; a build without the art keeps the default square.
void LoadGenerated() {
    if (g_loaded) return;
    g_loaded = true;
    const std::filesystem::path file = Assets::Root() / "generated" / "sizes.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    try {
        std::ifstream in(file);
        const nlohmann::json sizes = nlohmann::json::parse(in);
        for (auto it = sizes.begin(); it != sizes.end(); ++it)
            Table().emplace(it.key(), Vector2{it.value().at(0).get<float>(), it.value().at(1).get<float>()});
    } catch (const std::exception& e) {
        LogError("Sprites: cannot read '" + file.string() + "': " + e.what());
    }
}
}  // namespace
Vector2 SizeOf(const std::string& name) {
    if (auto texture = Texture2D::Find(name))
        return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    LoadGenerated();
    auto it = Table().find(name);
    return it == Table().end() ? Vector2{100, 100} : it->second;
}
void SetSize(const std::string& name, Vector2 size) {
    LoadGenerated();
    Table()[name] = size;
}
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
