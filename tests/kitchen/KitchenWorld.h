#pragma once
// A level with its services awake, a player who owns what the test gives, and a kitchen loaded from a
// layout. Machines and dispensers take part at the first frame, so tests call Begin() after the set-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MenuController.h"
#include "data/gamedata/FoodData.h"
#include "data/gamedata/MachineData.h"
#include "data/gamedata/ProductData.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/msg/MessageDispatcher.h"
#include "engine/testing/TestWorld.h"
#include "kitchen/KitchenLayout.h"
#include "kitchen/food/FoodBase.h"
#include "kitchen/food/FoodCook.h"
#include "kitchen/food/FoodMix.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/food/FoodProductCook.h"
#include "kitchen/food/FoodWater.h"
#include "kitchen/machine/FoodController.h"
#include "kitchen/machine/Machine.h"
#include "kitchen/machine/MachineController.h"
#include "kitchen/machine/SpawnFoodMachine.h"
#include "kitchen/tray/TrayContainer.h"
#include "level/BoosterController.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/KitchenLevelSetUp.h"
#include "tutorial/TutorialController.h"

namespace KitchenTesting {

namespace GD = Panterra::GameData;
using Brasswick::Panterra::Core::KitchenLayout;
using Brasswick::Panterra::Core::Food::FoodBase;
using Brasswick::Panterra::Core::Food::FoodProduct;
using Brasswick::Panterra::Core::Machine::Machine;
using Panterra::Controller::GameplayController;

inline GD::MachineData MachineRecord(const std::string& type, std::vector<int> slots, float cook = 3, float burn = 5,
                                     int levelUnlock = 1) {
    GD::MachineData m;
    m.name = type;
    m.type = type;
    m.levelUnlock = levelUnlock;
    for (int s : slots) {
        GD::MachineUpgrade u;
        u.slot = s;
        u.timeCook = cook;
        u.timeBurn = burn;
        m.upgrade.push_back(u);
    }
    return m;
}

inline GD::FoodData FoodRecord(const std::string& type, int levelUnlock = 1) {
    GD::FoodData f;
    f.name = type;
    f.type = type;
    f.levelUnlock = levelUnlock;
    f.upgrade = {GD::UpgradeFood{0, 10, 0, 0}, GD::UpgradeFood{0, 20, 0, 0}};
    return f;
}

inline GD::ProductData Product(int id, std::vector<std::string> staticChain,
                               std::vector<std::string> dynamicChain = {}) {
    GD::ProductData p;
    p.id = id;
    p.type = staticChain.empty() ? "" : staticChain.front();
    p.staticChain = std::move(staticChain);
    p.dynamicChain = std::move(dynamicChain);
    return p;
}

class KitchenWorld : public ::testing::Test {
protected:
    KitchenWorld() {
        Engine::LogSink::SetEcho(false, true);
        auto made = Panterra::Controller::KitchenLevelSetUp::Create(12, 7);
        data = made.data;
        booster = made.booster;
        tutorial = made.tutorial;
        menu = made.menu;
        level = made.level;
        customers = made.customers;
        // A customer level: the level runs until the test ends it (a time limit of 0 would end it at once).
        data->EMissionTier1 = GD::EMission::Customer;
        data->MissionTier1 = {"Customer", 10};
    }

    static void OwnFood(const std::string& type, int level) { UserDatabaseController::SetUserAssetFood(type, level); }
    static void OwnMachine(const std::string& type, int level) {
        UserDatabaseController::SetUserAssetMachine(type, level);
    }

    void LoadKitchen(const std::string& layout) { KitchenLayout::LoadFile("tests/fixtures/kitchen/" + layout); }
    // The first frame: every machine, dispenser and the food controller start.
    void Begin() { world.Step(); }

