/*
 * Loads addressable assets by text key and keeps three tables: finished assets, load handles and
 * live copies. LoadUntyped answers from the asset table, joins a handle already listed or starts a
 * load, and fills the asset table once the handle succeeds. Instantiate builds on that load and
 * gives its copy a ReferenceFollower, which reports the copy's destruction back to ReleaseObject.
 * The tables can change during a co_await, so entries are looked up again after it.
 */
#include "foundation/assets/AddressableManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "foundation/assets/ReferenceFollower.h"

namespace {
// The three maps are keyed by the same reference text. A handle stays listed after it finishes,
// since ReleaseReference and ReleaseAll need it to release the asset.
struct Tables {
    std::map<std::string, Engine::LoadedAsset> AssetReferencePrefabDictionary;
    std::map<std::string, Engine::AsyncOperationHandleBase> AsyncOperationHandlesDictionary;
    std::map<std::string, std::vector<Engine::Ref<Engine::GameObject>>> ObjectInstantiateDictionary;
    Engine::AsyncOperationHandleBase addressableScene;  // never set
};
Tables& T() {
    static Tables t;
    return t;
}
Engine::StaticReset reset{[] { T() = Tables{}; }};
}  // namespace

// type and reader matter only to the call that starts the load. A later caller that wants another
// type gets the first one's asset, and LoadAsset then throws std::invalid_argument.
Engine::Task<Engine::LoadedAsset> AddressableManager::LoadUntyped(std::string reference, std::type_index type,
                                                                  Engine::Addressables::AssetReader reader) {
    auto& t = T();
    if (auto it = t.AssetReferencePrefabDictionary.find(reference); it != t.AssetReferencePrefabDictionary.end())
        co_return it->second;
    Engine::AsyncOperationHandleBase handle;
    if (auto it = t.AsyncOperationHandlesDictionary.find(reference); it != t.AsyncOperationHandlesDictionary.end()) {
        handle = it->second;  // a load of this key is under way (or done): share it
    } else {
        handle = Engine::AsyncOperationHandleBase(Engine::Addressables::detail::StartLoad(reference, type, reader));
        // Stored before the wait below, so a request made meanwhile finds it and starts no load of
        // its own.
        t.AsyncOperationHandlesDictionary[reference] = handle;
    }
    if (!handle.IsDone()) {
        auto wait = handle;
        co_await wait;
    }
    auto& after = T();
    if (handle.Status() != Engine::AsyncOperationStatus::Succeeded) {
        // Forget the failed load (unless a newer one took its place), so that the next request retries.
        if (auto it = after.AsyncOperationHandlesDictionary.find(reference);
            it != after.AsyncOperationHandlesDictionary.end() && it->second.SameAs(handle))
            after.AsyncOperationHandlesDictionary.erase(it);
        throw AddressableLoadError("addressable '" + reference + "': " +
                                   (handle.OperationException().empty() ? std::string("released while loading")
                                                                        : handle.OperationException()));
    }
    // The first waiter to resume stores the asset; the others find the entry and return the same
    // one.
    if (!after.AssetReferencePrefabDictionary.contains(reference))
        after.AssetReferencePrefabDictionary[reference] = handle.Untyped();
    co_return after.AssetReferencePrefabDictionary[reference];
}

std::string AddressableManager::ConversionMessage(const std::string& reference, const std::string& wanted) {
    return "addressable '" + reference + "' is not a " + wanted;
}

Engine::Task<Engine::Ref<Engine::GameObject>> AddressableManager::Instantiate(std::string reference,
                                                                              Engine::Transform* parent,
                                                                              bool releaseAfter) {
    // The parent may go while the template loads: hold it weakly and place the copy at the root then.
    Engine::Ref<Engine::GameObject> parentRef = parent ? &parent->gameObject() : nullptr;
    // Tells a parent that was never given from one that died during the load; only the second gets
    // a warning.
    const bool hadParent = parent != nullptr;
    auto load = LoadAsset<Engine::Prefab>(reference);
    auto prefab = co_await load;
    auto& list = T().ObjectInstantiateDictionary[reference];
    Engine::Transform* under = parentRef ? &parentRef->transform() : nullptr;
    if (hadParent && !under)
        Engine::LogWarning("addressable '" + reference + "': the parent is gone; copy at the root");
    Engine::GameObject* copy = Engine::Instantiate(*prefab, under);
    // When the copy is destroyed, the follower's OnDestroy calls ReleaseObject with this key,
    // which takes the copy off the list.
    copy->AddComponent<ReferenceFollower>()->Initialized(
        reference, [](const std::string& key, Engine::GameObject* game) { ReleaseObject(key, game); },
        Follower::StringPath);
    list.emplace_back(copy);
    if (releaseAfter) ReleaseReference(reference);
    co_return Engine::Ref<Engine::GameObject>(copy);
}

void AddressableManager::ReleaseObject(const std::string& reference, Engine::GameObject* game) {
    auto& dict = T().ObjectInstantiateDictionary;
    if (auto it = dict.find(reference); it != dict.end()) {
        // GetUnchecked compares the raw pointer, so a copy already being destroyed still matches
        // when its follower reports it. Dead entries go in the same pass, and a key left with no
        // copies is dropped so that InstanceKeyCount stops counting it.
        std::erase_if(it->second,
                      [game](const Engine::Ref<Engine::GameObject>& r) { return r.GetUnchecked() == game || !r; });
        if (it->second.empty()) dict.erase(it);
    }
    if (game) Engine::Addressables::ReleaseInstance(game);
}

void AddressableManager::ReleaseReference(const std::string& reference) {
    auto& t = T();
    auto it = t.AssetReferencePrefabDictionary.find(reference);
    // A key still loading is not in the asset table yet, so its handle stays and the load goes on.
    if (it == t.AssetReferencePrefabDictionary.end()) return;
    if (auto h = t.AsyncOperationHandlesDictionary.find(reference); h != t.AsyncOperationHandlesDictionary.end()) {
        Engine::Addressables::Release(h->second);
        t.AsyncOperationHandlesDictionary.erase(h);
    }
    t.AssetReferencePrefabDictionary.erase(it);
}

void AddressableManager::ReleaseAll() {
    auto& t = T();
    // Only handles whose asset was cached are released. Unfinished ones are just forgotten; a
    // caller waiting on one holds its own copy of the handle.
    for (auto& [key, handle] : t.AsyncOperationHandlesDictionary)
        if (t.AssetReferencePrefabDictionary.contains(key)) Engine::Addressables::Release(handle);
    t.AssetReferencePrefabDictionary.clear();
    t.AsyncOperationHandlesDictionary.clear();
}

void AddressableManager::UnloadScene() {
    if (T().addressableScene.IsValid()) Engine::Addressables::Release(T().addressableScene);
}

bool AddressableManager::IsCached(const std::string& reference) {
    return T().AssetReferencePrefabDictionary.contains(reference);
}
bool AddressableManager::IsLoading(const std::string& reference) {
    auto& h = T().AsyncOperationHandlesDictionary;
    auto it = h.find(reference);
    // A finished handle stays in the table, so being listed is not enough.
    return it != h.end() && !it->second.IsDone();
}
std::vector<Engine::GameObject*> AddressableManager::Instances(const std::string& reference) {
    std::vector<Engine::GameObject*> out;
    auto& dict = T().ObjectInstantiateDictionary;
    if (auto it = dict.find(reference); it != dict.end())
        for (auto& r : it->second)
            if (r) out.push_back(r.Get());
    return out;
}
std::size_t AddressableManager::InstanceKeyCount() { return T().ObjectInstantiateDictionary.size(); }
