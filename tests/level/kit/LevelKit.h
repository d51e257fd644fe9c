#pragma once
// The level test kit: the game's long-lived set on a test world, a small restaurant, and levels started the
// way the road map starts them (LevelStarter, through the Loader), so a test plays a real level load.
//
//   LevelKit::LevelRig kit;                        // a fresh world, services awake, the player in NewYork
//   kit.Start(LevelKit::kCustomerCoin);            // the starter, the loader, "gameplay" and "BurgerTruck"
//   ASSERT_TRUE(kit.RunUntilPlaying());            // the screen gone, the level's opening under way
//   kit.world.RunFor(4);                           // the first customer arrives 3 s into the level
//
// What it holds:
// - The long-lived set, instantiated from the "prefabs/LongLived" asset (the one the start-up scene also
//   instantiates): the popup controller with its reference, the pool (prewarming customers), sound,
//   localisation, notices, tutorials, the menu controller (the country's data, filled here with the small
//   restaurant, isLoaded raised), local notifications, purchases and ads on their stand-ins, the player-data
//   services on the local backend stand-in in the world's data folder, remote configuration, attribution,
//   the loader (switched to Async) with its screen, and LoadingRef. The lives manager is made through
//   GlobalFunction::CreatLivesManager and started with Initialized.
// - The shipped restaurant scenes (RestaurantScenes, registered as start-up does), but for the kit's own
//   restaurant "BurgerTruck": 3 foods, 2 machines (the grill cooks and burns on its trays, which hand the
//   patty to the plate; and the bin every kitchen has), 4 products, one with a dynamic chain. Its scene is
//   built from the KitchenLayout below by a scene builder, so a level load brings it in additively by the
//   restaurant's name; its pause pictures are the shipped asset. Calling RestaurantScenes::Register() again
//   brings the shipped BurgerTruck back.
// - An empty "menu" scene whose loads are counted (menuLoads); the failing-task path and BackToMap load it.
//   The level's own way back to the map reloads the country's data; RunUntilOnTheMap waits for that and
//   puts the kit's restaurant back for the next start.
// - Tutorials off: every "TUTORIAL_" switch reads false until a test calls TurnTutorialsOn.
// - Levels 1-6 covering Time/Customer x Coin/Like/Dish x Leave/Burn/Trash/none, and the bonus level 0.
//
// Each rig owns its world; make one per test (or per case of a table). Frames are 1/60 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Loader.h"
#include "app/RestaurantScenes.h"
#include "data/MenuController.h"
#include "data/firebase/FirebaseDatabaseController.h"
#include "data/firebase/FirebaseHandler.h"
#include "data/gamedata/RestaurantData.h"
#include "data/remote/AdjustSdkManager.h"
#include "data/remote/RemoteConfigDefaults.h"
#include "data/userdata/Country.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDataController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "foundation/GlobalFunction.h"
#include "foundation/assets/Pool.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "kitchen/KitchenLayout.h"
#include "level/BoosterController.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/LevelStarter.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/BackendSettings.h"
#include "platform/backend/RemoteConfig.h"
#include "retention/LivesManager.h"
#include "tests/platform/backend/TestBackend.h"

