/*
 * Moves the game between scenes through a chain of coroutines. A Load overload registers the
 * handler, prepares the screen and begins the engine's load; SingleLoad or LevelLoad then runs the
 * progress and, for a level, the worker task. Finishing waits for the country's data and releases
 * the scenes, and Dismissal takes the screen down. The steps share _lerpValue, _pause, _finishLoad
 * and the two load operations, from which Update draws the bar, marker and text each frame. A
 * level that cannot be prepared leaves through ReturnToMap, which is an ordinary single load of
 * the menu.
 */
#include "app/Loader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include <map>
#include <memory>

#include "app/AssetBundleManager.h"
#include "data/MenuController.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "engine/task/WhenAll.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupController.h"

namespace VeloraModule::Loading {

namespace {
// The keyed handlers: one subscription per key, calling whatever handler the key holds now.
std::map<std::string, std::shared_ptr<LoaderUtility::OnLoaded>>& Keyed() {
    // Built on first use, so it exists whenever another static needs it.
    static std::map<std::string, std::shared_ptr<LoaderUtility::OnLoaded>> keyed;
    return keyed;
}
// Clears only the map's share of each handler, as the subscribed lambdas hold their own. A key
// registered afterwards subscribes anew.
Engine::StaticReset keyedReset{[] { Keyed().clear(); }};
}  // namespace

void LoaderUtility::RegisterOnLoaded(OnLoaded onSceneLoaded, const std::string& key) {
    if (!onSceneLoaded) return;
    if (!key.empty()) {
        // A new key gets a null slot here. A filled slot means the subscription already exists, so
        // replacing the function it points to is enough: the subscribed lambda reads through the
        // same pointer.
        auto& slot = Keyed()[key];
        if (slot) {
            *slot = std::move(onSceneLoaded);
            return;
        }
        slot = std::make_shared<OnLoaded>(std::move(onSceneLoaded));
        Engine::SceneManager::sceneLoaded.Subscribe(
            [slot](Engine::Scene& scene, Engine::LoadSceneMode mode) { (*slot)(scene, mode); });
        return;
    }
    // Without a key each call adds another subscription: two such loads leave two handlers, and
    // both run for the next scene.
    Engine::SceneManager::sceneLoaded.Subscribe(
        [handler = std::move(onSceneLoaded)](Engine::Scene& scene, Engine::LoadSceneMode mode) {
            handler(scene, mode);
        });
}

std::shared_ptr<Engine::AsyncOperation> LoaderUtility::LoadAsync(const std::string& scene, Engine::LoadSceneMode mode) {
    return Engine::SceneManager::LoadSceneAsync(scene, mode);
}

}  // namespace VeloraModule::Loading

namespace {

using VeloraModule::Loading::ECompleteType;
using VeloraModule::Loading::ELoadingType;
using VeloraModule::Loading::LoaderUtility;

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A language key on a text element: through its LanguageTextManager when it has one, else the key itself.
void ShowKey(Engine::Text& text, const std::string& key, std::vector<Engine::FormatArg> params = {}) {
    if (auto* localised = text.GetComponent<LanguageTextManager>()) {
        localised->SetLanguageId(key, std::move(params));
        return;
    }
    text.SetText(key);
}

}  // namespace

void Loader::Awake() {
    ServiceLocator::Instance().Register<Loader>(this);
    _deltaTime = useTimeScale ? Engine::Time::deltaTime : Engine::Time::unscaledDeltaTime;
    // A step of zero would also keep WaitFrames and FakeProgress from ever ending.
    if (_deltaTime <= 0) _deltaTime = Engine::Time::kDefaultStep;  // a wake before any frame still moves
    if (skipKeyText) skipKeyText->SetActive(false);
    if (tipText) tipText->gameObject().SetActive(isTips);
    transform().SetAsLastSibling();
    Engine::DontDestroyOnLoad(&gameObject());
}

