/*
 * Runs one tutorial step at a time on a shared overlay and holds or releases the level around it.
 * Shows and ends take a new number from `_showing`; work that waits on a load, a delay or a
 * listener compares its own number with it to learn that it was overtaken. ShowRoutine loads a
 * step, lets its start event fill in the fields, then Display wires the step's events to the
 * overlay. The skip paths meet in SkipTutorial, which clears, records, detaches hooks and then
 * runs the pending `_callback`. `currentTutorialName` must be set by whoever starts a tutorial,
 * since the skip paths read it to pick the resume rules and the id to store.
 */
#include "tutorial/TutorialController.h"

#include <algorithm>
#include <exception>

#include "data/remote/FirebaseEvents.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/AddressablesJson.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/SceneManager.h"
#include "engine/render/PlayLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/assets/AddressableManager.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/utility/UtilExtend.h"
#include "level/ComboControl.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/PopupPauseInGame.h"
#include "map/RealMenuController.h"
#include "platform/backend/RemoteConfig.h"
#include "retention/LivesManager.h"
#include "shop/BoosterView.h"
#include "shop/PopupShop.h"
#include "shop/ShopBoosterController.h"
#include "tutorial/ClickCountDetector.h"
#include "tutorial/IconMessage.h"
#include "tutorial/TutorialData.h"
#include "tutorial/TutorialFocus.h"
#include "tutorial/TutorialHand.h"

