/*
 * Keeps one list of materials, filled from the asset list on the first lookup or registration, and
 * reads text resources straight from the assets. A static reset empties the list, so material
 * pointers handed out before it must not be used afterwards.
 */
#include "engine/assets/Resources.h"

#include <deque>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"

namespace Engine::Resources {
namespace {
struct State {
    bool loaded = false;
    std::deque<Material> materials;  // stable addresses
};
State& S() {
    static State s;
    return s;
}
StaticReset reset{[] { S() = State{}; }};

void EnsureLoaded() {
    auto& s = S();
    if (s.loaded) return;
    // Set before loading, so a missing or broken list is not tried again on every lookup.
    s.loaded = true;
    if (!Assets::Exists("resources/materials")) return;
    try {
        const Json& list = Assets::LoadJson("resources/materials");
        for (auto& n : list)
            if (n.is_string()) s.materials.push_back({n.get<std::string>()});
    } catch (const std::exception& e) {
        LogError(std::string("materials list: ") + e.what());
    }
}
}  // namespace

const Material* FindMaterial(std::string_view name) {
    EnsureLoaded();
    for (auto& m : S().materials)
        if (m.name == name) return &m;
    return nullptr;
}

void RegisterMaterial(std::string name) {
    EnsureLoaded();
    if (!FindMaterial(name)) S().materials.push_back({std::move(name)});
}

std::optional<std::string> LoadText(std::string_view path) {
    std::string key = "resources/" + std::string(path);
    if (!Assets::IsSafeKey(key)) return std::nullopt;
    if (auto t = Assets::ReadText(key)) return t;
    // The exact key wins; ".txt" is added only when that finds nothing.
    return Assets::ReadText(key + ".txt");
}

}  // namespace Engine::Resources