    // Inactive objects too.
    static Engine::GameObject* Find(const std::string& path) {
        for (auto& scene : Engine::World::Current().Scenes())
            if (auto* g = scene->FindByPath(path)) return g;
        return nullptr;
    }
    Machine* MachineNamed(const std::string& name) {
        auto* g = Find(KitchenLayout::MachinePath(name));
        return g ? g->GetComponent<Machine>() : nullptr;
    }
    TrayContainer* Tray(const std::string& machine, int index) {
        auto* m = MachineNamed(machine);
        return m && static_cast<std::size_t>(index) < m->listTray.size() ? m->listTray[index].Get() : nullptr;
    }
    SpawnFoodMachine* Dispenser(const std::string& name) {
        auto* g = Find(KitchenLayout::DispenserPath(name));
        return g ? g->GetComponent<SpawnFoodMachine>() : nullptr;
    }
    template <class T = FoodBase>
    T* FoodOn(const std::string& machine, int tray) {
        auto* t = Tray(machine, tray);
        return t ? dynamic_cast<T*>(t->Food()) : nullptr;
    }
    // A copy of a template, woken, at the scene root.
    template <class T = FoodBase>
    T* Spawn(const std::string& templateName) {
        auto* g = Find(KitchenLayout::TemplatePath(templateName));
        EXPECT_NE(g, nullptr) << templateName;
        if (!g) return nullptr;
        auto* copy = Engine::Instantiate(*g->GetComponent<FoodBase>());
        auto* typed = dynamic_cast<T*>(copy);
        EXPECT_NE(typed, nullptr) << templateName;
        return typed;
    }
    static int Send(const char* message, FoodBase* food) {
        return Engine::MessageDispatcher::SendMessage(message, nullptr, &food->gameObject());
    }
    // A standing customer with these orders (each a list of food names), `patience` seconds left of 60, and
    // its order bubble at (bubbleX, 3).
    Customer* AddCustomer(const std::string& name, float patience, std::vector<std::vector<std::string>> orders,
                          float bubbleX = 2) {
        auto* c = Engine::GameObject::Create(name)->AddComponent<Customer>();
        auto* panel = Engine::GameObject::Create(name + "Bubble");
        panel->transform().SetPosition({bubbleX, 3, 0});
        c->OrderPanel = panel;
        c->totalWaitTime = 60;
        c->_waitTimeLeft = patience;
        int id = 0;
        for (auto& elements : orders) {
            GD::ProductData item;
            item.id = ++id;
            item.elements = std::move(elements);
            c->FoodOrder.push_back(item);
        }
        customers->ListStandingCustomer.Add(c);
        return c;
    }
    void Tap(const std::string& dispenser) {
        auto* d = Dispenser(dispenser);
        ASSERT_NE(d, nullptr) << dispenser;
        d->Release();
    }

    Engine::TestWorld world{Engine::FixedFrame{1.0f / 60}};
    GD::GameplayDataHandle* data = nullptr;
    BoosterController* booster = nullptr;
    TutorialController* tutorial = nullptr;
    Panterra::Controller::MenuController* menu = nullptr;
    GameplayController* level = nullptr;
    CustomerController* customers = nullptr;
};

// The burger kitchen of tests/fixtures/kitchen/burger_kitchen.json with a level of buns, cheese, tomato
// and patties. The player owns the plate at level 1 (two trays of four), the grill, the bin and the hot-dog
// plate's sausages but not the hot-dog grill; the hot-dog plate is not in the level.
class BurgerKitchen : public KitchenWorld {
protected:
    BurgerKitchen() {
        data->MachineData = {MachineRecord("BurgerPlate", {2, 3, 4}, 0, 0), MachineRecord("BurgerFryer", {1}, 3, 5),
                             MachineRecord("HotdogFryer", {2}), MachineRecord("RecycleBin", {1}, 0, 0)};
        data->FoodData = {FoodRecord("BurgerBuns"), FoodRecord("Cheese"), FoodRecord("Tomato"), FoodRecord("Burgers"),
                          FoodRecord("Sausage")};
        data->ProductData = {Product(1, {"BurgerBuns", "Cheese", "Tomato"}),
                             Product(2, {"BurgerBuns", "Burgers"}, {"Cheese"})};
        OwnMachine("BurgerPlate", 1);
        OwnMachine("BurgerFryer", 1);
        OwnMachine("RecycleBin", 1);
        OwnMachine("HotdogPlate", 1);
        for (const char* f : {"BurgerBuns", "Cheese", "Tomato", "Burgers", "Sausage"}) OwnFood(f, 1);
    }
};

}  // namespace KitchenTesting