namespace LevelKit {

namespace GD = Panterra::GameData;
using Panterra::Controller::GameplayController;
using Panterra::Controller::MenuController;
using Quillmoor::Common::LivesManager;

// Level numbers of the kit's restaurant.
inline constexpr int kCustomerCoin = 1;  // Customer 8, Coin 60
inline constexpr int kTimeLike = 2;      // Time 90, Like 5, Leave 2
inline constexpr int kCustomerDish = 3;  // Customer 6, Dish 6, Burn 1
inline constexpr int kTimeCoin = 4;      // Time 60, Coin 80, Trash 2
inline constexpr int kCustomerLike = 5;  // Customer 10, Like 8, Trash 1
inline constexpr int kTimeDish = 6;      // Time 120, Dish 10
inline constexpr int kBonus = 0;         // Time 60, Coin 100, Bonus

inline constexpr const char* kRestaurant = "BurgerTruck";
inline constexpr const char* kMenu = "menu";

// The kitchen of the restaurant's scene.
inline const char* const kKitchenLayout = R"({ "name": "BurgerTruck",
  "machines": [
    { "name": "Plate", "position": [-480, 0], "machineType": "BurgerPlate", "tray": "TrayGive", "trays": 2 },
    { "name": "Grill", "position": [20, 0], "machineType": "BurgerFryer", "trays": 2, "tray": "TrayCookFood",
      "trayFields": { "machineMoveTo": "BurgerPlate" } },
    { "name": "Bin", "position": [-480, -150], "type": "RecycleMachine", "machineType": "RecycleBin", "trays": 1 } ],
  "dispensers": [
    { "name": "Buns", "position": [-480, -680], "foodType": "BurgerBuns", "machineDestination": "BurgerPlate",
      "isToTray": true },
    { "name": "Patties", "position": [-360, -680], "foodType": "Burgers", "machineDestination": "BurgerFryer",
      "isToTray": true },
    { "name": "Cheese", "position": [-240, -680], "foodType": "Cheese", "machineDestination": "BurgerPlate",
      "isToTray": false } ],
  "foods": [
    { "name": "Bun", "type": "FoodProduct", "foodType": "BurgerBuns" },
    { "name": "Patty", "type": "FoodCook", "foodType": "Burgers", "fields": { "mixOrder": 1 } },
    { "name": "Cheese", "type": "FoodMix", "foodType": "Cheese", "fields": { "mixOrder": 2 } } ] })";

// One tier of a level: its missions (EMission name -> value) and three attempts of the same flow.
inline GD::LevelMission Tier(std::vector<GD::StringIntSerialize> missions, bool ticket = false, int customerMax = 3) {
    GD::LevelMission m;
    m.mission = std::move(missions);
    m.reward = {{"Diamond", 2}};
    if (ticket) m.reward.push_back({"Ticket", 1});
    GD::Attempt a;
    a.foodOrder = {{1, 4}, {2, 2}, {3, 1}, {4, 2}};
    a.dishPerOrder = {{1, 3}, {2, 1}};
    a.customerFillingTime = 4;
    a.customerMax = customerMax;
    m.attempt = {a, a, a};
    m.orderTimePool = 30;
    m.orderTimeRecovery = 2;
    return m;
}

// A level whose three tiers differ only in the tier-2 target (tier n: target + 10 n), so a test can tell
// which tier was chosen from MissionTier2. The ticket is won on the Normal tier (ticket tier 4).
inline GD::LevelData Level(int level, GD::StringIntSerialize limit, GD::StringIntSerialize target,
                           std::vector<GD::StringIntSerialize> sub = {}) {
    GD::LevelData l;
    l.level = level;
    for (int tier = 0; tier < 3; ++tier) {
        std::vector<GD::StringIntSerialize> missions{limit, {target.key, target.value + 10 * tier}};
        missions.insert(missions.end(), sub.begin(), sub.end());
        l.levelMission.push_back(Tier(missions, tier == 1));
    }
    return l;
}

inline GD::FoodData Food(int id, const std::string& type) {
    GD::FoodData f;
    f.id = id;
    f.name = type;
    f.type = type;
    f.levelUnlock = 1;
    f.upgrade = {GD::UpgradeFood{0, 10, 0, 0}, GD::UpgradeFood{0, 20, 0, 0}};
    return f;
}

inline GD::MachineData Machine(int id, const std::string& type, int slots) {
    GD::MachineData m;
    m.id = id;
    m.name = type;
    m.type = type;
    m.levelUnlock = 1;
    GD::MachineUpgrade u;
    u.slot = slots;
    u.timeCook = 3;
    u.timeBurn = 5;
    m.upgrade = {u};
    return m;
}

inline GD::ProductData Product(int id, std::vector<std::string> staticChain,
                               std::vector<std::string> dynamicChain = {}) {
    GD::ProductData p;
    p.id = id;
    p.type = staticChain.front();
    p.staticChain = std::move(staticChain);
    p.dynamicChain = std::move(dynamicChain);
    return p;
}