namespace VeloraModule::Tutorial {

namespace {
using Panterra::Controller::GameplayController;
using Root::Scripts::MessageLocation;
using Root::Scripts::TutorialData;

constexpr float kDisplayDelay = 0.02f;  // lets a step script that waits a frame write its fields first

// Matches whole ids only: another id that merely begins with "lose/" gets the ordinary resume
// rules.
bool IsLoseTutorial(const std::string& id) {
    static const char* const kIds[] = {"lose/first", "lose/dish", "lose/like", "lose/coin",
                                       "lose/angry", "lose/burn", "lose/trash"};
    for (const char* k : kIds)
        if (id == k) return true;
    return false;
}

bool InGameplay() { return Engine::SceneManager::GetActiveScene().name() == "gameplay"; }

// An overlay part that is not assigned is passed over, so callers need no null test of their own.
void Show(Engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
template <class T>
void Show(const Engine::Ref<T>& c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

// The counter sits on the same object as the frame; the result is null when either one is missing.
ClickCountDetector* Counter(const Engine::Ref<TutorialFocus>& focus) {
    return focus ? focus->GetComponent<ClickCountDetector>() : nullptr;
}
}  // namespace

void TutorialController::Awake() {
    ServiceLocator::Instance().Register<TutorialController>(this);
    // The listener reads `_skipActions` at the tap, so a new step only replaces that list and the
    // button is not bound again.
    if (skipBtn) skipBtn->onClick.AddListener([this] { OnSkipTap(); });
}

void TutorialController::Start() {
    // The listener holds a bare `this`, so the id is kept for OnDestroy to detach it before the
    // object goes.
    _sceneLoadedId = Engine::SceneManager::sceneLoaded.Subscribe(
        [this](Engine::Scene& scene, Engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void TutorialController::OnDestroy() {
    if (_sceneLoadedId) Engine::SceneManager::sceneLoaded.Unsubscribe(_sceneLoadedId);
    ServiceLocator::Instance().Remove<TutorialController>(this);
}

void TutorialController::OnSceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode mode) {
    if (canvasTransform) {
        auto* canvas = canvasTransform->GetComponent<Engine::Canvas>();
        // The overlay outlives the scenes, so a canvas found without a world camera is given one
        // here, after additive loads too. One that still has a camera keeps it.
        if (canvas && !canvas->worldCamera) VeloraModule::Utility::UtilExtend::UpdateCamera(canvas, nullptr, {});
    }
    // An additive load does not replace the scene being played, so it starts no trigger.
    if (mode == Engine::LoadSceneMode::Single) CheckTutorial(scene.name());
}

void TutorialController::ShowTutorial(const std::string& key, std::function<void()> onSkipAction) {
    // The number is taken before the routine starts. If one show gets 5 and the next gets 6 while
    // the first is still loading, the first resumes, finds 5 against 6 and leaves without drawing.
    const std::uint64_t generation = ++_showing;
    Engine::Run(ShowRoutine(key, std::move(onSkipAction), generation), this);
}

// The key and the action are taken by value because the routine goes on after the caller's own
// arguments are gone.
Engine::Task<> TutorialController::ShowRoutine(std::string key, std::function<void()> onSkipAction,
                                               std::uint64_t generation) {
    // Must come before the canvas is enabled, because ClearAll disables it.
    ClearAll();
    // Raised before the load, so a tutorial counts as playing while its step is still on the way.
    isTutorialPlaying = true;
    if (canvasTransform)
        if (auto* canvas = canvasTransform->GetComponent<Engine::Canvas>()) canvas->SetEnabled(true);

    std::shared_ptr<const TutorialData> loaded;
    std::string failure;
    // A throwing load is caught here so that it ends in the same cleanup as a load that returns
    // null; in the latter case `failure` stays empty.
    try {
        auto load = AddressableManager::LoadAsset<TutorialData>(key);
        loaded = co_await load;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // Tested before the failure branch: a stale load that failed would otherwise clear the newer
    // step's overlay and take its continuation.
    if (generation != _showing) co_return;  // a later show owns the overlay
    if (!loaded) {
        Engine::LogError("TutorialController: the tutorial step '" + key + "' did not load: " + failure);
        ClearAll();
        isTutorialPlaying = false;
        // A loss waiting on this step goes on, or the player would be left on a finished level.
        auto callback = std::move(_callback);
        // Emptied before the call, so a continuation that sets a new `_callback` or starts another
        // show does not have it wiped afterwards.
        _callback = nullptr;
        if (callback) callback();
        co_return;
    }
    // The cache hands out its assets read-only, but a step asset is made to be rewritten by its own script
    // (it was created mutable by the asset reader).
    auto& data = const_cast<TutorialData&>(*loaded);
    // Runs before Display because Display reads the positions, sizes and text that the step's
    // script may write here.
    data.startEvent.Invoke(data);
    co_await Engine::WaitForSeconds(kDisplayDelay);
    // The delay is a second chance for a show or an end to overtake this one, so the number is
    // compared again.
    if (generation != _showing) co_return;
    // The action holds `loaded` as well as the reference, which keeps `data` valid for as long as
    // the skip list exists. The asset's event comes first, the caller's action second.
    std::vector<std::function<void()>> skip{[loaded, &data] { data.skipEvent.Invoke(data); }};
    if (onSkipAction) skip.push_back(std::move(onSkipAction));
    Engine::PlayLog::Write("tutorial-step", {{"key", key}});
    Display(data, loaded, "", "", std::move(skip));
}

void TutorialController::ShowTutorial(TutorialData& data, const std::string& key, const std::string& sprite) {
    // Makes a ShowRoutine that is still loading or waiting stale, so it cannot draw over this
    // step.
    ++_showing;
    isTutorialPlaying = true;
    if (canvasTransform)
        if (auto* canvas = canvasTransform->GetComponent<Engine::Canvas>()) canvas->SetEnabled(true);
    data.startEvent.Invoke(data);
    // No owner is passed along with `data`: the caller must keep it alive while the overlay can
    // still raise its events.
    Display(data, nullptr, key, sprite, {[&data] { data.skipEvent.Invoke(data); }});
}

// Only turns parts on. A part the step does not use keeps its earlier state, so hiding the
// previous step is left to ClearAll.
void TutorialController::Display(TutorialData& data, std::shared_ptr<const void> keep, const std::string& key,
                                 const std::string& sprite, std::vector<std::function<void()>> skipActions) {
    if (data.isShowShadowBackground) Show(shadowBackground.Get(), true);
    _skipActions = std::move(skipActions);
    if (data.isShowHighLight && mainFocus) {
        Show(mainFocus, true);
        if (auto* image = mainFocus->GetComponent<Engine::Image>()) {
            // Without the drawn circle the alpha is 0: the picture is invisible, but the frame
            // stays active and still gets its click action below.
            Engine::Color c{1, 1, 1, data.isShowDrawCircle ? 1.0f : 0.0f};
            image->color = c;
        }
        mainFocus->Initialized(
            data.highLightSize, data.highLightPosition, [&data, keep] { data.highLightClickEvent.Invoke(data); },
            data.isHideAllComponent, key, sprite);
    }
    if (data.isShowSecondHighLight && secondFocus) {
        Show(secondFocus, true);
        // The second frame gets no click action; the highlight event belongs to the main frame.
        secondFocus->Initialized(data.highLightSecondSize, data.highLightSecondPosition, nullptr, false, "", "");
    }
    if (data.isShowHand && hand) {
        Show(hand, true);
        // The hand points at the main highlight's position, even when the step does not show that
        // highlight.
        hand->Initialized2(data.highLightPosition, data.handRotation);
    }
    if (data.isShowMessage) {
        // Any location other than Right uses the left bubble.
        const Engine::Ref<IconMessage>& bubble =
            data.messageLocation == MessageLocation::Right ? tutorialMessageRight : tutorialMessageLeft;
        if (bubble) {
            Show(bubble, true);
            bubble->Initialized(data.messagePosition, data.message,
                                [&data, keep] { data.messageClickEvent.Invoke(data); });
        }
    }
}

void TutorialController::OnSkipTap() {
    // The state is set before the listeners run, so they already find the level playing.
    if (IsLoseTutorial(currentTutorialName) && InGameplay())
        if (auto* level = FindCache<GameplayController>())
            level->GameState = Panterra::Controller::EGameplayState::Playing;
    const std::uint64_t showing = _showing;
    // A copy: a listener may show the next step, which replaces the list.
    const auto actions = _skipActions;
    for (const auto& action : actions) {
        if (action) action();
        // A listener that shows or ends a tutorial changes the number, say from 7 to 8. The
        // remaining actions and FinishSkip belong to step 7 and are dropped, or they would end the
        // step just shown.
        if (showing != _showing) return;
    }
    FinishSkip();
}

// Ends the tutorial without raising the step's skip listeners. The state is set here as well,
// because FinishSkip does not resume the level for a loss tutorial.
void TutorialController::SkipUI() {
    if (IsLoseTutorial(currentTutorialName) && InGameplay())
        if (auto* level = FindCache<GameplayController>())
            level->GameState = Panterra::Controller::EGameplayState::Playing;
    FinishSkip();
}

void TutorialController::FinishSkip() {
    if (InGameplay()) {
        auto* level = FindCache<GameplayController>();
        const bool pauseOpen = level && level->PauseInGame && level->PauseInGame->gameObject().activeInHierarchy();
        // In these cases the level and the spawner are left as they are: an open pause popup still
        // wants the level paused, and a loss or second-chance tutorial lies over a flow that goes
        // on by itself.
        const bool holds =
            pauseOpen || currentTutorialName == "booster/secondchance" || IsLoseTutorial(currentTutorialName);
        if (!holds) {
            if (level) {
                ResumeGamePlay();
                if (level->comboControl) level->comboControl->ResumeCombo();
            } else {
                Engine::LogError("TutorialController: no level to resume after a skip");
            }
            auto* spawner = FindCache<CustomerController>();
            // Only a spawner that was stopped is restarted; one already running is not asked for
            // extra customers.
            if (spawner && spawner->SpawnState == ECustomerControllerSpawnState::CannotSpawn) ResumeCustomerSpawn();
        }
    }
    if (currentTutorialName == "feature/buy_booster") RestoreFirstBoosterPrice();
    // A copy is needed: SkipTutorial takes a reference and empties `currentTutorialName` halfway,
    // so passing the member would leave an empty id for the hook search and the log.
    const std::string id = currentTutorialName;
    SkipTutorial(id);
    currentTutorialName.clear();
}

// Walks from the menu to the shop, its booster tab, the item container and the first child,
// testing each link, so a missing one ends in the log line instead of a null access.
void TutorialController::RestoreFirstBoosterPrice() {
    auto* menu = FindService<RealMenuController>();
    PopupShop* shop = menu ? menu->Shop.Get() : nullptr;
    auto* tab = shop ? shop->GetComponentInChildren<Panterra::Shop::ShopBoosterController>(true) : nullptr;
    Engine::GameObject* items = tab ? tab->container.Get() : nullptr;
    Engine::Transform* first = items && items->transform().childCount() > 0 ? items->transform().GetChild(0) : nullptr;
    auto* view = first ? first->gameObject().GetComponent<Panterra::Shop::BoosterView>() : nullptr;
    if (!view) {
        Engine::Log("TutorialController: no shop booster item to put back to its price");
        return;
    }
    view->SetTextNornal();
}

void TutorialController::SkipTutorial(const std::string& id) {
    // A step still loading or in its display delay becomes stale and will not appear after the
    // end.
    ++_showing;
    ClearAll();
    if (!id.empty()) {
        // A failed store is only logged: the overlay still goes away and the continuation still
        // runs.
        try {
            UserDatabaseController::SetTutorialStepFinish(id);
        } catch (const std::exception& e) {
            Engine::LogError("TutorialController: the tutorial '" + id + "' was not recorded as done: " + e.what());
        }
    }
    // Ending one id while another is current leaves the current name in place.
    if (currentTutorialName == id) currentTutorialName.clear();
    // The serials are collected first because RemoveHook erases from `_hooks`, which would upset a
    // loop running over it.
    std::vector<std::uint64_t> ended;
    for (const Hook& h : _hooks)
        if (h.tutorialId == id) ended.push_back(h.serial);
    for (std::uint64_t serial : ended) RemoveHook(serial);
    // Taken out now but run after the flag is cleared, so the continuation finds the tutorial over
    // and may start another or leave a new `_callback`.
    auto callback = std::move(_callback);
    _callback = nullptr;
    isTutorialPlaying = false;
    Engine::PlayLog::Write("tutorial-end", {{"id", id}});
    if (callback) callback();
    if (id == "new_restaurant/donut") Panterra::GameData::FirebaseEvents::LogOfferView("tutorial_end");
}

// Touches the overlay only. The playing flag, the current name, the continuation and the show
// number are left to the callers.
void TutorialController::ClearAll() {
    if (canvasTransform)
        if (auto* canvas = canvasTransform->GetComponent<Engine::Canvas>()) canvas->SetEnabled(false);
    Show(shadowBackground.Get(), false);
    Show(mainFocus, false);
    Show(secondFocus, false);
    Show(hand, false);
    Show(tutorialMessageLeft, false);
    Show(tutorialMessageRight, false);
    if (auto* counter = Counter(mainFocus)) counter->ResetAll();
    // Also lets go of the loaded asset that these actions hold.
    _skipActions.clear();
}

bool TutorialController::TutorialState(const std::string& key) const {
    // The fetched value, else the start-up default, else false.
    return Platform::Backend::RemoteConfig::DefaultInstance().GetBool(key);
}

void TutorialController::PauseGamePlay() {
    if (auto* level = FindCache<GameplayController>()) level->PauseJustPause(false);
    else Engine::LogError("TutorialController: no level to pause");
}

void TutorialController::ResumeGamePlay() {
    if (auto* level = FindCache<GameplayController>()) level->Continue();
    else Engine::LogError("TutorialController: no level to resume");
}

// The wait has no time limit, so this may be started before the level has registered its spawner.
// A caller that needs arrivals stopped must await it.
Engine::Task<> TutorialController::PauseCustomerSpawn() {
    auto registered = Engine::WaitUntil([] { return ServiceLocator::Instance().ContainsCache<CustomerController>(); });
    co_await registered;
    auto* spawner = FindCache<CustomerController>();
    if (!spawner) co_return;
    spawner->SpawnState = ECustomerControllerSpawnState::CannotSpawn;
    spawner->CancelSpawnCustomer();
}

void TutorialController::ResumeCustomerSpawn() {
    auto* spawner = FindCache<CustomerController>();
    if (!spawner) {
        Engine::LogError("TutorialController: no customer spawner to resume");
        return;
    }
    // Set before the asks below, so the spawner is no longer barred when they arrive.
    spawner->SpawnState = ECustomerControllerSpawnState::CanSpawn;
    auto* data = FindService<Panterra::GameData::GameplayDataHandle>();
    auto* level = FindCache<GameplayController>();
    // Without the level or its data the free places cannot be counted; the spawner stays released
    // but is asked for nobody.
    if (!data || !level) return;
    // Both counts are read again before every ask, as each ask may change them.
    for (int i = 0; i < data->CustomerMax - level->CurrentCustomer; ++i) spawner->SpawnCustomer();
}

void TutorialController::resumeSpawnCustomer() { ResumeCustomerSpawn(); }

void TutorialController::SetTotalWaitTimeToDefault(bool isWaitTimeLeftHalf) {
    auto* spawner = FindCache<CustomerController>();
    auto* data = FindService<Panterra::GameData::GameplayDataHandle>();
    if (!spawner || !data || !spawner->customerContainer) {
        Engine::LogError("TutorialController: no level customers to release");
        return;
    }
    const float pool = data->LevelMission.orderTimePool;
    Engine::Transform& container = spawner->customerContainer->transform();
    for (std::size_t i = 0; i < container.childCount(); ++i) {
        Engine::Transform* child = container.GetChild(i);
        auto* customer = child->gameObject().GetComponent<Customer>();
        // Children that are inactive or carry no Customer are passed over.
        if (!customer || !child->gameObject().activeInHierarchy()) continue;
        customer->IsCanLeave = true;
        customer->totalWaitTime = pool;
        // With a pool of 30 the customer gets a total of 30 and 15 left. When the flag is false,
        // the time left is not touched and keeps its present value.
        if (isWaitTimeLeftHalf) customer->_waitTimeLeft = pool * 0.5f;
    }
}

void TutorialController::callbackAction() {
    if (UserDatabaseController::UserAssetCurrentCountry() == "NewYork" && lastSceneName != "gameplay") {
        // The null continuation is allowed: the base version tests it before calling.
        CheckShowTutorialAfterWin(UserDatabaseController::UserAssetMaxMapLevel(), nullptr, false);
        return;
    }
    auto* lives = FindService<Quillmoor::Common::LivesManager>();
    // With 5 lives nothing is shown; with 4 the tutorial may be due.
    if (!lives || lives->lives > 4) return;
    if (UserDatabaseController::IsTutorialStepFinish("feature/live") || !TutorialState("TUTORIAL_LIFE")) return;
    // The name is set before the show so that a skip knows which id to store as done.
    currentTutorialName = "feature/live";
    UserDatabaseController::AddTutorialStep("feature/live");
    ShowTutorial("tutorial/feature/live_step1", nullptr);
}

// `event` must belong to `owner`: only its address is kept, and the owner's life is what later
// tells whether it can still be used.
void TutorialController::AddTutorialHook(Engine::Component& owner, Engine::Event<>& event,
                                         const std::string& tutorialId, std::function<void()> handler) {
    const std::uint64_t serial = ++_hookSerial;
    Engine::Ref<TutorialController> self(this);
    const Engine::Event<>::Id id = event.Subscribe([self, serial, tutorialId, handler = std::move(handler)] {
        // The event may fire after the director is gone, so the handler goes through a Ref instead
        // of a bare `this`.
        if (!self) return;
        TutorialController* director = self.Get();
        // Both tests are needed: the name alone may be set with no overlay up, and the flag alone
        // may belong to another tutorial.
        if (!director->isTutorialPlaying || director->currentTutorialName != tutorialId) {
            director->RemoveHook(serial);
            return;
        }
        if (handler) handler();
    });
    _hooks.push_back(Hook{serial, Engine::Ref<Engine::Component>(&owner), &event, id, tutorialId, _showing});
}

void TutorialController::RemoveHook(std::uint64_t serial) {
    auto it = std::find_if(_hooks.begin(), _hooks.end(), [serial](const Hook& h) { return h.serial == serial; });
    // An unknown serial is ignored, so removing a hook twice does no harm.
    if (it == _hooks.end()) return;
    // Copied before the erase, since the owner, event and id are still needed to unsubscribe.
    const Hook hook = *it;
    _hooks.erase(it);
    // With the owner gone its event is gone too, so the stored pointer must not be followed.
    if (hook.owner) hook.event->Unsubscribe(hook.id);
}

// The base version ignores the level and the bonus flag and goes straight on; a null callback is
// accepted.
void TutorialController::CheckShowTutorialAfterWin(int, std::function<void()> callback, bool) {
    if (callback) callback();
}

// Reads 0 when the main frame or its counter is missing, the same as when nothing has been tapped.
int TutorialController::GetClickCount() const {
    auto* counter = Counter(mainFocus);
    return counter ? counter->clickCount : 0;
}

int TutorialController::GetTotalClick() const {
    auto* counter = Counter(mainFocus);
    return counter ? counter->totalCLick : 0;
}

void TutorialController::CheckShowTutorialAfterActiveStartLevelPopUp(int) {}

void TutorialController::CheckCallTutorialUpgrade(std::function<void()> callback) {
    if (callback) callback();
}

ENGINE_COMPONENT(TutorialController)

}  // namespace VeloraModule::Tutorial
