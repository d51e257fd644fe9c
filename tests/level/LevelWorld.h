#pragma once
// The "gameplay" scene loaded beside a hand-filled level data handle and a kitchen, with the booster and
// tutorial services and the object pool in the long-lived set (as the level starter leaves them). The
// customers are the real ones of the scene's template. The display is the scene's own, or a recorder of
// what the level controller asks of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/BridgeDataHandle.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/assets/Pool.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/timer/Timer.h"
#include "kitchen/KitchenLayout.h"
#include "level/BoosterController.h"
#include "level/CloseTagAnimationController.h"
#include "level/ComboControl.h"
#include "level/CustomerAnimationController.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/ParticlePlay.h"
#include "tests/level/LevelTestPlayer.h"
#include "tutorial/TutorialController.h"

namespace LevelTesting {

namespace GD = Panterra::GameData;
using Panterra::Controller::EGameplayState;
using Panterra::Controller::GameplayController;

// Records what the level controller asks of the display, and draws nothing (it has no fields).
class RecordingUI : public GameplayUI {
public:
    std::vector<std::string> calls;
    std::vector<float> closedAt;  // level time of each closing tag
    int missionValue = -1;
    int sliderValue = -1, sliderTarget = -1;
    void Init() override { calls.push_back("Init"); }
    void UpdateMissionValue(int value) override { missionValue = value; }
    void UpdateTextSliderMissionUi(int value, int target) override {
        sliderValue = value;
        sliderTarget = target;
    }
    void CloseRestaurant() override { closedAt.push_back(Engine::Time::time); }
    void ActiveDoubleProfitBooster() override { calls.push_back("DoubleProfit"); }
    void ActiveEasyComboBooster(Engine::GameObject*, std::function<void()> action) override {
        calls.push_back("FreezeCombo");
        if (action) action();
    }
};

enum class Display { Recording, Scene };
enum class Kitchen { Bin, Burger };

class LevelWorld : public ::testing::Test {
protected:
    Engine::TestWorld world;
    GD::GameplayDataHandle* data = nullptr;
    GameplayController* level = nullptr;
    CustomerController* spawner = nullptr;
    BoosterController* booster = nullptr;
    TutorialController* tutorial = nullptr;
    RecordingUI* ui = nullptr;      // the recorder, with Display::Recording
    GameplayUI* display = nullptr;  // the scene's display
    ComboControl* combo = nullptr;
    Pool* pool = nullptr;

    LevelWorld() {
        MakePlayer(10, 10);
        data = Engine::GameObject::Create("GameplayDataHandle")->AddComponent<GD::GameplayDataHandle>();
        data->LevelData.level = 4;
        data->restaurant = GD::ERestaurant::BurgerTruck;
        data->ProductData = {Product(1, "Burger", {"BurgerBuns"}),
                             Product(2, "CheeseBurger", {"BurgerBuns", "Cheese"})};
        data->FoodOrder = {{1, 1}};
        data->DishPerOrder = {{1, 1}};
        data->CustomerMax = 4;
        data->CustomerFillingTime = 6;
        data->LevelMission.orderTimePool = 30;
        data->LevelMission.orderTimeRecovery = 10;
        CustomerLevel(10);
        // The pool outlives the level's scene, with customers and coins warmed up.
        auto* poolObject = Engine::GameObject::Create("Pool");
        pool = poolObject->AddComponent<Pool>();
        pool->original = {ObjectPool{Engine::Prefab{"prefabs/Customer"}, 4},
                          ObjectPool{Engine::Prefab{"prefabs/level/Coin"}, 2}};
    }

    static GD::ProductData Product(int id, const std::string& type, std::vector<std::string> chain) {
        GD::ProductData p;
        p.id = id;
        p.type = type;
        p.staticChain = std::move(chain);
        return p;
    }
    static GD::FoodData FoodRecord(const std::string& type, std::vector<int> profits) {
        GD::FoodData f;
        f.name = f.type = type;
        f.levelUnlock = 1;
        for (int p : profits) f.upgrade.push_back(GD::UpgradeFood{0, p, 0, 0});
        return f;
    }
    void CustomerLevel(int customers) {
        data->EMissionTier1 = GD::EMission::Customer;
        data->MissionTier1 = {"Customer", customers};
    }
    void TimeLevel(int seconds) {
        data->EMissionTier1 = GD::EMission::Time;
        data->MissionTier1 = {"Time", seconds};
    }
    void MainMission(GD::EMission mission, int target) {
        data->EMissionTier2 = mission;
        data->MissionTier2 = {std::string(Engine::EnumName(mission)), target};
    }

