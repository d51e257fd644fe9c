/*
 * Turns food templates into foods placed on trays or dishes. The public spawn methods pick a
 * template and a target on the machine, then SpawnOnto copies the template, moves the copy, logs
 * it and runs the callback. BindTemplates attaches the level's records and is called ahead of each
 * spawn, so spawning works before Start. A missing template, machine or free place ends the
 * attempt before anything is copied.
 */
#include "kitchen/machine/FoodController.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/render/PlayLog.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/machine/MachineController.h"
#include "kitchen/tray/TrayContainer.h"
#include "level/GameplayDataHandle.h"

namespace GD = Panterra::GameData;
using Brasswick::Panterra::Core::Food::FoodProduct;

void FoodController::Awake() { ServiceLocator::Instance().RegisterCache<FoodController>(this); }

void FoodController::Start() { BindTemplates(); }

void FoodController::BindTemplates() {
    if (bound_) return;
    // Set before the work, so binding is attempted once: if the level data is missing now, the
    // templates stay without records and TemplatesOf returns an empty list.
    bound_ = true;
    _machineController = FindCache<MachineController>();
    _dataHandle = FindService<GD::GameplayDataHandle>();
    if (!_dataHandle) Engine::LogError("FoodController: no level data; no food can be spawned");
    for (const auto& ref : foods) {
        FoodBase* food = ref.Get();
        if (!food) continue;
        // Clears any record already on the template, so a kind absent from this level's data is
        // left without one.
        food->FoodData.reset();
        if (!_dataHandle) continue;
        // The first record of a kind wins; a type name that does not parse yields an empty result,
        // which equals no food type.
        for (const auto& record : _dataHandle->FoodData)
            if (Engine::EnumParse<GD::EFood>(record.type) == food->foodType) {
                food->FoodData = record;
                break;
            }
    }
}

std::vector<FoodController::FoodBase*> FoodController::TemplatesOf(GD::EFood type) {
    BindTemplates();
    std::vector<FoodBase*> out;
    for (const auto& ref : foods) {
        FoodBase* food = ref.Get();
        if (food && food->FoodData && Engine::EnumParse<GD::EFood>(food->FoodData->type) == type) out.push_back(food);
    }
    return out;
}

FoodController::Machine* FoodController::FindMachine(GD::EMachine kind) const {
    MachineController* machines = _machineController.Get();
    // Covers a machine controller that was not found at binding time; the result is used for this
    // call and not stored.
    if (!machines) machines = FindCache<MachineController>();
    return machines ? machines->GetMachineInstance(kind) : nullptr;
}

FoodController::FoodBase* FoodController::SpawnOnto(FoodBase& food, Engine::Component* target, Machine* machine,
                                                    const OnSpawn& onSpawn) const {
    FoodBase* clone = Clone(food);
    if (!clone) return nullptr;
    clone->Move(target, machine, nullptr);
    Engine::PlayLog::Write("food-placed", {{"food", clone->FoodTypeName()}, {"object", target->gameObject().Path()}});
    // Called after the move, so the callback receives a food already sent to its target;
    // DrinkMachine later looks for that food on its trays.
    if (onSpawn) onSpawn(clone);
    return clone;
}

// An exception while copying is logged and becomes null, so one broken template does not stop the
// caller's loop over the others.
FoodController::FoodBase* FoodController::Clone(FoodBase& food) const {
    try {
        return Engine::Instantiate(food);
    } catch (const std::exception& e) {
        Engine::LogError(
            fmt::format("FoodController: cannot copy the template '{}': {}", food.gameObject().name, e.what()));
        return nullptr;
    }
}

// Each template of the kind gets its own attempt, so two templates can fill two trays in one call;
// CheckCanSpawnFood tries the first one alone.
void FoodController::SpawnFood(GD::EFood type, GD::EMachine machineDestination, bool isEmptyTray) {
    for (FoodBase* food : TemplatesOf(type)) {
        if (isEmptyTray) CheckCanSpawnTray(machineDestination, food);
        else CheckCanSpawnProduct(machineDestination, food);
    }
}

// True means a food has been placed, not merely that it could be: the check and the spawn are a
// single step.
bool FoodController::CheckCanSpawnFood(GD::EFood type, GD::EMachine machineDestination, bool isEmptyTray) {
    auto templates = TemplatesOf(type);
    if (templates.empty()) return false;
    return isEmptyTray ? CheckCanSpawnTray(machineDestination, templates.front())
                       : CheckCanSpawnProduct(machineDestination, templates.front());
}

bool FoodController::CheckCanSpawnTray(GD::EMachine machineDestination, FoodBase* food) {
    BindTemplates();
    if (!food) return false;
    Machine* machine = FindMachine(machineDestination);
    TrayContainer* tray = machine ? machine->GetEmptyTray() : nullptr;
    if (!tray) return false;
    FoodBase* clone = SpawnOnto(*food, tray, machine, nullptr);
    if (!clone) return false;
    // Recorded once the copy is placed; for CoffeeMachine this fills the list that
    // CheckDoneMachine reads.
    if (machineDestination == GD::EMachine::CoffeeMachine || machineDestination == GD::EMachine::Juicer)
        machine->AddSpawnedDrink(clone);
    return true;
}

bool FoodController::CheckCanSpawnProduct(GD::EMachine machineDestination, FoodBase* food) {
    BindTemplates();
    if (!food) return false;
    Machine* machine = FindMachine(machineDestination);
    if (!machine) return false;
    // The food's own type name decides the kind, with `foodType` used when that name does not
    // parse.
    const GD::EFood type = Engine::EnumParse<GD::EFood>(food->FoodTypeName()).value_or(food->foodType);
    FoodProduct* dish =
        food->IsSushiTopping() ? machine->GetRiceOnTrayForMixSushi(type) : machine->GetFoodOnTrayForMix(type);
    if (!dish) return false;
    return SpawnOnto(*food, dish, nullptr, nullptr) != nullptr;
}

