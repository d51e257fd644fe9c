/*
 * Makes restaurants loadable as scenes by name. Register ties a builder to each restaurant name
 * that has a layout asset, and the builder calls Build during a load to turn that layout into
 * scene content. Register therefore has to run before the first such load.
 */
#include "app/RestaurantScenes.h"

#include "data/gamedata/ERestaurant.h"
#include "engine/assets/Assets.h"
#include "engine/base/Enum.h"
#include "engine/base/Json.h"
#include "engine/core/SceneManager.h"
#include "kitchen/KitchenLayout.h"

namespace Panterra::App {

std::vector<std::string> RestaurantScenes::Register() {
    std::vector<std::string> names;
    for (const auto& entry : Engine::EnumEntries<GameData::ERestaurant>()) {
        const std::string name(entry.name);
        // Restaurants without a description keep the engine's own lookup (a scene asset, or a bundle).
        if (!Engine::Assets::Exists(LayoutKey(name))) continue;
        // The name is captured by value because the builder runs after this loop iteration has
        // ended.
        Engine::SceneManager::RegisterBuilder(name, [name](Engine::Scene& scene) { Build(name, scene); });
        names.push_back(name);
    }
    return names;
}

void RestaurantScenes::Build(const std::string& restaurant, Engine::Scene& scene) {
    const std::string key = LayoutKey(restaurant);
    const Engine::Json& layout = Engine::Assets::LoadJson(key);
    Engine::SceneManager::BuildJsonInto(Brasswick::Panterra::Core::KitchenLayout::ToScene(layout, key), key, scene);
}

}  // namespace Panterra::App