void Loader::OnDestroy() { ServiceLocator::Instance().Remove<Loader>(this); }

Engine::GameObject* Loader::loadCanvas() const { return fadeImageCanvas ? &fadeImageCanvas->gameObject() : nullptr; }

bool Loader::IsScreenShowing() const { return rootUi && rootUi->activeSelf(); }

bool Loader::IsBundleRestaurant(const std::string& subScene) {
    const std::string lower = Lower(subScene);
    // The whole name must match, ignoring case: "FineDining" counts, a longer name containing it
    // does not.
    for (const char* name : {"cafe", "finedining", "patisserietruck", "bento", "seafood"})
        if (lower == name) return true;
    return false;
}

void Loader::ResetPopups() {
    if (auto* popups = FindService<PopupController>()) popups->ResetPopup();
}

// Resets what the previous load left on the screen. The root is switched on last, after the bar,
// the percentage and the tips have been set up.
void Loader::PrepareScreen() {
    if (fadeImageCanvas) {
        fadeImageCanvas->gameObject().SetActive(true);
        fadeImageCanvas->alpha = 0;
    }
    if (isBarSlider) {
        if (loadBarSlider) loadBarSlider->fillAmount = 0;
        if (symbolAtSlider) symbolAtSlider->gameObject().SetActive(true);
    }
    if (completeType == ECompleteType::AnyKey) {
        if (canvasGroupFade) canvasGroupFade->alpha = 1;
        if (skipKeyText) skipKeyText->SetActive(false);
    }
    if (isProcessTextDisplay) ShowPercentage();
    if (isTips && tipText) {
        // TipStep and TipWait keep starting each other, so both handles are cancelled first;
        // otherwise two chains would fade the same text.
        _disposableTips.Cancel();
        _disposableWaitTips.Cancel();
        _disposableTips = Engine::Run(TipStep(), this);
    }
    if (rootUi) rootUi->SetActive(true);
}

void Loader::ShowPercentage() {
    if (!processText) return;
    // The last progress step can pass 1, hence the cap: 0.426 shows as 43, and 1.02 as 100.
    const float percent = std::min(_lerpValue * 100.0f, 100.0f);
    // "F0": whole number, halves away from zero.
    ShowKey(*processText, "loading_text", {std::to_string(static_cast<long>(std::round(percent))), _tempStorageDot});
}

std::string Loader::RestaurantScene(const std::string& subScene) {
    if (!IsBundleRestaurant(subScene)) return subScene;
    if (auto* bundles = FindService<AssetBundleManager>()) {
        const std::string lower = Lower(subScene);
        // Here the name may stand anywhere in the path, and the first match in list order wins.
        for (const auto& path : bundles->scenePaths)
            if (Lower(path).find(lower) != std::string::npos) return path;
    }
    return subScene;  // not downloaded (or built in): by its name
}

void Loader::StartSubScene(const std::string& scene) {
    _subScene = LoaderUtility::LoadAsync(scene, Engine::LoadSceneMode::Additive);
}

// The way back a failing level data task takes too: the map, behind the same screen.
void Loader::ReturnToMap() { Load("menu", nullptr); }

void Loader::Load(const std::string& scene, OnLoaded onSceneLoaded, const std::string& key) {
    ResetPopups();
    // Registered before the load is requested, so the handler is in place when the scene arrives.
    LoaderUtility::RegisterOnLoaded(std::move(onSceneLoaded), key);
    IsLoad = true;
    PrepareScreen();
    // Must be cleared for each load, or SingleLoad would skip Finishing and the screen would stay
    // up.
    _finishLoad = false;
    _operation = LoaderUtility::LoadAsync(scene, Engine::LoadSceneMode::Single);
    _operation->allowSceneActivation = false;
    _isOperationStarted = true;
    _pause = true;
    Engine::Run(SingleLoad(scene), this);
}