bool FoodController::CheckCanSpawnTrayWithAction(GD::EMachine machineDestination, FoodBase* food,
                                                 OnSpawn actionOnSpawn) {
    BindTemplates();
    if (!food) return false;
    Machine* machine = FindMachine(machineDestination);
    TrayContainer* tray = machine ? machine->GetEmptyTray() : nullptr;
    if (!tray) return false;
    return SpawnOnto(*food, tray, machine, actionOnSpawn) != nullptr;
}

bool FoodController::CheckCanSpawnMix(GD::EFood type, GD::EMachine machineDestination, OnSpawn onFoodSpawn) {
    auto templates = TemplatesOf(type);
    if (templates.empty()) return false;
    // A sashimi plate can also start a new dish on an empty tray; other machines need a dish that
    // is already there.
    if (machineDestination == GD::EMachine::SashimiPlate)
        return CheckAvaiableSlotForSashimi(machineDestination, templates.front(), std::move(onFoodSpawn));
    return CheckCanSpawnMix(machineDestination, templates.front(), std::move(onFoodSpawn));
}

bool FoodController::CheckCanSpawnMix(GD::EMachine machineDestination, FoodBase* food, OnSpawn onFoodSpawnAction) {
    BindTemplates();
    if (!food) return false;
    Machine* machine = FindMachine(machineDestination);
    if (!machine) return false;
    const GD::EFood type = Engine::EnumParse<GD::EFood>(food->FoodTypeName()).value_or(food->foodType);
    FoodProduct* dish = machine->GetFoodOnTrayForMix(type);
    if (!dish) return false;
    return SpawnOnto(*food, dish, nullptr, onFoodSpawnAction) != nullptr;
}

bool FoodController::CheckCanSpawnTray(GD::EMachine machineDestination, FoodBase* food, OnSpawn onFoodSpawnAction) {
    BindTemplates();
    if (!food) return false;
    // The food passed in supplies the kind alone; what gets copied is the first sashimi base
    // template of that kind.
    FoodBase* base = nullptr;
    for (const auto& ref : foods)
        if (FoodBase* t = ref.Get(); t && t->IsSashimiBase() && t->foodType == food->foodType) {
            base = t;
            break;
        }
    if (!base) return false;
    Machine* machine = FindMachine(machineDestination);
    TrayContainer* tray = machine ? machine->GetEmptyTray() : nullptr;
    if (!tray) return false;
    return SpawnOnto(*base, tray, machine, onFoodSpawnAction) != nullptr;
}

bool FoodController::CheckAvaiableSlotForSashimi(GD::EMachine machineDestination, FoodBase* food, OnSpawn onFoodSpawn) {
    BindTemplates();
    if (!food) return false;
    Machine* machine = FindMachine(machineDestination);
    if (!machine) return false;
    FoodProduct* dish = nullptr;
    TrayContainer* tray = nullptr;
    machine->GetAvaiableSlot(food->foodType, dish, tray);
    // A dish that can take the food is preferred to an empty tray. The method called looks up its
    // target again, so these two results just choose the route.
    if (dish) return CheckCanSpawnMix(machineDestination, food, std::move(onFoodSpawn));
    if (tray) return CheckCanSpawnTray(machineDestination, food, std::move(onFoodSpawn));
    return false;
}

// The caller supplies the machine, so no lookup by kind takes place, and the template must be a
// sashimi cut rather than a base.
bool FoodController::SpawnFoodWithoutFindingMachine(GD::EFood type, Machine* machine) {
    BindTemplates();
    if (!machine) return false;
    TrayContainer* tray = machine->GetEmptyTray();
    if (!tray) return false;
    FoodBase* cut = nullptr;
    for (const auto& ref : foods)
        if (FoodBase* t = ref.Get(); t && t->foodType == type && t->IsSashimiCut()) {
            cut = t;
            break;
        }
    if (!cut) return false;
    return SpawnOnto(*cut, tray, machine, nullptr) != nullptr;
}

std::vector<GD::EFood> FoodController::GetListFoodCanMix(const std::vector<GD::EFood>& listFoodMixed) {
    BindTemplates();
    std::vector<GD::EFood> out;
    if (!_dataHandle) return out;
    for (const auto& record : _dataHandle->FoodProductDatasOld) {
        // Keeps records with an element beyond the foods mixed so far, which also keeps the index
        // used below in range.
        if (record.element.size() <= listFoodMixed.size()) continue;
        bool holdsOne = std::any_of(record.element.begin(), record.element.end(), [&](const std::string& name) {
            auto kind = Engine::EnumParse<GD::EFood>(name);
            return kind && std::find(listFoodMixed.begin(), listFoodMixed.end(), *kind) != listFoodMixed.end();
        });
        // One shared food is enough, and order is not compared; an empty mix shares nothing, so
        // the result is empty.
        if (!holdsOne) continue;
        // The number of mixed foods is the index: after two foods, a record of three elements
        // offers element[2].
        auto next = Engine::EnumParse<GD::EFood>(record.element[listFoodMixed.size()]);
        // Several records may offer the same food; it is listed once, at its first place.
        if (next && std::find(out.begin(), out.end(), *next) == out.end()) out.push_back(*next);
    }
    return out;
}

ENGINE_COMPONENT(FoodController)
