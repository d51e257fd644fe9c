#pragma once
// Builds object trees from JSON (scenes, prefabs, copies of live objects) and wakes them.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "engine/core/GameObject.h"

namespace Engine {

class SceneLoader {
public:
    explicit SceneLoader(std::string asset);
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;
    // Copies of live objects carry their component types directly (types need not be registered by name).
    void AllowTypePointers() { typePointers_ = true; }

    // Builds one object (and its subtree) under parent, or at the root of scene; not yet woken. When the
    // asset is broken it throws and leaves nothing behind (no half-built object under the parent).
    GameObject* Build(const Json& obj, GameObject* parent, Scene* scene);
    // Takes an object that has not woken (a failed build) out of the tree and frees it, with no callbacks
    // and without finishing anybody else's pending destruction.
    static void Discard(GameObject& notWoken);
    // Resolves references: paths from the scene root, or from `prefabRoot` when one is given.
    void ResolveRefs(Scene* scene, GameObject* prefabRoot);
    // Awake and OnEnable in document order, parents first.
    static void Wake(GameObject& root);

    ReadContext& context() { return ctx_; }

    // The JSON of a live object, references inside it written as index paths from `root`.
    static Json Serialize(const GameObject& g, const GameObject& root);

private:
    GameObject* BuildObject(const Json& obj, GameObject* parent, Scene* scene, GameObject*& made);
    struct Pending {
        std::string path;
        std::function<void(GameObject*)> assign;
    };
    ReadContext ctx_;
    std::vector<Pending> pending_;
    bool typePointers_ = false;
};

}  // namespace Engine