Engine::Task<> Loader::SingleLoad(std::string scene) {
    // A single scene is not held: it replaces the current one as soon as the engine has it.
    _operation->allowSceneActivation = true;
    // There are no level data to wait for, so the fake progress runs at its faster rates from the
    // start.
    _pause = false;
    if (loadingType == ELoadingType::Fake) {
        auto progress = FakeProgress();
        co_await progress;
    }
    if (!_finishLoad) {
        auto finishing = Finishing();
        co_await finishing;
    }
}

void Loader::Load(const std::string& scene, const std::string& subScene, OnLoaded onSceneLoaded, WorkerTask taskA,
                  const std::string& key) {
    LoaderUtility::RegisterOnLoaded(std::move(onSceneLoaded), key);
    const std::string restaurantScene = RestaurantScene(subScene);
    if (IsBundleRestaurant(subScene)) Engine::Log("Load scene: " + restaurantScene);
    // Checked before the screen or either load is touched, so this way out has nothing to undo.
    // The handler is already registered by now and will also hear the menu scene.
    if (!Engine::SceneManager::SceneExists(restaurantScene)) {
        // A level without a kitchen cannot be played: nothing of it is loaded.
        Engine::LogError("Loader: the restaurant \"" + subScene + "\" has no scene to load; back to the map");
        ReturnToMap();
        return;
    }
    PrepareScreen();
    // The main scene is requested first: it replaces what is loaded, and the restaurant is then
    // added on top of it.
    _operation = LoaderUtility::LoadAsync(scene, Engine::LoadSceneMode::Single);
    _operation->allowSceneActivation = false;
    _isOperationStarted = true;
    StartSubScene(restaurantScene);
    _finishLoad = false;
    _pause = true;
    ResetPopups();
    Engine::Run(LevelLoad(scene, std::move(taskA)), this);
}

// Turns any failure into false instead of letting it escape, so LevelLoad can tidy up in one
// place. An empty task counts as success.
Engine::Task<bool> Loader::RunWorker(WorkerTask taskA) {
    bool ok = true;
    if (taskA) {
        try {
            auto work = Engine::RunOnWorker([taskA = std::move(taskA)] { return taskA(); });
            // The worker's result is called inside the try as well, so a throw from the
            // main-thread step fails the level just as one from the worker does.
            std::function<void()> onMain = co_await work;
            if (onMain) onMain();
        } catch (const std::exception& e) {
            Engine::LogError(std::string("Loader: the level's data task failed: ") + e.what());
            ok = false;
        } catch (...) {
            Engine::LogError("Loader: the level's data task failed");
            ok = false;
        }
    }
    // Released on failure too: while it is set, FakeProgress stops near 0.95 and the WhenAll in
    // LevelLoad would never complete.
    _pause = false;
    co_return ok;
}

Engine::Task<> Loader::LevelLoad(std::string scene, WorkerTask taskA) {
    bool ok = true;
    if (loadingType == ELoadingType::Fake) {
        // Progress and worker run side by side and both must end, so in Fake mode a failed task is
        // acted on only once the bar is full.
        auto both = Engine::WhenAll(FakeProgress(), RunWorker(std::move(taskA)));
        auto [progressDone, workOk] = co_await both;
        (void)progressDone;
        ok = workOk;
    } else {
        auto work = RunWorker(std::move(taskA));
        ok = co_await work;
    }
    if (!ok) {
        // A level whose data could not be prepared cannot be played: its loads never activate, and the
        // player goes back to the map behind the same screen.
        if (_operation) Engine::SceneManager::CancelLoad(_operation);
        if (_subScene) Engine::SceneManager::CancelLoad(_subScene);
        ReturnToMap();
        co_return;
    }
    if (!_finishLoad) {
        auto finishing = Finishing();
        co_await finishing;
    }
}

