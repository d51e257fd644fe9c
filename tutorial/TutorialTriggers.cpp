// The director's in-level triggers: the kitchen and the level report a burn, a throw, an angry customer, a
// lost level or a second chance, and each either shows its tutorial or runs the caller's continuation.
#include <exception>
#include <memory>

#include "data/gamedata/EBooster.h"
#include "data/gamedata/ERestaurant.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/AddressablesJson.h"
#include "engine/base/Log.h"
#include "foundation/assets/AddressableManager.h"
#include "foundation/core/ServiceLocator.h"
#include "level/BoosterController.h"
#include "level/GameplayDataHandle.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialData.h"

namespace VeloraModule::Tutorial {

namespace {
using Panterra::GameData::EBooster;
using Panterra::GameData::ERestaurant;
using Panterra::GameData::GameplayDataHandle;
using Root::Scripts::TutorialData;

constexpr float kBurnDelay = 0.5f;
constexpr float kSecondChanceDelay = 0.3f;
constexpr float kAngryFocusRaise = 1.9f;  // the focus sits above the customer's head, not on its feet

// Where the throw-away bubble stands, clear of each truck's tray that burns first.
Engine::Vector3 ThrowTrashBubble() {
    auto* data = FindService<GameplayDataHandle>();
    if (!data) return {};
    if (data->restaurant == ERestaurant::DonutTruck) return {207, -134, 0};
    if (data->restaurant == ERestaurant::BurgerTruck) return {-219, -166, 0};
    return {};
}

// A step a trigger prepares itself before showing; null (logged) when it does not load.
Engine::Task<std::shared_ptr<const TutorialData>> LoadStep(std::string key) {
    try {
        auto load = AddressableManager::LoadAsset<TutorialData>(key);
        co_return co_await load;
    } catch (const std::exception& e) {
        Engine::LogError("TutorialController: the tutorial step '" + key + "' did not load: " + e.what());
    }
    co_return nullptr;
}
}  // namespace

void TutorialController::CheckShowTutorialLose(int level, const std::string& tutorial, std::function<void()> callback) {
    struct Row {
        const char* id;
        const char* tutorialSwitch;
        const char* key;
        bool holds;
    };
    const Row rows[] = {
        {"lose/first", "TUTORIAL_LOSE_FIRST", "tutorial/lose/first", level >= 6},
        {"lose/coin", "TUTORIAL_LOSE_COIN", "tutorial/lose/coin", tutorial == "Coin"},
        {"lose/like", "TUTORIAL_LOSE_LIKE", "tutorial/lose/like", tutorial == "Like"},
        {"lose/dish", "TUTORIAL_LOSE_DISH", "tutorial/lose/dish", tutorial == "Dish"},
    };
    for (const Row& row : rows) {
        if (!row.holds || UserDatabaseController::IsTutorialStepFinish(row.id) || !TutorialState(row.tutorialSwitch))
            continue;
        if (!HasStepAsset(row.key)) continue;
        UserDatabaseController::AddTutorialStep(row.id);
        currentTutorialName = row.id;
        ShowTutorial(row.key, nullptr);
        _callback = std::move(callback);
        return;
    }
    if (callback) callback();
}

void TutorialController::CheckShowTutorialBurn(Engine::Vector3 burnTransform, std::function<void()> action) {
    Engine::Run(BurnRoutine(burnTransform, std::move(action)), this);
}

Engine::Task<> TutorialController::BurnRoutine(Engine::Vector3 burnTransform, std::function<void()> action) {
    const std::string id = "feature/throw_trash";
    const std::string key = "tutorial/feature/throw_trash";
    if (!TutorialState("TUTORIAL_THROW_TRASH") || UserDatabaseController::IsTutorialStepFinish(id)) co_return;
    if (!HasStepAsset(key)) co_return;
    auto delay = Engine::WaitForSeconds(kBurnDelay);
    co_await delay;
    UserDatabaseController::AddTutorialStep(id);
    currentTutorialName = id;
    auto load = LoadStep(key);
    std::shared_ptr<const TutorialData> loaded = co_await load;
    if (!loaded) {
        if (currentTutorialName == id) currentTutorialName.clear();
        co_return;
    }
    // The cache hands assets out read-only; a step asset is made to be rewritten by its preparation.
    auto& data = const_cast<TutorialData&>(*loaded);
    _loadedStep = loaded;
    Engine::Ref<TutorialController> self(this);
    auto completion = [self, id, action = std::move(action)] {
        // Only a tap the frame counted: a listener fired any other way leaves the step up.
        if (!self || self->GetClickCount() <= 0) return;
        if (action) action();
        self->ResumeGamePlay();
        self->resumeSpawnCustomer();
        self->SkipTutorial(id);
    };
    data.InitThrowTrash(burnTransform, ThrowTrashBubble(), std::move(completion));
    ShowTutorial(data, "", "");
}

void TutorialController::CheckShowTutorialLoseBurn(Engine::Vector3 burnTransform, std::function<void()> callback) {
    Engine::Run(LoseStepRoutine("TUTORIAL_LOSE_BURN", "tutorial/lose/burn", "tutorial_lose_burn", loseBurn, "lose/burn",
                                burnTransform, std::move(callback)),
                this);
}

void TutorialController::CheckShowTutorialLoseTrash(Engine::Vector3 burnTransform, std::function<void()> callback) {
    Engine::Run(LoseStepRoutine("TUTORIAL_LOSE_TRASH", "tutorial/lose/trash", "tutorial_lose_trash", loseTrash,
                                "lose/trash", burnTransform, std::move(callback)),
                this);
}

void TutorialController::CheckShowTutorialLoseAngry(Engine::Vector3 customerPosition, std::function<void()> callback) {
    customerPosition.y += kAngryFocusRaise;
    Engine::Run(LoseStepRoutine("TUTORIAL_LOSE_ANGRY", "tutorial/lose/angry", "tutorial_lose_angry", loseLeave,
                                "lose/angry", customerPosition, std::move(callback)),
                this);
}

Engine::Task<> TutorialController::LoseStepRoutine(std::string tutorialSwitch, std::string key, std::string caption,
                                                   std::string sprite, std::string name, Engine::Vector3 position,
                                                   std::function<void()> callback) {
    if (!TutorialState(tutorialSwitch) || !HasStepAsset(key)) {
        if (callback) callback();
        co_return;
    }
    auto load = LoadStep(key);
    std::shared_ptr<const TutorialData> loaded = co_await load;
    if (!loaded) {
        // The level still ends: the loss must not wait on a step that cannot show.
        if (callback) callback();
        co_return;
    }
    auto& data = const_cast<TutorialData&>(*loaded);
    _loadedStep = loaded;
    data.InitLoseData(position);
    ShowTutorial(data, caption, sprite);
    currentTutorialName = name;
    _callback = std::move(callback);
}

void TutorialController::CheckCallTutorialSecondChance(std::function<void()> callback) {
    if (callback) callback();
    Engine::Run(SecondChanceRoutine(), this);
}

Engine::Task<> TutorialController::SecondChanceRoutine() {
    const std::string id = "booster/secondchance";
    const std::string key = "tutorial/booster/secondchance";
    auto delay = Engine::WaitForSeconds(kSecondChanceDelay);
    co_await delay;
    if (!TutorialState("TUTORIAL_SECOND_CHANCE") || UserDatabaseController::IsTutorialStepFinish(id)) co_return;
    if (UserDatabaseController::UserAssetBoosterValue("SecondChance") <= 0) co_return;
    auto* boosters = FindService<BoosterController>();
    if (!boosters || !boosters->IsBoosterUnlocked(EBooster::SecondChance)) co_return;
    if (!HasStepAsset(key)) co_return;
    // Stored as done when it ends, never as started.
    currentTutorialName = id;
    ShowTutorial(key, nullptr);
}

}  // namespace VeloraModule::Tutorial
