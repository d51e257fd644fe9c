#pragma once
// Scenes load from a builder that a test or tool registered under the name, else from JSON assets
// ("scenes/<name>.json" under the asset folder), else from a loaded bundle (by its scene path, or by name:
// the path's last segment). Loads finish in the end-of-frame pass of the frame that asked.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"
#include "engine/core/Scene.h"

namespace Engine {

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    float progress = 0;  // 0.9 while held by allowSceneActivation == false, 1 when done
    bool isDone = false;
    bool allowSceneActivation = true;
    std::function<void()> completed;
};

class SceneManager {
public:
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static Scene& GetActiveScene();
    static Scene* GetSceneByName(const std::string& name);
    static bool SetActiveScene(Scene& s);
    static std::size_t sceneCount();

    // Loads at once (tests, tools, boot): builds, resolves references, wakes; returns the scene.
    static Scene& LoadNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads a scene asset given by file path, at once.
    static Scene& LoadFileNow(const std::string& path, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene& LoadJsonNow(const Json& doc, const std::string& assetName, LoadSceneMode mode);
    // Builds a scene document's objects into `scene` (a builder's scene, already made), resolves their
    // references from that scene's root and wakes them; the document's "name" is not used. A broken document
    // throws and leaves nothing it built behind. Raises no scene-loaded event: the load around it does.
    static void BuildJsonInto(const Json& doc, const std::string& assetName, Scene& scene);
    // Drops an asynchronous load that has not activated yet; false when it is done or unknown. A dropped
    // load never activates, and loads queued behind it go on.
    static bool CancelLoad(const std::shared_ptr<AsyncOperation>& op);

    static void RegisterBuilder(const std::string& name, std::function<void(Scene&)> build);
    static bool HasBuilder(const std::string& name);
    // Whether a load of `name` finds a scene (a builder, an asset or a loaded bundle's scene).
    static bool SceneExists(const std::string& name);

    static inline Event<Scene&, LoadSceneMode> sceneLoaded;
    static inline Event<Scene&> sceneUnloaded;
};

}  // namespace Engine
