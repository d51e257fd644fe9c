/*
 * Sets up the data, the layout and the shortcuts for tests of cooking and serving trays. SetUp
 * fills in machines, foods and products and creates the tutorial, but starts nothing; a test can
 * still alter the data before Open loads the layout and runs the first frame. After that the
 * helpers find trays by group and index, read cooking states and log the messages an object
 * receives.
 */
#pragma once
// A kitchen of cooking, give, drink, standby and trash trays, with standing customers and a tutorial
// that records what the trays ask of it.
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kitchen/food/FoodCook.h"
#include "kitchen/food/FoodProductCook.h"
#include "kitchen/machine/OrangeMachine.h"
#include "kitchen/tray/TrayCookFood.h"
#include "kitchen/tray/TrayCookGive.h"
#include "kitchen/tray/TrayGive.h"
#include "kitchen/tray/TrayRecycle.h"
#include "kitchen/tray/TrayStandbyMix.h"
#include "level/Customer.h"
#include "level/GameplayUI.h"
#include "tests/kitchen/KitchenWorld.h"

namespace TrayTesting {

using namespace KitchenTesting;
using Brasswick::Panterra::Core::Food::FoodCook;
using Brasswick::Panterra::Core::Food::FoodProductCook;
using Brasswick::Panterra::Core::Food::ICook;
using Brasswick::Panterra::Core::Machine::OrangeMachine;
using GD::EFoodState;

class RecordingTutorial : public TutorialController {
public:
    std::vector<std::string> asked;
    std::function<void()> burnAction;
    void CheckShowTutorialBurn(Engine::Vector3, std::function<void()> action) override {
        // Unlike the two below, this question is not passed on to the base class: the action is
        // kept, and it runs only if a test calls it. A later question replaces the kept action.
        asked.push_back("Burn");
        burnAction = std::move(action);
    }
    void CheckShowTutorialLoseBurn(Engine::Vector3 p, std::function<void()> callback) override {
        // Noted first, then handed on with its callback, so the real controller still decides what
        // becomes of it.
        asked.push_back("LoseBurn");
        TutorialController::CheckShowTutorialLoseBurn(p, std::move(callback));
    }
    void CheckShowTutorialLoseTrash(Engine::Vector3 p, std::function<void()> callback) override {
        asked.push_back("LoseTrash");
        TutorialController::CheckShowTutorialLoseTrash(p, std::move(callback));
    }
};

class TraysKitchen : public KitchenWorld {
protected:
    // Cook 3 s and burn 5 s on the grill, 2 s and 4 s in the juicer.
    void SetUp() override {
        // The arguments after the slots are cook time and burn time, both 0 for the machines that
        // only hold or bin food.
        data->MachineData = {MachineRecord("BurgerPlate", {4}, 0, 0), MachineRecord("BurgerFryer", {2}, 3, 5),
                             MachineRecord("RecycleBin", {1}, 0, 0), MachineRecord("Juicer", {2}, 2, 4),
                             MachineRecord("HotdogPlate", {2}, 0, 0)};
        for (const char* f : {"BurgerBuns", "Burgers", "Cheese", "Tomato", "OrangeJuice", "Toast"}) {
            data->FoodData.push_back(FoodRecord(f));
            OwnFood(f, 1);
        }
        for (const char* m : {"BurgerPlate", "BurgerFryer", "RecycleBin", "Juicer", "HotdogPlate"}) OwnMachine(m, 1);
        data->ProductData = {Product(1, {"BurgerBuns", "Burgers"}, {"Cheese"}), Product(2, {"OrangeJuice"}),
                             Product(3, {"BurgerBuns", "Toast"})};
        tutor = Engine::GameObject::Create("Tutor")->AddComponent<RecordingTutorial>();
    }
    // Loads the kitchen and runs its first frame.
    void Open() {
        Brasswick::Panterra::Core::KitchenLayout::LoadFile("tests/fixtures/kitchen/trays_kitchen.json");
        // Between the two calls on purpose: the UI object exists only once the layout is loaded,
        // and the first frame should already find it set.
        level->gameplayUI = Find("UI")->GetComponent<GameplayUI>();
        Begin();
    }
    void SetTier3(const char* mission) { data->MissionTier3 = GD::StringIntSerialize{mission, 1}; }

    TrayCookFood* Grill(int i) { return dynamic_cast<TrayCookFood*>(Tray("Grill", i)); }
    TrayGive* Plate(int i) { return dynamic_cast<TrayGive*>(Tray("Plate", i)); }
    TrayCookGive* JuiceTray(int i) { return dynamic_cast<TrayCookGive*>(Tray("Juicer", i)); }
    // The food must be one that cooks; for null or another kind the cast yields null and there is
    // no state to read.
    static EFoodState StateOf(FoodBase* f) { return dynamic_cast<ICook*>(f)->State(); }
    // Counts the food-state messages an object receives.
    std::vector<std::string>& Listen(Engine::GameObject* target) {
        // A std::map keeps its elements in place when more are added, so the listeners can hold
        // this reference while other objects are listened to as well.
        auto& log = heard[target];
        for (auto s : Engine::EnumValues<EFoodState>())
            Engine::MessageDispatcher::AddListener(target, Engine::EnumName(s),
                                                   [&log](const Engine::Message& m) { log.push_back(m.type); });
        return log;
    }
    static long CountOf(const std::vector<std::string>& log, const std::string& m) {
        return std::count(log.begin(), log.end(), m);
    }
    // A bun with a cooked patty on plate tray 0.
    FoodProduct* BurgerOnPlate() {
        Tap("Buns");
        Tap("Patties");
        // The patty is cooked at 3 s and has 5 s more before it burns, so 3.1 s catches it ready.
        world.RunFor(3.1f);
        // Moves the patty onto the waiting bun, which is why the bun is tapped first.
        Grill(0)->Release();
        return FoodOn<FoodProduct>("Plate", 0);
    }

    RecordingTutorial* tutor = nullptr;
    std::map<Engine::GameObject*, std::vector<std::string>> heard;
};

}  // namespace TrayTesting
