/*
 * Starts loads that finish on a later frame and keeps a list of what is loaded. StartLoad makes
 * the shared operation and runs Complete on it, which waits, turns the key into an asset key,
 * calls the reader and records success or failure. Release and Complete meet through the
 * operation's released and done flags, so whichever comes second drops the result. The catalogue,
 * the list and the test controls share one State, which the static reset replaces.
 */
#include "engine/assets/Addressables.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"

namespace Engine {

namespace {
// The accessors return references, so an empty handle needs a string that outlives the call.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}
}  // namespace

const std::string& AsyncOperationHandleBase::OperationException() const { return state_ ? state_->error : EmptyText(); }
const std::string& AsyncOperationHandleBase::Key() const { return state_ ? state_->key : EmptyText(); }

namespace Addressables {
namespace {
constexpr const char* kCatalogue = "addressables";

struct State {
    bool catalogueRead = false;
    std::map<std::string, std::string, std::less<>> catalogue;
    std::set<std::string, std::less<>> held;
    std::map<std::string, std::string, std::less<>> failing;
    std::map<std::string, int, std::less<>> loads;
    std::vector<LoadedAsset> loaded;  // in load order
};
State& S() {
    static State s;
    return s;
}
StaticReset reset{[] { S() = State{}; }};

void ReadCatalogue() {
    auto& s = S();
    if (s.catalogueRead) return;
    // Set before reading, so a broken catalogue is logged once and not at each lookup. Entries
    // read ahead of a bad one stay in use.
    s.catalogueRead = true;
    if (!Assets::Exists(kCatalogue)) return;
    try {
        const Json& j = Assets::LoadJson(kCatalogue);
        if (!j.is_object()) throw FieldError(std::string(kCatalogue) + ": expected an object of key -> asset");
        for (auto& [key, value] : j.items()) {
            if (!value.is_string()) throw FieldError(std::string(kCatalogue) + ": entry '" + key + "' is no text");
            s.catalogue.emplace(key, value.get<std::string>());
        }
    } catch (const std::exception& e) {
        LogError(std::string("addressable catalogue: ") + e.what());
    }
}

void RemoveLoaded(const std::shared_ptr<const void>& asset) {
    if (!asset) return;
    auto& v = S().loaded;
    // Matches by pointer, so another load of the same key, with its own object, stays listed.
    std::erase_if(v, [&](const LoadedAsset& a) { return a.asset == asset; });
}

// The operation is taken by value: the coroutine's frame then owns it across the waits, even if
// every handle is gone.
Task<> Complete(std::shared_ptr<Engine::detail::AsyncOperationState> op, std::type_index type, AssetReader reader) {
    auto frame = NextFrame();
    co_await frame;
    // Checked after the first frame, so a Hold placed right after the load was started still
    // catches it.
    auto held = WaitUntil([key = op->key] { return !S().held.contains(key); });
    co_await held;
    // Looked up only after the wait, so a Map call made while the key was held takes effect.
    const std::string assetKey = Locate(op->key);
    try {
        // Failures are matched on the requested key, not on the asset key it maps to.
        if (auto f = S().failing.find(op->key); f != S().failing.end()) throw std::runtime_error(f->second);
        LoadedAsset asset = reader(assetKey);
        // Result casts the untyped pointer by this type, so a mismatch must end as a failure here.
        if (asset.type != type) throw std::logic_error("the asset reader gave another type");
        op->result = std::move(asset);
        op->status = AsyncOperationStatus::Succeeded;
        if (!op->released) S().loaded.push_back(op->result);
    } catch (const std::exception& e) {
        op->status = AsyncOperationStatus::Failed;
        op->error = e.what();
        LogError("addressable '" + op->key + "' could not be loaded: " + op->error);
    }
    // Set after status, result and error, since waiters take done as the sign that those are
    // final.
    op->done = true;
    if (op->released) op->result = {};
}
}  // namespace

namespace detail {

std::shared_ptr<Engine::detail::AsyncOperationState> StartLoad(std::string key, std::type_index type,
                                                               AssetReader reader) {
    auto op = std::make_shared<Engine::detail::AsyncOperationState>();
    op->key = std::move(key);
    ++S().loads[op->key];
    Run(Complete(op, type, reader));
    return op;
}

void AddLoaded(LoadedAsset asset) {
    if (asset) S().loaded.push_back(std::move(asset));
}

LoadedAsset FindFirstLoaded(std::type_index type) {
    // Exact type match, with no regard to base classes; an empty asset means none was found.
    for (auto& a : S().loaded)
        if (a.type == type) return a;
    return {};
}

LoadedAsset ReadPrefab(const std::string& assetKey) {
    if (!Assets::IsSafeKey(assetKey)) throw std::invalid_argument("'" + assetKey + "' is not an asset key");
    (void)Assets::LoadJson(assetKey);  // a missing or broken template fails the load, not the first copy
    // The prefab carries just its key; the JSON read above serves as a check.
    return LoadedAsset{typeid(Prefab), std::make_shared<const Prefab>(Prefab{assetKey})};
}

LoadedAsset ReadText(const std::string& assetKey) {
    if (!Assets::IsSafeKey(assetKey)) throw std::invalid_argument("'" + assetKey + "' is not an asset key");
    auto text = Assets::ReadText(assetKey);
    // The exact key goes first: "notes" tries "notes", then "notes.txt". The asset keeps the name
    // "notes" either way.
    if (!text) text = Assets::ReadText(assetKey + ".txt");
    if (!text) throw std::runtime_error("no text asset '" + assetKey + "'");
    return LoadedAsset{typeid(TextAsset), std::make_shared<const TextAsset>(TextAsset{assetKey, std::move(*text)})};
}

const Json& ReadJson(const std::string& assetKey) {
    if (!Assets::IsSafeKey(assetKey)) throw std::invalid_argument("'" + assetKey + "' is not an asset key");
    return Assets::LoadJson(assetKey);
}

}  // namespace detail

void Release(const AsyncOperationHandleBase& handle) {
    auto op = AddressablesAccess::State(handle);
    if (!op || op->released) return;
    // A second release, through this handle or a copy, stops at the check above. If the load is
    // still running, the result is empty here and Complete discards it at the end.
    op->released = true;
    RemoveLoaded(op->result.asset);
    if (op->done) op->result = {};
}

bool ReleaseInstance(GameObject* instance) {
    if (!instance || instance->IsDestroyed()) return false;
    Destroy(instance);
    return true;
}

std::size_t UnloadUnusedAssets() {
    // The list's own reference is the only one left for an asset nobody holds.
    return std::erase_if(S().loaded, [](const LoadedAsset& a) { return a.asset.use_count() == 1; });
}

std::string Locate(std::string_view key) {
    ReadCatalogue();
    auto& c = S().catalogue;
    // One step only: with a -> b and b -> c in the catalogue, "a" gives "b".
    if (auto it = c.find(key); it != c.end()) return it->second;
    return std::string(key);
}

void Map(std::string key, std::string assetKey) {
    ReadCatalogue();
    S().catalogue[std::move(key)] = std::move(assetKey);
}
void Hold(std::string key) { S().held.insert(std::move(key)); }
void LetGo(const std::string& key) { S().held.erase(key); }
void Fail(std::string key, std::string reason) { S().failing[std::move(key)] = std::move(reason); }
void StopFailing(const std::string& key) { S().failing.erase(key); }
// Counts starts, so failed and unfinished loads are included, under the key the caller asked for.
int LoadCount(std::string_view key) {
    auto it = S().loads.find(key);
    return it == S().loads.end() ? 0 : it->second;
}
std::size_t LoadedCount() { return S().loaded.size(); }

}  // namespace Addressables
}  // namespace Engine
