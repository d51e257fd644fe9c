#pragma once
// The "gameplay" scene loaded beside a hand-filled level data handle and a one-bin kitchen, with the
// booster and tutorial services, a display that records what it is asked to show, and a pool filled with
// customers that stand at once and leave on command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/timer/Timer.h"
#include "kitchen/KitchenLayout.h"
#include "level/BoosterController.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "tests/level/LevelTestPlayer.h"
#include "tutorial/TutorialController.h"

namespace LevelTesting {

namespace GD = Panterra::GameData;
using Panterra::Controller::EGameplayState;
using Panterra::Controller::GameplayController;

class RecordingUI : public GameplayUI {
public:
    std::vector<std::string> calls;
    std::vector<float> closedAt;  // level time of each closing sign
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

// Stands as soon as it is given a stand; leaves and is put just before a wall on command.
class StandingCustomer : public Customer {
public:
    void Initialized(GD::Int2Serialize stand) override {
        Customer::Initialized(stand);
        transform().localPosition = Spawner()->StandLocalPosition(stand.key);
        Stand();
    }
    // Leaves the stand; the wall removes it at the next physics pass.
    void LeaveNow() {
        Leave();
        TransitionCustomer();
        transform().localPosition.x = _directionLeave == EDirection::Left ? -640.0f : 640.0f;
    }
};

class LevelWorld : public ::testing::Test {
protected:
    Engine::TestWorld world;
    GD::GameplayDataHandle* data = nullptr;
    GameplayController* level = nullptr;
    CustomerController* spawner = nullptr;
    BoosterController* booster = nullptr;
    TutorialController* tutorial = nullptr;
    RecordingUI* ui = nullptr;
    std::vector<StandingCustomer*> pool;

    LevelWorld() {
        MakePlayer(10, 10);
        data = Engine::GameObject::Create("GameplayDataHandle")->AddComponent<GD::GameplayDataHandle>();
        data->LevelData.level = 4;
        data->restaurant = GD::ERestaurant::BurgerTruck;
        data->ProductData = {Product(1, "Burger")};
        data->FoodOrder = {{1, 1}};
        data->DishPerOrder = {{1, 1}};
        data->CustomerMax = 4;
        data->CustomerFillingTime = 6;
        data->LevelMission.orderTimePool = 30;
        CustomerLevel(10);
    }

    static GD::ProductData Product(int id, const std::string& type) {
        GD::ProductData p;
        p.id = id;
        p.type = type;
        p.staticChain = {"BurgerBuns"};
        return p;
    }
    void CustomerLevel(int customers) {
        data->EMissionTier1 = GD::EMission::Customer;
        data->MissionTier1 = {"Customer", customers};
    }
    void TimeLevel(int seconds) {
        data->EMissionTier1 = GD::EMission::Time;
        data->MissionTier1 = {"Time", seconds};
    }

    // The scene, its services and the kitchen; the level starts at the next frame.
    void Load(bool fillPool = true) {
        Engine::SceneManager::LoadNow("gameplay");
        auto* services = Engine::GameObject::Create("Services");
        booster = services->AddComponent<BoosterController>();
        tutorial = services->AddComponent<TutorialController>();
        Brasswick::Panterra::Core::KitchenLayout::LoadJson(
            Engine::Json::parse(R"({ "name": "BurgerTruck", "machines": [
                { "name": "Bin", "type": "RecycleMachine", "machineType": "RecycleBin", "trays": 1 } ] })"),
            "one-bin kitchen");
        auto& registry = ServiceLocator::Instance();
        level = registry.ResolveCache<GameplayController>();
        spawner = registry.ResolveCache<CustomerController>();
        ui = level->gameplayUI->gameObject().AddComponent<RecordingUI>();
        ui->pauseButton = level->gameplayUI->pauseButton;
        ui->canvas = level->gameplayUI->canvas;
        level->gameplayUI = ui;
        if (!fillPool) return;
        for (int i = 0; i < 12; ++i) {
            auto* g = Engine::GameObject::Create("TestCustomer" + std::to_string(i), spawner->customerContainer.Get());
            g->tag = "Customer";
            g->AddComponent<Engine::BoxCollider2D>()->size = {100, 160};
            pool.push_back(g->AddComponent<StandingCustomer>());
            spawner->DestroyCustomer(pool.back());
        }
    }
    void Begin() { world.Step(); }

    // Level seconds (frame time since the world began).
    static float Now() { return Engine::Time::time; }
    std::vector<StandingCustomer*> Present() {
        std::vector<StandingCustomer*> out;
        for (Customer* c : spawner->ListTotalCustomer.Alive()) out.push_back(dynamic_cast<StandingCustomer*>(c));
        return out;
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
};

}  // namespace LevelTesting
