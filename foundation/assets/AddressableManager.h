#pragma once
// The game's front to the addressable assets: each key is loaded once and cached (callers that ask while
// it loads share the load), copies of loaded templates are tracked until they are destroyed, and assets
// are released by key or all at once. Main thread only; the loaders resume on the main loop.
//
// A failed load reaches every caller waiting on it as an AddressableLoadError and forgets its handle, so
// the next request for the key loads again.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

class AddressableLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AddressableManager {
public:
    // The asset of the key as a T. Throws AddressableLoadError when it cannot be loaded and
    // std::invalid_argument when the key's cached asset is of another type.
    template <class T>
    static Engine::Task<std::shared_ptr<const T>> LoadAsset(std::string reference) {
        auto load = LoadUntyped(reference, typeid(T), &Engine::Addressables::detail::ReadAs<T>);
        Engine::LoadedAsset asset = co_await load;
        if (!asset.Is<T>()) throw std::invalid_argument(ConversionMessage(reference, Engine::TypeName<T>()));
        co_return std::static_pointer_cast<const T>(asset.asset);
    }
    // A tracked copy of the key's template under parent; with releaseAfter the template is released at once.
    static Engine::Task<Engine::Ref<Engine::GameObject>> Instantiate(std::string reference, Engine::Transform* parent,
                                                                     bool releaseAfter = false);
    // Forgets a copy, then destroys it (when it is not already gone).
    static void ReleaseObject(const std::string& reference, Engine::GameObject* game);
    // Releases and forgets the key's cached asset, so that a later load loads it again.
    static void ReleaseReference(const std::string& reference);
    // Releases every cached asset and forgets all assets and load handles; tracked copies are kept.
    static void ReleaseAll();
    // Nothing keeps an addressable scene, so there is never one to unload.
    static void UnloadScene();

    // What the tables hold, for inspection.
    static bool IsCached(const std::string& reference);
    static bool IsLoading(const std::string& reference);
    static std::vector<Engine::GameObject*> Instances(const std::string& reference);
    static std::size_t InstanceKeyCount();

private:
    static Engine::Task<Engine::LoadedAsset> LoadUntyped(std::string reference, std::type_index type,
                                                         Engine::Addressables::AssetReader reader);
    static std::string ConversionMessage(const std::string& reference, const std::string& wanted);
};