float Loader::FakeStep() const {
    const float s = _deltaTime / fakeLoadingTime;
    if (!_pause) return _lerpValue >= 0.9f ? s / 12 : s;
    if (_lerpValue < 0.42f) return s / 5;
    if (_lerpValue < 0.8f) return s / 12;
    if (_lerpValue < 0.95f) return s / 20;
    return 0;  // held at 0.95 until the level's data are ready
}

Engine::Task<> Loader::FakeProgress() {
    _lerpValue = 0;
    // A held bar adds zero and keeps looping, so it moves on in the frame after _pause is cleared.
    while (_lerpValue < 1) {
        _lerpValue += FakeStep();
        auto frame = Engine::NextFrame();
        co_await frame;
    }
}

Engine::Task<> Loader::WaitFrames(float seconds) {
    // Counts sampled steps, not the clock: 0.2 s at a step of 0.05 is about four frames, however
    // long those frames really take. Zero seconds returns without waiting.
    for (float counted = 0; counted < seconds; counted += _deltaTime) {
        auto frame = Engine::NextFrame();
        co_await frame;
    }
}

Engine::Task<> Loader::Finishing() {
    // Set before the first wait, which also stops Update from changing the percentage text from
    // here on.
    _finishLoad = true;
    if (FindService<Panterra::Controller::MenuController>()) {
        // The controller is looked up again at each check, because a scene change during the wait
        // can replace or remove it; a missing one ends the wait.
        auto loaded = Engine::WaitUntil([] {
            auto* menu = FindService<Panterra::Controller::MenuController>();
            return !menu || menu->isLoaded;
        });
        co_await loaded;
    } else {
        // Nothing would ever report the country's data ready; the screen must not stay up for ever.
        Engine::LogWarning("Loader: no MenuController registered; not waiting for the country's data");
    }
    // For a level this is the release of the held main scene; a single load was already released
    // in SingleLoad.
    if (_operation) _operation->allowSceneActivation = true;
    if (_subScene) _subScene->allowSceneActivation = true;
    // An AnyKey load is not dismissed here: its button is armed below, after the short wait.
    if (completeType == ECompleteType::None || completeType == ECompleteType::Instant) StartDismissal();
    if (isBarSlider && loadBarSlider && symbolAtSlider) symbolAtSlider->gameObject().SetActive(false);
    auto wait = WaitFrames(0.2f);
    co_await wait;
    IsLoad = false;
    if (completeType == ECompleteType::AnyKey && buttonSkip) {
        buttonSkip->onClick.AddListener([this] { StartDismissal(); });
        buttonSkip->interactable = true;
    }
}

void Loader::StartDismissal() {
    // A second press during the dismissal restarts its frame count instead of running two at once.
    _disposableNextScene.Cancel();
    _disposableNextScene = Engine::Run(Dismissal(), this);
}

Engine::Task<> Loader::Dismissal() {
    if (completeType == ECompleteType::AnyKey && skipKeyText) skipKeyText->SetActive(false);
    auto first = Engine::NextFrame();
    co_await first;
    if (fadeImageCanvas) fadeImageCanvas->alpha = 0;
    // With the frame above, the screen stays up for 31 frames, which lets the scenes released by
    // Finishing come up behind it.
    for (int i = 0; i < 30; ++i) {
        auto frame = Engine::NextFrame();
        co_await frame;
    }
    // The listener is added anew by each AnyKey load, so it is removed here or presses would pile
    // up. This clears listeners added elsewhere too.
    if (completeType == ECompleteType::AnyKey && buttonSkip) {
        buttonSkip->interactable = false;
        buttonSkip->onClick.RemoveAllListeners();
    }
    if (rootUi) rootUi->SetActive(false);
    if (fadeImageCanvas) fadeImageCanvas->gameObject().SetActive(false);
    // Ends the tip chain, which would otherwise go on behind the hidden screen, and puts the dots
    // back to their starting state for the next load.
    _disposableTips.Cancel();
    _disposableWaitTips.Cancel();
    _indexTemplateDotLoading = 0;
    _timeFakeDotChange = 0.3f;
    _tempStorageDot.clear();
}

