#pragma once
// Named resources built into the game: materials by name and text resources under "resources/".
// A name that is not there answers "missing" (nullptr / nullopt), never a default.
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct Material {
    std::string name;
};

namespace Resources {
// Materials known to the game come from the asset "resources/materials" (a JSON list of names).
const Material* FindMaterial(std::string_view name);
void RegisterMaterial(std::string name);
std::optional<std::string> LoadText(std::string_view path);
}  // namespace Resources

}  // namespace Engine
