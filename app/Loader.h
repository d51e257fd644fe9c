#pragma once
// The one way between scenes after the first: it puts the loading screen up, starts the engine's
// asynchronous load, and takes the screen down once the load is complete and the current country's data
// are loaded. A level load also brings the restaurant's scene in on top of "gameplay" and prepares the
// level's data on a worker thread before either scene may activate. Loads activate in the engine's
// end-of-frame pass, never inside a call here.
//
// Every per-frame step (fake progress, bar smoothing, dots, tips, waits) advances by one frame time sampled
// when the loader wakes, so its timings are counted in frames. The loader keeps its object across scene
// changes: its own steps go on after the scene that asked is gone. Registered as the Loader service when
// it wakes; a later loader replaces it. Main thread only, except the worker task of a level load.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ECompleteType.h"
#include "app/ELoadingType.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/task/Task.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

namespace VeloraModule::Loading {

// The engine's scene-loaded event and asynchronous load, as the loader uses them.
class LoaderUtility {
public:
    using OnLoaded = std::function<void(Engine::Scene&, Engine::LoadSceneMode)>;
    // Adds the handler to the scene-loaded event for the rest of the run: it runs for the scene of this load
    // and for every later one. A handler under a key replaces the one registered before under that key, so
    // a caller that registers on every load still runs once per scene.
    static void RegisterOnLoaded(OnLoaded onSceneLoaded, const std::string& key = {});
    static std::shared_ptr<Engine::AsyncOperation> LoadAsync(const std::string& scene, Engine::LoadSceneMode mode);
};

}  // namespace VeloraModule::Loading

class Loader : public Engine::Component {
public:
    using OnLoaded = VeloraModule::Loading::LoaderUtility::OnLoaded;
    // The worker part of a level load. It runs off the main thread and touches no scene object; what it
    // returns (may be empty) runs on the main thread once it has finished, before the scenes may activate.
    using WorkerTask = std::function<std::function<void()>()>;
    using ELoadingType = VeloraModule::Loading::ELoadingType;
    using ECompleteType = VeloraModule::Loading::ECompleteType;

    // ---- settings ----
    ELoadingType loadingType = ELoadingType::Fake;
    ECompleteType completeType = ECompleteType::Instant;
    float fakeLoadingTime = 3;  // time scale of the fake progress and of the dot timer
    float sceneSmoothLoad = 3;  // smoothing rate of the bar in Async mode
    bool useTimeScale = false;  // the frame time sampled at wake is the scaled one
    bool isTips = false;
    float timePerTip = 1.5f;            // seconds a tip stays fully visible
    float fadeTipsSpeed = 2;            // tip alpha change per second
    Engine::Ref<Engine::Text> tipText;  // tips are language keys, shown through its LanguageTextManager
    bool isBarSlider = false;
    Engine::Ref<Engine::Image> loadBarSlider;  // its fill amount is the progress
    bool isSymbolAtSlider = false;
    Engine::Ref<Engine::Image> symbolAtSlider;  // a marker moving along the bar
    bool isProcessTextDisplay = false;
    Engine::Ref<Engine::Text> processText;  // "loading_text" with the percentage and the dots
    Engine::Ref<Engine::CanvasGroup> canvasGroupFade;
    Engine::Ref<Engine::GameObject> skipKeyText;  // only ever hidden
    Engine::Ref<Engine::Button> buttonSkip;       // the dismissal of an AnyKey load
    Engine::Ref<Engine::GameObject> rootUi;       // the whole loading screen
    Engine::Ref<Engine::CanvasGroup> fadeImageCanvas;
    ENGINE_FIELDS(Loader, loadingType, completeType, fakeLoadingTime, sceneSmoothLoad, useTimeScale, isTips, timePerTip,
                  fadeTipsSpeed, tipText, isBarSlider, loadBarSlider, isSymbolAtSlider, symbolAtSlider,
                  isProcessTextDisplay, processText, canvasGroupFade, skipKeyText, buttonSkip, rootUi, fadeImageCanvas)

    // ---- state ----
    std::shared_ptr<Engine::AsyncOperation> _operation;  // the main scene's load
    std::shared_ptr<Engine::AsyncOperation> _subScene;   // the restaurant scene's load; kept after the load
    bool _isOperationStarted = false;                    // set by the first load, never cleared
    bool _finishLoad = false;
    float _lerpValue = 0;  // progress shown, 0 to 1
    bool _pause = false;   // the fake progress is held back: a level's data are still being prepared
    std::vector<std::string> _tips{"tip 1", "tip2", "tip3"};
    bool _isTipFadeOut = true;
    std::vector<std::string> _templateDotLoading{".", "..", "..."};
    int _indexTemplateDotLoading = 0;  // counted from 1
    float _timeFakeDotChange = 0.3f;
    std::string _tempStorageDot;
    float _deltaTime = 0;
    Engine::TaskHandle _disposableTips, _disposableWaitTips, _disposableNextScene;
    bool IsLoad = false;  // a single-scene load is under way (until 0.2 s after it may activate)

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Loads `scene` alone. The new scene activates as soon as the engine has loaded it; the screen stays
    // until the fake progress (Fake mode) is done and the country data are loaded. onSceneLoaded may be
    // empty; it stays registered for the rest of the run (under `key`, when one is given: see LoaderUtility).
    void Load(const std::string& scene, OnLoaded onSceneLoaded, const std::string& key = {});
    // A level: `scene` alone with activation held and `subScene` (the restaurant) additively behind it;
    // taskA (may be empty) runs on a worker. Both activate only once taskA and its main-thread step are
    // done and the country data are loaded. A taskA that throws is logged, the held loads are dropped and
    // the player goes back to the map instead. IsLoad is left as it is.
    //
    // The restaurant's scene: the five bundle restaurants take the first of the country bundles' scene
    // paths holding their lower-cased name, the others (and a bundle restaurant without such a path) load
    // by name. A scene that is still unknown is logged and the level goes back to the map the same way.
    void Load(const std::string& scene, const std::string& subScene, OnLoaded onSceneLoaded, WorkerTask taskA,
              const std::string& key = {});
    void LoadMenu() { Load("menu", nullptr); }

    void InitializeTips(std::vector<std::string> tips) { _tips = std::move(tips); }
    void Clear() { _finishLoad = false; }
    bool IsFakeLoading() const { return loadingType == ELoadingType::Fake; }
    bool IsCompleteWithAnyKey() const { return completeType == ECompleteType::AnyKey; }
    // The object of fadeImageCanvas (active from the start of a load until its dismissal); null without one.
    Engine::GameObject* loadCanvas() const;
    // Whether the loading screen is up (rootUi active).
    bool IsScreenShowing() const;

    // The restaurants whose scenes may come from a country bundle.
    static bool IsBundleRestaurant(const std::string& subScene);
    // The scene a level load brings in for `subScene` (see Load).
    static std::string RestaurantScene(const std::string& subScene);

private:
    void PrepareScreen();
    void StartSubScene(const std::string& scene);
    void ReturnToMap();
    void ShowPercentage();
    void ResetPopups();
    Engine::Task<> SingleLoad(std::string scene);
    Engine::Task<> LevelLoad(std::string scene, WorkerTask taskA);
    Engine::Task<bool> RunWorker(WorkerTask taskA);
    Engine::Task<> FakeProgress();
    Engine::Task<> Finishing();
    Engine::Task<> Dismissal();
    Engine::Task<> TipStep();
    Engine::Task<> TipWait(float seconds);
    Engine::Task<> WaitFrames(float seconds);
    void StartDismissal();
    float FakeStep() const;
};
