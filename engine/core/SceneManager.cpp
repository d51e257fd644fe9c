/*
 * Loads and unloads scenes, and makes copies of prefabs and live objects. LoadScene and
 * UnloadSceneAsync post a job for the end of the frame, while LoadSceneAsync queues a load that
 * ProcessPending posts once activation is allowed. Queued loads end in LoadNow, which runs a
 * registered builder or passes a JSON document to LoadJsonNow; BeginLoad swaps the scenes and
 * Populate builds, links and wakes the objects. The Instantiate overloads share BuildAndWake,
 * which does the same for one object and places it before it wakes.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
std::map<std::string, std::function<void(Scene&)>>& Builders() {
    static std::map<std::string, std::function<void(Scene&)>> b;
    return b;
}
struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    bool unload = false;
};
// Async loads in request order. Only the front is ever worked on, so a front held by
// allowSceneActivation holds up every load behind it.
std::vector<PendingLoad>& Pending() {
    static std::vector<PendingLoad> p;
    return p;
}
StaticReset reset{[] {
    Builders().clear();
    Pending().clear();
    SceneManager::sceneLoaded.Clear();
    SceneManager::sceneUnloaded.Clear();
}};

// Async loads: the frame after the request the scene is "loaded" (progress 0.9); it activates at the end
// of the first frame in which activation is allowed. One at a time, in request order.
void ProcessPending() {
    auto& list = Pending();
    if (list.empty()) return;
    auto& front = list.front();
    // A new request has progress 0 and passes here once. If activation is allowed it goes on in
    // the same call; a held one returns, and later calls skip this block because 0.9f is not below
    // 0.9f.
    if (front.op->progress < 0.9f) {
        front.op->progress = 0.9f;
        if (!front.op->allowSceneActivation) return;
    }
    if (!front.op->allowSceneActivation) return;
    // Copied before the erase, which destroys the element that front refers to. The copy in the
    // job keeps the operation alive even if the caller dropped it.
    auto load = front;
    list.erase(list.begin());
    World::Current().AtEndOfFrame([load] {
        try {
            SceneManager::LoadNow(load.name, load.mode);
        } catch (const std::exception& e) {
            LogError(std::string("scene '") + load.name + "' failed to load: " + e.what());
        }
        // Reached after a logged failure too, so isDone means that the attempt is over, not that
        // the scene exists. The callback comes last and sees the finished state.
        load.op->progress = 1;
        load.op->isDone = true;
        if (load.op->completed) load.op->completed();
    });
}
// Order 1000 puts this after Physics systems of lower order. The phase comes before Step runs the
// end-of-frame jobs, so a job posted here runs in the same frame.
FrameSystem pendingSystem{FramePhase::Physics, 1000, &ProcessPending};
}  // namespace

void SceneManager::RegisterBuilder(const std::string& name, std::function<void(Scene&)> build) {
    Builders()[name] = std::move(build);
}

bool SceneManager::HasBuilder(const std::string& name) { return Builders().count(name) > 0; }

bool SceneManager::SceneExists(const std::string& name) {
    return HasBuilder(name) || Assets::Exists("scenes/" + name) || AssetBundle::FindScene(name) != nullptr;
}

Scene& SceneManager::GetActiveScene() { return World::Current().ActiveScene(); }

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : World::Current().Scenes())
        if (s->name() == name && s.get() != &World::Current().DontDestroyScene()) return s.get();
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene& s) {
    World::Current().SetActiveScene(s);
    return true;
}

std::size_t SceneManager::sceneCount() {
    std::size_t n = 0;
    for (auto& s : World::Current().Scenes())
        if (s.get() != &World::Current().DontDestroyScene() && s->isLoaded()) ++n;
    return n;
}

namespace {
// Loading at once unloads scenes and finishes pending destruction, which would free objects that a
// running pass still holds (destroyed ones must stay readable to the end of the frame). So it is for
// boot, tools and tests, and for the engine's own end-of-frame load step; game code asks for a load.
void CheckLoadNowAllowed(const std::string& name) {
    auto& w = World::Current();
    if (!w.InFrame() || w.InEndOfFrameStep()) return;
    throw std::logic_error("SceneManager::LoadNow(\"" + name + "\") called during the " + w.Stage() +
                           " part of a frame: it loads at once, for boot, tools and tests; game code loads "
                           "with LoadScene or LoadSceneAsync");
}

// A single load unloads every scene but the persistent one before the new scene is built.
Scene& BeginLoad(const std::string& name, LoadSceneMode mode) {
    auto& w = World::Current();
    std::vector<Scene*> unloaded;
    if (mode == LoadSceneMode::Single) {
        for (auto& s : w.Scenes())
            if (s.get() != &w.DontDestroyScene()) unloaded.push_back(s.get());
        // Old objects go while their scene still exists, so OnDestroy and the sceneUnloaded
        // handlers can use it. The scenes are removed last, after the new one is active; otherwise
        // World would first pick or make another active scene.
        for (Scene* s : unloaded)
            for (auto* r : s->GetRootGameObjects()) Destroy(r);
        w.FinishDestructionNow();
        for (Scene* s : unloaded) SceneManager::sceneUnloaded.Invoke(*s);
    }
    Scene& scene = w.CreateScene(name);
    if (mode == LoadSceneMode::Single) {
        w.SetActiveScene(scene);
        w.RemoveScenes(unloaded);
    }
    return scene;
}
}  // namespace

namespace {
void CheckSceneDocument(const Json& doc, const std::string& assetName) {
    if (!doc.is_object()) throw FieldError(assetName + ": a scene is an object with \"objects\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "name" && it.key() != "objects")
            throw FieldError(assetName + ": field '" + it.key() + "': unknown scene key");
}

// Builds, resolves and wakes the document's objects in `scene`. On failure what it built (nothing of it
// has woken) is discarded before the error goes on: a broken asset leaves nothing half-built behind.
void Populate(const Json& doc, const std::string& assetName, Scene& scene) {
    SceneLoader loader(assetName);
    std::vector<GameObject*> roots;
    try {
        if (auto objs = doc.find("objects"); objs != doc.end()) {
            if (!objs->is_array()) throw FieldError(assetName + ": \"objects\" must be an array");
            for (auto& o : *objs) roots.push_back(loader.Build(o, nullptr, &scene));
        }
        // References wait until every root exists, so an object may name one that comes later in
        // the array.
        loader.ResolveRefs(&scene, nullptr);
    } catch (...) {
        for (auto* r : roots) SceneLoader::Discard(*r);
        // Throws the same exception again to sort it by type: a JSON error becomes a FieldError,
        // and anything else leaves unchanged.
        try {
            throw;
        } catch (const Json::exception& e) {
            // Callers catch FieldError, as the loaders promise; nothing of the JSON library gets past.
            throw FieldError(assetName + ": " + e.what());
        }
    }
    for (auto* r : roots) SceneLoader::Wake(*r);
}
}  // namespace

Scene& SceneManager::LoadJsonNow(const Json& doc, const std::string& assetName, LoadSceneMode mode) {
    CheckLoadNowAllowed(assetName);
    // Checked before BeginLoad, so an unknown key fails while the old scenes are still loaded.
    // Errors inside the objects show up only in Populate, after a single load has unloaded them.
    CheckSceneDocument(doc, assetName);
    std::string name = assetName;
    if (auto it = doc.find("name"); it != doc.end()) {
        if (!it->is_string())
            throw FieldError(assetName + ": field 'name': expected a string, got " + JsonKindName(*it));
        name = it->get<std::string>();
    }
    Scene& scene = BeginLoad(name, mode);
    try {
        Populate(doc, assetName, scene);
    } catch (...) {
        World::Current().RemoveScenes({&scene});
        throw;
    }
    sceneLoaded.Invoke(scene, mode);
    return scene;
}

void SceneManager::BuildJsonInto(const Json& doc, const std::string& assetName, Scene& scene) {
    CheckSceneDocument(doc, assetName);
    Populate(doc, assetName, scene);
}

bool SceneManager::CancelLoad(const std::shared_ptr<AsyncOperation>& op) {
    auto& list = Pending();
    // Matched by the identity of the operation. ProcessPending takes a load off this list when it
    // posts the job, so from then on the answer is false. A cancelled operation keeps isDone
    // false.
    auto it = std::find_if(list.begin(), list.end(), [&](const PendingLoad& p) { return p.op == op; });
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

Scene& SceneManager::LoadNow(const std::string& name, LoadSceneMode mode) {
    CheckLoadNowAllowed(name);
    auto& w = World::Current();
    if (auto it = Builders().find(name); it != Builders().end()) {
        // Used again only for an additive load; a single load removes this scene in BeginLoad,
        // which leaves the reference dangling.
        Scene& previous = w.ActiveScene();
        Scene& scene = BeginLoad(name, mode);
        w.SetActiveScene(scene);  // objects the builder creates land in its scene
        try {
            it->second(scene);
        } catch (...) {
            // The builder may have woken objects, so they get the full Destroy with callbacks, not
            // Discard. An additive load restores the active scene before the removal, which keeps
            // World from choosing one itself.
            for (auto* r : scene.GetRootGameObjects()) Destroy(r);
            w.FinishDestructionNow();
            if (mode == LoadSceneMode::Additive) w.SetActiveScene(previous);
            w.RemoveScenes({&scene});
            throw;
        }
        if (mode == LoadSceneMode::Additive) w.SetActiveScene(previous);
        sceneLoaded.Invoke(scene, mode);
        return scene;
    }
    std::string key = "scenes/" + name;
    if (Assets::Exists(key)) return LoadJsonNow(Assets::LoadJson(key), key, mode);
    std::string path;
    if (const Json* doc = AssetBundle::FindScene(name, &path)) {
        // A bundle's scene is named by its document, else by the last segment of its path.
        if (doc->contains("name")) return LoadJsonNow(*doc, "bundle scene " + path, mode);
        // The bundle's document is const, so the name goes into a copy. For "levels/Dock" the
        // slash is at 6 and substr(7) gives "Dock"; without a slash npos + 1 wraps to 0 and the
        // whole path is used.
        Json named = *doc;
        named["name"] = path.substr(path.rfind('/') + 1);
        return LoadJsonNow(named, "bundle scene " + path, mode);
    }
    throw FieldError(key + ": missing scene asset");
}

Scene& SceneManager::LoadFileNow(const std::string& path, LoadSceneMode mode) {
    CheckLoadNowAllowed(path);
    auto text = Assets::ReadFile(path);
    if (!text) throw FieldError(path + ": missing scene asset");
    return LoadJsonNow(ParseJson(*text, path), path, mode);
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    // The caller has moved on when the job runs, so errors can only be logged. Two single loads
    // asked for in one frame both run, and the second unloads the first's scene.
    World::Current().AtEndOfFrame([name, mode] {
        try {
            LoadNow(name, mode);
        } catch (const std::exception& e) {
            LogError(std::string("scene '") + name + "' failed to load: " + e.what());
        }
    });
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    Pending().push_back({name, mode, op, false});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    World::Current().AtEndOfFrame([name, op] {
        auto& w = World::Current();
        // Looked up when the job runs, not when asked, so a scene loaded by an earlier job of this
        // frame is found. An unknown name unloads nothing, yet the operation still completes.
        if (Scene* s = GetSceneByName(name)) {
            for (auto* r : s->GetRootGameObjects()) Destroy(r);
            w.FinishDestructionNow();
            sceneUnloaded.Invoke(*s);
            w.RemoveScenes({s});
        }
        op->progress = 1;
        op->isDone = true;
        if (op->completed) op->completed();
    });
    return op;
}

// ---- Instantiate --------------------------------------------------------------------------------

namespace {
struct WorldPlacement {
    Vector3 position;
    Vector3 scale;
    float rotationZ = 0;
};

WorldPlacement PlacementOf(const Transform& t) { return {t.position(), t.lossyScale(), t.worldRotationZ()}; }

void Place(Transform& t, const WorldPlacement& p) {
    t.SetPosition(p.position);
    Transform* parent = t.parent();
    Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    // Local values that give the wanted world ones: world scale 6 under a parent scale of 2 gives
    // 3, and rotation 90 under 30 gives 60. A parent scale of 0 gives 0, not infinity.
    t.localScale = {div(p.scale.x, ps.x), div(p.scale.y, ps.y), div(p.scale.z, ps.z)};
    t.localEulerAngles.z = p.rotationZ - (parent ? parent->worldRotationZ() : 0);
}

// A failed build leaves nothing: no object under the parent, nothing woken, and nobody else's pending
// destruction finished early.
GameObject* BuildAndWake(SceneLoader& loader, const Json& j, Transform* parent,
                         const std::function<void(GameObject&)>& place) {
    auto& w = World::Current();
    GameObject* p = parent ? &parent->gameObject() : nullptr;
    GameObject* g = loader.Build(j, p, p ? nullptr : &w.ActiveScene());
    try {
        loader.ResolveRefs(nullptr, g);
    } catch (...) {
        SceneLoader::Discard(*g);
        throw;
    }
    // Placed before waking, so Awake and OnEnable already see the final position.
    if (place) place(*g);
    SceneLoader::Wake(*g);
    return g;
}
}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
    if (prefab.empty()) throw std::invalid_argument("Instantiate of an empty prefab");
    SceneLoader loader(prefab.key);
    // Under a parent at x = 5 with unit scale and no rotation, an asset localPosition of x = 2
    // becomes -3, which keeps the object at world x = 2. Rotation and scale stay local values.
    std::function<void(GameObject&)> place;
    if (worldPositionStays && parent)  // the asset's placement is a world placement
        place = [](GameObject& g) { g.transform().SetPosition(g.transform().localPosition); };
    return BuildAndWake(loader, Assets::LoadJson(prefab.key), parent, place);
}

GameObject* InstantiateDocument(const Json& document, const std::string& assetName, Transform* parent) {
    SceneLoader loader(assetName);
    try {
        return BuildAndWake(loader, document, parent, {});
    } catch (const Json::exception& e) {
        throw FieldError(assetName + ": " + e.what());
    }
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    // With the original as its own root, references inside it become index paths, which then lead
    // to the copy's own parts.
    Json j = SceneLoader::Serialize(original, original);
    j["name"] = original.name + "(Clone)";
    SceneLoader loader("copy of '" + original.name + "'");
    loader.AllowTypePointers();
    // The copy stands where the original stands, unless it is placed under a parent by its local values.
    std::function<void(GameObject&)> place;
    if (!parent || worldPositionStays) {
        WorldPlacement at = PlacementOf(original.transform());
        place = [at](GameObject& g) { Place(g.transform(), at); };
    }
    return BuildAndWake(loader, j, parent, place);
}

}  // namespace Engine