void Loader::Update() {
    if (!_isOperationStarted || !_operation) return;
    if (loadingType == ELoadingType::Async) {
        const float target = _operation->progress + 0.1f;
        // Closes a share of the gap each frame. From 0.2 with a target of 0.6, a step of 0.02 and
        // rate 3 give a share of 0.06, so the bar moves to 0.224. The clamp keeps a long step from
        // overshooting the target.
        _lerpValue += (target - _lerpValue) * std::clamp(_deltaTime * sceneSmoothLoad, 0.0f, 1.0f);
    }
    if (isBarSlider && loadBarSlider) loadBarSlider->fillAmount = _lerpValue;
    if (isSymbolAtSlider && symbolAtSlider) {
        float w = 0;
        if (loadBarSlider)
            if (auto* rect = loadBarSlider->GetComponent<Engine::RectTransform>()) w = rect->rect().width;
        // Measured from the bar's centre: on a bar 400 wide the marker runs from -200 to 200 and
        // stands at -100 for a progress of 0.25.
        symbolAtSlider->transform().localPosition = {_lerpValue * w - w / 2, 0, 0};
    }
    if (isProcessTextDisplay && processText && !_finishLoad) {
        if (_timeFakeDotChange > 0) {
            // Scaled by fakeLoadingTime, so with the default of 3 the dots change about every 0.9
            // s.
            _timeFakeDotChange -= _deltaTime / fakeLoadingTime;
        } else {
            _timeFakeDotChange = 0.3f;
            ++_indexTemplateDotLoading;
            // Wraps before the list is read: with three templates the index goes 1, 2, 3, 1, which
            // keeps index minus one in range.
            if (_indexTemplateDotLoading > static_cast<int>(_templateDotLoading.size())) _indexTemplateDotLoading = 1;
            _tempStorageDot = _templateDotLoading[static_cast<std::size_t>(_indexTemplateDotLoading - 1)];
        }
        ShowPercentage();
    }
}

Engine::Task<> Loader::TipStep() {
    if (!isTips || !tipText || _tips.empty()) co_return;
    // Set means the text is faded out now, so this step shows a new tip; clear means a tip is
    // showing and this step fades it away. TipWait flips the flag between the two.
    if (_isTipFadeOut) {
        const auto pick = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(_tips.size())));
        ShowKey(*tipText, _tips[pick]);
        // The text is tested again after each frame, as it can be destroyed while this waits. At
        // the default speed of 2 a full fade takes about 0.5 s.
        while (tipText && tipText->color.a < 1) {
            tipText->color.a += _deltaTime * fadeTipsSpeed;
            auto frame = Engine::NextFrame();
            co_await frame;
        }
        _disposableWaitTips.Cancel();
        _disposableWaitTips = Engine::Run(TipWait(timePerTip), this);
    } else {
        while (tipText && tipText->color.a > 0) {
            tipText->color.a -= _deltaTime * fadeTipsSpeed;
            auto frame = Engine::NextFrame();
            co_await frame;
        }
        if (tipText) {
            if (auto* localised = tipText->GetComponent<LanguageTextManager>()) localised->SetTextWithoutLanguageId("");
            else tipText->SetText("");
        }
        _disposableWaitTips.Cancel();
        _disposableWaitTips = Engine::Run(TipWait(0.75f), this);
    }
}

Engine::Task<> Loader::TipWait(float seconds) {
    // Flipped before the wait, so the TipStep started afterwards takes the other branch. With the
    // defaults one round is 0.5 s in, 1.5 s shown, 0.5 s out and 0.75 s blank.
    _isTipFadeOut = !_isTipFadeOut;
    auto wait = WaitFrames(seconds);
    co_await wait;
    _disposableTips.Cancel();
    _disposableTips = Engine::Run(TipStep(), this);
}

ENGINE_COMPONENT(Loader)
