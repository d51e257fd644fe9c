// Scene and prefab JSON, loaded as the scene loader loads an asset.
#include "engine/core/SceneManager.h"
#include "tools/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& world = Fuzz::World();
    Fuzz::Refusing([&] {
        Engine::SceneManager::LoadJsonNow(Engine::ParseJson(Fuzz::Text(data, size), "scenes/fuzz"), "scenes/fuzz",
                                          Engine::LoadSceneMode::Single);
    });
    world.Restart();  // whatever the scene woke ends with it
    return 0;
}