// The restaurant's game data, as the country data would hold it.
inline GD::RestaurantData SmallRestaurant() {
    GD::RestaurantData r;
    r.id = static_cast<int>(GD::ERestaurant::BurgerTruck);
    r.name = kRestaurant;
    r.type = kRestaurant;
    r.startLevel = 1;
    r.endLevel = 6;
    r.coinPerDish = 5;
    r.coinPerLike = 3;
    r.foodData = {Food(1, "BurgerBuns"), Food(2, "Burgers"), Food(3, "Cheese")};
    r.machineData = {Machine(1, "BurgerPlate", 2), Machine(2, "BurgerFryer", 2)};
    r.productData = {Product(1, {"BurgerBuns", "Burgers"}), Product(2, {"BurgerBuns", "Burgers", "Cheese"}),
                     Product(3, {"BurgerBuns"}), Product(4, {"BurgerBuns", "Burgers"}, {"Cheese"})};
    r.levels = {Level(kCustomerCoin, {"Customer", 8}, {"Coin", 60}),
                Level(kTimeLike, {"Time", 90}, {"Like", 5}, {{"Leave", 2}}),
                Level(kCustomerDish, {"Customer", 6}, {"Dish", 6}, {{"Burn", 1}}),
                Level(kTimeCoin, {"Time", 60}, {"Coin", 80}, {{"Trash", 2}}),
                Level(kCustomerLike, {"Customer", 10}, {"Like", 8}, {{"Trash", 1}}),
                Level(kTimeDish, {"Time", 120}, {"Dish", 10})};
    r.bonusLevel = Level(kBonus, {"Time", 60}, {"Coin", 100}, {{"Bonus", 0}});
    return r;
}

// The interstitial check writes its trace lines ("level:", "rule:", "countryName:", "Step N") to the log at
// info level, never as errors; a test whose player leaves a popup through an ad point expects them.
inline void ExpectInterstitialTraces() {
    const char* trace = R"(Step \d|level:-?\d+|rule:.*|countryName:.*)";
    EXPECT_GT(Engine::ConsumeLoggedMatching(Engine::LogLevel::Info, trace), 0u) << "no interstitial trace was logged";
}

class LevelRig {
public:
    // Set before the rig is made to have the world on another frame time.
    Engine::TestWorld world;
    int menuLoads = 0;  // loads of the "menu" scene so far

    LevelRig() {
        TestBackend::ConfigureIn(world.dataDir());
        // The shipped restaurant scenes, as start-up registers them; the kit's own small restaurant then
        // takes the place of the shipped one of its name.
        Panterra::App::RestaurantScenes::Register();
        Engine::SceneManager::RegisterBuilder(kRestaurant, [](Engine::Scene& scene) {
            using Brasswick::Panterra::Core::KitchenLayout;
            Engine::SceneManager::BuildJsonInto(
                KitchenLayout::ToScene(Engine::ParseJson(kKitchenLayout, "kit kitchen"), "kit kitchen"), "kit kitchen",
                scene);
        });
        Engine::SceneManager::RegisterBuilder(kMenu, [this](Engine::Scene&) { ++menuLoads; });

        longLived = Engine::Instantiate(Engine::Prefab{"prefabs/LongLived"});
        auto* userData = longLived->transform().Find("UserData");
        userData->gameObject().GetComponent<FirebaseDatabaseController>()->Init();
        auto* controller = userData->gameObject().GetComponent<UserDataController>();
        controller->InitDB();
        controller->RegisterNewUser();
        PlaceInNewYork(12, 12);
        longLived->transform()
            .Find("Attribution")
            ->gameObject()
            .GetComponent<Root::Scripts::AdjustSdkManager>()
            ->Init();

        GlobalFunction::CreatLivesManager();
        Popups()->LivesManager->Initialized();

        menu = Resolve<MenuController>();
        menu->restaurantDatas = {SmallRestaurant()};
        menu->isLoaded = true;
        loader = Resolve<Loader>();
        loader->loadingType = Loader::ELoadingType::Async;
        TurnTutorialsOff();
        world.Step();
    }

    // Kit levels play without tutorials: every "TUTORIAL_" switch reads false (the rig's start), so that the
    // levels keep their flow once the game has step assets. A test of tutorials turns them on: the game's
    // defaults, every switch on but the chicken one. Both replace the remote configuration's defaults.
    static void TurnTutorialsOff() { SetTutorialSwitches(false); }
    static void TurnTutorialsOn() { SetTutorialSwitches(true); }

