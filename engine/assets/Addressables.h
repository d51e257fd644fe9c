#pragma once
// Addressable assets: a text key names a file under the asset folder, through the catalogue
// "addressables" (a JSON object of key -> asset key) or, when the catalogue does not list it, the key itself.
// A load returns a handle at once and completes on a later frame, on the main loop, with the asset or a
// failure (logged). The asset kinds: a prefab (Engine::Prefab, the template to copy), a text asset and any
// record with ENGINE_FIELDS (read from the file's JSON; a .cpp loading records includes
// engine/assets/AddressablesJson.h, where their reader is defined).
//
//   auto handle = Engine::Addressables::LoadAssetAsync<StringData>("NewYorkData");
//   co_await handle;                      // resumes on the main loop once the load has ended
//   if (handle.Status() == Engine::AsyncOperationStatus::Succeeded) use(*handle.Result());
//
// Loaded assets stay listed until released, so "the first loaded asset of a type" can be found.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "engine/core/GameObject.h"
#include "engine/task/Task.h"

namespace Engine {

ENGINE_ENUM(AsyncOperationStatus, int, (None, 0), (Succeeded, 1), (Failed, 2))

// A text file as an asset: its key and its whole content.
struct TextAsset {
    std::string name;
    std::string text;
};

// A loaded asset without its type: what caches keyed by text hold.
struct LoadedAsset {
    std::type_index type = typeid(void);
    std::shared_ptr<const void> asset;
    explicit operator bool() const { return static_cast<bool>(asset); }
    template <class T>
    bool Is() const {
        return type == typeid(T);
    }
};

namespace detail {
struct AsyncOperationState {
    std::string key;
    bool done = false;
    bool released = false;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    LoadedAsset result;
    std::string error;
};
}  // namespace detail

// The handle of one load. Copies share the operation. Empty (invalid) by default.
class AsyncOperationHandleBase {
public:
    AsyncOperationHandleBase() = default;
    explicit AsyncOperationHandleBase(std::shared_ptr<detail::AsyncOperationState> s) : state_(std::move(s)) {}

    bool IsValid() const { return static_cast<bool>(state_) && !state_->released; }
    bool IsDone() const { return state_ && state_->done; }
    AsyncOperationStatus Status() const { return state_ ? state_->status : AsyncOperationStatus::None; }
    // Why the load failed; empty otherwise.
    const std::string& OperationException() const;
    const std::string& Key() const;
    // The asset, typeless; empty until the load has succeeded and after release.
    LoadedAsset Untyped() const { return IsValid() ? state_->result : LoadedAsset{}; }
    bool SameAs(const AsyncOperationHandleBase& o) const { return state_ == o.state_; }

    // Waits (once a frame) until the load has ended, successfully or not.
    WaitUntilAwaiter operator co_await() const {
        auto s = state_;
        return WaitUntilAwaiter([s] { return !s || s->done; });
    }

protected:
    std::shared_ptr<detail::AsyncOperationState> state_;
    friend struct AddressablesAccess;
};

struct AddressablesAccess {
    static std::shared_ptr<detail::AsyncOperationState> State(const AsyncOperationHandleBase& h) { return h.state_; }
};

template <class T>
class AsyncOperationHandle : public AsyncOperationHandleBase {
public:
    using AsyncOperationHandleBase::AsyncOperationHandleBase;
    std::shared_ptr<const T> Result() const {
        auto a = Untyped();
        if (!a || !a.template Is<T>()) return nullptr;
        return std::static_pointer_cast<const T>(a.asset);
    }
};

namespace Addressables {

// Turns the file at an asset key into an asset; throws (with the reason) when it cannot.
using AssetReader = LoadedAsset (*)(const std::string& assetKey);

namespace detail {
std::shared_ptr<Engine::detail::AsyncOperationState> StartLoad(std::string key, std::type_index type,
                                                               AssetReader reader);
void AddLoaded(LoadedAsset asset);
LoadedAsset FindFirstLoaded(std::type_index type);
LoadedAsset ReadPrefab(const std::string& assetKey);
LoadedAsset ReadText(const std::string& assetKey);
const Json& ReadJson(const std::string& assetKey);
// Reads a record from the file's JSON; defined in engine/assets/AddressablesJson.h.
template <class T>
LoadedAsset ReadFieldsAsset(const std::string& assetKey);

template <class T>
LoadedAsset ReadAs(const std::string& assetKey) {
    if constexpr (std::is_same_v<T, Prefab>) {
        return ReadPrefab(assetKey);
    } else if constexpr (std::is_same_v<T, TextAsset>) {
        return ReadText(assetKey);
    } else {
        static_assert(HasFields<T>, "an addressable asset is a Prefab, a TextAsset or a record with fields");
        return ReadFieldsAsset<T>(assetKey);
    }
}
}  // namespace detail

// Starts loading the asset of `key` as a T. Every call starts its own load (callers that want one load per
// key keep the handle); the handle completes on a later frame.
template <class T>
AsyncOperationHandle<T> LoadAssetAsync(std::string key) {
    return AsyncOperationHandle<T>(detail::StartLoad(std::move(key), typeid(T), &detail::ReadAs<T>));
}

// Releases the handle's asset: it leaves the loaded list and the handle reads invalid. A load still under
// way is released when it ends.
void Release(const AsyncOperationHandleBase& handle);
// Destroys a copy made from an addressable template; false for an empty or already destroyed object.
bool ReleaseInstance(GameObject* instance);

// The first asset of the type among those loaded and not released, in load order; assets that the game
// read by other means join the list with RegisterLoaded.
template <class T>
std::shared_ptr<const T> FindFirstLoaded() {
    auto a = detail::FindFirstLoaded(typeid(T));
    return a ? std::static_pointer_cast<const T>(a.asset) : nullptr;
}
template <class T>
void RegisterLoaded(std::shared_ptr<const T> asset) {
    if (asset) detail::AddLoaded(LoadedAsset{typeid(T), std::shared_ptr<const void>(std::move(asset))});
}

// Drops from the loaded list every asset that nothing else holds (no handle, no caller's pointer), as
// after a scene's objects let go of theirs; returns how many it dropped. Assets still held stay loaded.
std::size_t UnloadUnusedAssets();

// The asset key a key stands for (catalogue entry, else the key itself).
std::string Locate(std::string_view key);

// ---- test controls ---------------------------------------------------------------------------------------
// Adds or replaces a catalogue entry.
void Map(std::string key, std::string assetKey);
// Loads of a held key do not end until it is let go.
void Hold(std::string key);
void LetGo(const std::string& key);
// Loads of the key fail (while set) with the given reason.
void Fail(std::string key, std::string reason = "simulated failure");
void StopFailing(const std::string& key);
// Loads started for the key since the world began.
int LoadCount(std::string_view key);
std::size_t LoadedCount();

}  // namespace Addressables
}  // namespace Engine
