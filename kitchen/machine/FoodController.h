#pragma once
// The level's food templates and every way of spawning a food from them; registered in the level-scoped
// table. A template gets its record when the controller starts, or at the first spawn asked before that.
#include <functional>
#include <vector>

#include "data/gamedata/EFood.h"
#include "data/gamedata/EMachine.h"
#include "engine/core/GameObject.h"
#include "kitchen/food/FoodBase.h"
#include "kitchen/machine/Machine.h"

class MachineController;
class TrayContainer;
namespace Panterra::GameData {
class GameplayDataHandle;
}

class FoodController : public Engine::Component {
public:
    using FoodBase = Brasswick::Panterra::Core::Food::FoodBase;
    using Machine = Brasswick::Panterra::Core::Machine::Machine;
    using OnSpawn = std::function<void(FoodBase*)>;

    std::vector<Engine::Ref<FoodBase>> foods;       // the templates, in scene order
    Engine::Ref<Engine::GameObject> foodContainer;  // where scripted steps create foods directly
    ENGINE_FIELDS(FoodController, foods, foodContainer)

    Engine::Ref<MachineController> _machineController;
    Engine::Ref<Panterra::GameData::GameplayDataHandle> _dataHandle;

    void Awake() override;
    void Start() override;
    // Binds every template to its record, once.
    void BindTemplates();
    bool IsBound() const { return bound_; }

    void SpawnFood(Panterra::GameData::EFood type, Panterra::GameData::EMachine machineDestination, bool isEmptyTray);
    bool CheckCanSpawnFood(Panterra::GameData::EFood type, Panterra::GameData::EMachine machineDestination,
                           bool isEmptyTray);
    bool CheckCanSpawnTray(Panterra::GameData::EMachine machineDestination, FoodBase* food);
    bool CheckCanSpawnProduct(Panterra::GameData::EMachine machineDestination, FoodBase* food);
    bool CheckCanSpawnTrayWithAction(Panterra::GameData::EMachine machineDestination, FoodBase* food,
                                     OnSpawn actionOnSpawn);
    bool CheckCanSpawnMix(Panterra::GameData::EFood type, Panterra::GameData::EMachine machineDestination,
                          OnSpawn onFoodSpawn);
    bool CheckCanSpawnMix(Panterra::GameData::EMachine machineDestination, FoodBase* food, OnSpawn onFoodSpawnAction);
    // The sashimi base of food's kind into an empty tray.
    bool CheckCanSpawnTray(Panterra::GameData::EMachine machineDestination, FoodBase* food, OnSpawn onFoodSpawnAction);
    bool CheckAvaiableSlotForSashimi(Panterra::GameData::EMachine machineDestination, FoodBase* food,
                                     OnSpawn onFoodSpawn);
    bool SpawnFoodWithoutFindingMachine(Panterra::GameData::EFood type, Machine* machine);
    // By the older product records: what may follow the foods mixed so far.
    std::vector<Panterra::GameData::EFood> GetListFoodCanMix(
        const std::vector<Panterra::GameData::EFood>& listFoodMixed);

    // The templates whose record names that kind, in list order.
    std::vector<FoodBase*> TemplatesOf(Panterra::GameData::EFood type);

private:
    Machine* FindMachine(Panterra::GameData::EMachine kind) const;
    FoodBase* Clone(FoodBase& food) const;
    // A copy of the template moved onto the target (a tray or a dish); nullptr when the copy failed.
    FoodBase* SpawnOnto(FoodBase& food, Engine::Component* target, Machine* machine, const OnSpawn& onSpawn) const;
    bool bound_ = false;
};