    // The player's progress in NewYork: the playable limit and the revealed end.
    static void PlaceInNewYork(int maxLevel, int revealedLevel) {
        auto& player = *Panterra::UserData::MainPlayerData::currentPlayer;
        UserGameProgress progress = *player.UserProgressData();
        progress.currentCountry = "NewYork";
        progress.countries.clear();
        Country country;
        country.id = 1;
        country.countryName = "NewYork";
        country.currentRestaurant = kRestaurant;
        country.nextMapLevel = maxLevel;
        country.nextMapLevelToUnlockNextPath = revealedLevel;
        progress.countries.push_back(country);
        player.SetUserProgressData(progress);
    }

    // The player's record of a level of the kit's restaurant.
    static void Record(int level, int star, bool isShift = false, int loseStreak = 0) {
        auto& restaurants = Panterra::UserData::UserDatabaseController::UserCountryRestaurantData();
        auto it = std::find_if(restaurants.begin(), restaurants.end(), [](const Restaurant& r) {
            return r.id == static_cast<int>(GD::ERestaurant::BurgerTruck);
        });
        if (it == restaurants.end()) {
            Restaurant r(kRestaurant);
            r.id = static_cast<int>(GD::ERestaurant::BurgerTruck);
            restaurants.push_back(r);
            it = restaurants.end() - 1;
        }
        RestaurantLevel record;
        record.id = level;
        record.star = star;
        record.isShift = isShift;
        record.loseStreak = loseStreak;
        record.state = star == 0 ? "Current" : star == 1 ? "Easy" : star == 2 ? "Normal" : "Hard";
        std::erase_if(it->levels, [level](const RestaurantLevel& l) { return l.id == level; });
        it->levels.push_back(record);
    }

    template <class T>
    static T* Resolve() {
        return FindService<T>();
    }
    template <class T>
    static T* ResolveLevel() {
        return FindCache<T>();
    }
    static PopupController* Popups() { return Resolve<PopupController>(); }
    static LivesManager* Lives() { return Resolve<LivesManager>(); }
    static GD::GameplayDataHandle* Handle() { return Resolve<GD::GameplayDataHandle>(); }
    static GameplayController* Level() { return ResolveLevel<GameplayController>(); }
    static CustomerController* Spawner() { return ResolveLevel<CustomerController>(); }

    // The kit restaurant's level of that number (0: the bonus level).
    const GD::LevelData& LevelData(int level) const {
        const auto& r = menu->restaurantDatas.front();
        if (level == kBonus) return r.bonusLevel;
        for (const auto& l : r.levels)
            if (l.level == level) return l;
        throw std::invalid_argument("the kit has no level " + std::to_string(level));
    }

    // A level button's start of that level; the bonus level takes its tiers by position (limit, target,
    // Bonus), as the bonus button does. The new handle, or nullptr when refused.
    GD::GameplayDataHandle* Start(int level) {
        if (menu->restaurantDatas.size() == 1 && menu->restaurantDatas.front().name == kRestaurant)
            kitRestaurant_ = menu->restaurantDatas.front();
        const GD::LevelData& data = LevelData(level);
        if (level != kBonus) return LevelStarter::StartLevel(GD::ERestaurant::BurgerTruck, data);
        const GD::LevelMission& mission = data.levelMission.front();
        LevelStarter::MissionTiers tiers{mission.mission.at(0), mission.mission.at(1), mission.mission.at(2)};
        return LevelStarter::DoStartLevel(GD::ERestaurant::BurgerTruck, data, mission, tiers);
    }

    // Steps until the loading screen is gone and the level's controller runs; false after `limitSeconds`.
    // The level's data task runs on a worker thread; each frame waits for it to finish, so the load takes the
    // same frames however busy the machine is.
    bool RunUntilPlaying(float limitSeconds = 10) {
        return world.RunUntil(
            [this] {
                Engine::WaitForWorkers();
                return !loader->IsScreenShowing() && Level() && Spawner();
            },
            limitSeconds);
    }