    // The scene, its services and the kitchen; the level starts at the next frame.
    void Load(Display shown = Display::Recording, Kitchen kitchen = Kitchen::Bin) {
        Engine::SceneManager::LoadNow("gameplay");
        // The pictures and the booster table beside the booster service, as the level starter keeps them; a
        // test's own bridge gets the shipped table.
        auto& bridges = ServiceLocator::Instance();
        if (!bridges.Contains<BridgeDataHandle>())
            Engine::DontDestroyOnLoad(Engine::Instantiate(Engine::Prefab{"prefabs/BridgeDataHandle"}));
        else if (auto* own = bridges.Resolve<BridgeDataHandle>(); own->boosterData.data.empty())
            own->boosterData =
                VeloraModule::DataStorage::LoadDataAsset<VeloraModule::DataStorage::StringData>("data/BoosterTable");
        auto* services = Engine::GameObject::Create("Services");
        booster = services->AddComponent<BoosterController>();
        tutorial = services->AddComponent<TutorialController>();
        if (kitchen == Kitchen::Bin) {
            Brasswick::Panterra::Core::KitchenLayout::LoadJson(
                Engine::ParseJson(R"({ "name": "BurgerTruck", "machines": [
                    { "name": "Bin", "type": "RecycleMachine", "machineType": "RecycleBin", "trays": 1 } ] })",
                                  "one-bin kitchen"),
                "one-bin kitchen");
        } else {
            LoadBurgerKitchen();
        }
        auto& registry = ServiceLocator::Instance();
        level = registry.ResolveCache<GameplayController>();
        spawner = registry.ResolveCache<CustomerController>();
        display = level->gameplayUI.Get();
        combo = level->comboControl.Get();
        if (shown == Display::Scene) return;
        ui = display->gameObject().AddComponent<RecordingUI>();
        ui->pauseButton = display->pauseButton;
        ui->canvas = display->canvas;
        level->gameplayUI = ui;
    }
    void Begin() { world.Step(); }

    // Buns with an optional slice of cheese, served from two give trays; the player owns both foods at
    // level 1 (buns earn 5, cheese 7).
    void LoadBurgerKitchen() {
        data->FoodData = {FoodRecord("BurgerBuns", {5, 6}), FoodRecord("Cheese", {7, 8})};
        for (const char* m : {"BurgerPlate", "RecycleBin"}) {
            GD::MachineData record;
            record.name = record.type = m;
            record.levelUnlock = 1;
            GD::MachineUpgrade u;
            u.slot = 2;
            record.upgrade = {u};
            data->MachineData.push_back(record);
            UserDatabaseController::SetUserAssetMachine(m, 1);
        }
        UserDatabaseController::SetUserAssetFood("BurgerBuns", 1);
        UserDatabaseController::SetUserAssetFood("Cheese", 1);
        Brasswick::Panterra::Core::KitchenLayout::LoadJson(Engine::ParseJson(R"({ "name": "BurgerTruck",
            "machines": [
              { "name": "Plate", "machineType": "BurgerPlate", "tray": "TrayGive", "trays": 2 },
              { "name": "Bin", "type": "RecycleMachine", "machineType": "RecycleBin", "tray": "TrayRecycle", "trays": 1 } ],
            "dispensers": [
              { "name": "Buns", "foodType": "BurgerBuns", "machineDestination": "BurgerPlate", "isToTray": true },
              { "name": "Cheese", "foodType": "Cheese", "machineDestination": "BurgerPlate", "isToTray": false } ],
            "foods": [
              { "name": "Bun", "type": "FoodProduct", "foodType": "BurgerBuns", "fields": { "levelImage": ["bun_1", "bun_2"] } },
              { "name": "Cheese", "type": "FoodMix", "foodType": "Cheese", "fields": { "levelImage": ["cheese_1", "cheese_2"], "mixOrder": 1 } } ] })",
                                                                             "burger kitchen"),
                                                           "burger kitchen");
    }

    static float Now() { return Engine::Time::time; }
    std::vector<Customer*> Present() { return spawner->ListTotalCustomer.Alive(); }
    // Leaves the stand and is put just before its wall, which removes it at the next physics pass.
    static void LeaveNow(Customer* c) {
        c->Leave();
        c->TransitionCustomer();
        c->transform().localPosition.x = c->_directionLeave == EDirection::Left ? -640.0f : 640.0f;
    }
    // Steps until `seconds` of level time, noting the level time of every new customer.
    std::vector<float> Arrivals(float until) {
        std::vector<float> at;
        int before = data->TotalCustomerSpawned;
        while (Now() < until - 1e-4f) {
            world.Step();
            for (; before < data->TotalCustomerSpawned; ++before) at.push_back(Now());
        }
        return at;
    }

    // No customer comes by itself from now on.
    void HoldSpawner() {
        spawner->SpawnState = ECustomerControllerSpawnState::CannotSpawn;
        spawner->CancelSpawnCustomer();
    }
    // A customer standing at once at `stand` with these products (ids of the level's products).
    Customer* StandingCustomer(int stand, std::vector<int> productIds) {
        Customer* c =
            spawner->CreateCustomer(spawner->customerContainer.Get(), {stand, 1}, spawner->StandLocalPosition(stand));
        EXPECT_NE(c, nullptr);
        if (!c) return nullptr;
        Engine::Ref<Customer> self = c;
        GD::GameplayDataHandle* handle = data;
        c->onOrder = [self, handle, productIds] {
            self->FoodOrder = handle->SortWaterFirst(productIds);
            self->OrdersLeft = static_cast<int>(self->FoodOrder.size());
        };
        c->Stand();
        return c;
    }
    GD::ProductData Item(int id) { return data->SortWaterFirst({id}).front(); }
};

}  // namespace LevelTesting
