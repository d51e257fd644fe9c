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
// The sizes set in code, forgotten with the world's other statics.
std::map<std::string, Vector2>& Table() {
    static std::map<std::string, Vector2> t;
    return t;
}
StaticReset reset{[] { Table().clear(); }};

// The placeholder art's sizes, read once per art folder for the process: the file is part of the build,
// and a test world's reset must not send the first tap of every level back to the disk.
const std::map<std::string, Vector2>& Generated() {
    static std::map<std::string, Vector2> sizes;
    static std::string readFrom;  // the art folder it was read for, compared as text: a tap's hit test asks
    static bool read = false;
    if (read && Assets::Root().native() == readFrom) return sizes;
    read = true;
    readFrom = Assets::Root().native();
    const std::filesystem::path file = Assets::Root() / "generated" / "sizes.json";
    sizes.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return sizes;  // a build without the art: the default square
    try {
        std::ifstream in(file);
        const nlohmann::json parsed = nlohmann::json::parse(in);
        for (auto it = parsed.begin(); it != parsed.end(); ++it)
            sizes.emplace(it.key(), Vector2{it.value().at(0).get<float>(), it.value().at(1).get<float>()});
    } catch (const std::exception& e) {
        LogError("Sprites: cannot read '" + file.string() + "': " + e.what());
    }
    return sizes;
}
}  // namespace
Vector2 SizeOf(const std::string& name) {
    if (auto texture = Texture2D::Find(name))
        return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    if (auto it = Table().find(name); it != Table().end()) return it->second;
    const auto& generated = Generated();
    auto it = generated.find(name);
    return it == generated.end() ? Vector2{100, 100} : it->second;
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