    // After the way back to the map: the map reloads the country's data, which brings the shipped
    // restaurants; once that load is done the kit's restaurant, as last started, takes their place again,
    // so the next start plays it. False when the load did not end within `limitSeconds`.
    bool RunUntilOnTheMap(float limitSeconds = 10) {
        const bool loaded =
            world.RunUntil([this] { return menu->IsDataLoaded() && !menu->IsInitLevelMap(); }, limitSeconds);
        menu->restaurantDatas = {kitRestaurant_};
        return loaded;
    }

    // The object at that path in any loaded scene ("Kitchen/Dispensers/Buns"), or nullptr.
    static Engine::GameObject* Find(const std::string& path) {
        for (auto& scene : Engine::World::Current().Scenes())
            if (auto* g = scene->FindByPath(path)) return g;
        return nullptr;
    }

    // Taps `target` as a finger does: down at its screen point in one frame, up in the next, through the
    // level's event system. A tap that would not land on `target` (or on a child of it) fails the test
    // and is not made: nothing under the point, something else over it, no camera, no event system.
    bool Tap(const Engine::GameObject* target) { return Touch(target, 0); }
    bool Tap(const std::string& path) { return Touch(Find(path), 0, path); }
    bool Tap(const Engine::Component* target) { return Touch(target ? &target->gameObject() : nullptr, 0); }
    template <class C>
    bool Tap(const Engine::Ref<C>& target) {
        return Touch(target.IsLive() ? &target->gameObject() : nullptr, 0);
    }
    // The same, the finger held `seconds` before it lifts (a long press); `held` runs just before the lift.
    bool Hold(const Engine::Component* target, float seconds, const std::function<void()>& held = {}) {
        return Touch(target ? &target->gameObject() : nullptr, seconds, {}, held);
    }
    bool Hold(const std::string& path, float seconds, const std::function<void()>& held = {}) {
        return Touch(Find(path), seconds, path, held);
    }

    // The way back to the map, as the level's popups take it: the booster service and the level's handle
    // destroyed, the level's customers returned, "menu" loaded through the loader, the level's table emptied.
    void BackToMap() {
        if (auto* popups = Popups()) popups->ReleaseStack();
        if (auto* booster = Resolve<BoosterController>()) Engine::Destroy(&booster->gameObject());
        if (auto* level = Level()) level->CleanUp();
        if (auto* handle = Handle()) handle->Disposable();
        loader->Load(kMenu, nullptr);
        ServiceLocator::Instance().ClearCache();
    }

    Engine::GameObject* longLived = nullptr;
    MenuController* menu = nullptr;
    Loader* loader = nullptr;

private:
    GD::RestaurantData kitRestaurant_ = SmallRestaurant();

    static void SetTutorialSwitches(bool on) {
        std::vector<std::pair<std::string, Platform::Backend::ConfigDefault>> switches;
        for (auto& [key, value] : Panterra::DataHelper::RemoteConfigDefaults())
            if (key.starts_with("TUTORIAL_"))
                switches.emplace_back(key, on ? value : Platform::Backend::ConfigDefault(false));
        Platform::Backend::RemoteConfig::DefaultInstance().SetDefaultsAsync(switches);
    }

    bool Touch(const Engine::GameObject* target, float seconds, const std::string& what = {},
               const std::function<void()>& held = {}) {
        if (!target) {
            ADD_FAILURE() << "nothing to tap: " << (what.empty() ? "a gone object" : "no object at " + what);
            return false;
        }
        const std::string name = target->Path();
        if (!Engine::EventSystem::current()) {
            ADD_FAILURE() << "no event system to tap " << name;
            return false;
        }
        auto point = Engine::EventSystem::ScreenPointOf(*target);
        if (!point) {
            ADD_FAILURE() << "no camera places " << name << " on screen";
            return false;
        }
        auto hits = Engine::EventSystem::RaycastAll(*point);
        const Engine::GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
        const Engine::GameObject* up = top;
        while (up && up != target) up = up->parent();
        if (!up) {
            ADD_FAILURE() << "a tap on " << name << " at (" << point->x << ", " << point->y << ") would hit "
                          << (top ? top->Path() : std::string("nothing"));
            return false;
        }
        Engine::InputSimulator::TouchBegin(0, *point);
        world.Step();
        if (seconds > 0) world.RunFor(seconds);
        if (held) held();
        Engine::InputSimulator::TouchEnd(0, *point);
        world.Step();
        return true;
    }
};

}  // namespace LevelKit
