#pragma once
// The restaurants' kitchen scenes. Each ships as a KitchenLayout description "kitchen/<restaurant>" (the
// ERestaurant name) and becomes the scene a level load brings in by that name: one builder, registered
// under every restaurant whose description ships, turns the description into a scene document and builds
// it into the scene the engine made for the load.
//
// The engine forgets its builders with each new world, so start-up (and every test world that loads
// levels) registers them again. Registering twice is harmless: the later one replaces the earlier.
#include <string>
#include <vector>

namespace Engine {
class Scene;
}

namespace Panterra::App {

class RestaurantScenes {
public:
    static constexpr const char* kFolder = "kitchen/";

    // Registers the builder for every restaurant with a shipped description; the names registered.
    static std::vector<std::string> Register();
    // The builder: the restaurant's description built into `scene`. A missing or broken description throws
    // (a FieldError naming it); the load around it leaves nothing half-built.
    static void Build(const std::string& restaurant, Engine::Scene& scene);
    // The asset key of a restaurant's description.
    static std::string LayoutKey(const std::string& restaurant) { return kFolder + restaurant; }
};

}  // namespace Panterra::App
