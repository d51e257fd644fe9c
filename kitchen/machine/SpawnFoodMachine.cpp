#include "kitchen/machine/SpawnFoodMachine.h"

#include <exception>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/FirstUnlockEffect.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelTable.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/machine/FoodController.h"
#include "kitchen/machine/Machine.h"
#include "level/GameplayController.h"

namespace GD = Panterra::GameData;
using Brasswick::Panterra::Core::AtLevel;
namespace PlayerData = Brasswick::Panterra::Core::PlayerData;

void SpawnFoodMachine::Start() {
    _foodController = FindCache<FoodController>();
    gameplayController = FindCache<Panterra::Controller::GameplayController>();
    CheckIsUnlocked(foodType);
    Brasswick::Panterra::Core::PlayFirstUnlockEffect(*this, Engine::EnumName(foodType),
                                                     Brasswick::Panterra::Core::UnlockItemKind::Food, effectGameoject);
}

void SpawnFoodMachine::CheckIsUnlocked(GD::EFood type) {
    const std::string typeName = Engine::EnumName(type);
    std::optional<GD::StringIntSerialize> entry;
    if (PlayerData::HasFood(typeName)) entry = PlayerData::FoodEntry(typeName);
    if (!entry) {
        isUnlock = false;
        gameObject().SetActive(false);
        return;
    }
    isUnlock = true;
    _level = entry->value;
    SetImage();
}

Engine::Image* SpawnFoodMachine::PictureImage() const {
    if (auto* child = isChilden.Get()) return child;
    return GetComponent<Engine::Image>();
}

void SpawnFoodMachine::SetImage() {
    const std::string* sprite = AtLevel(levelImages, _level, name(), "levelImages");
    if (!sprite) return;
    if (auto* image = PictureImage()) image->sprite = *sprite;
}

FoodController* SpawnFoodMachine::Foods() const {
    if (auto* foods = _foodController.Get()) return foods;
    if (auto* foods = FindCache<FoodController>()) return foods;
    Engine::LogError(fmt::format("dispenser '{}': no food controller", name()));
    return nullptr;
}

void SpawnFoodMachine::TaskOnRelease() {
    if (auto* foods = Foods()) foods->SpawnFood(foodType, machineDestination, isToTray);
}

// ---- variants -----------------------------------------------------------------------------------

std::string RavioliSpawnMachine::RunAnimationName() const { return "flourmill_lv" + std::to_string(_level); }

void RavioliSpawnMachine::PlayRun() {
    if (auto* s = skeleton.Get()) s->PlayAnimationWithName(RunAnimationName(), false);
}

void RavioliSpawnMachine::SetImage() {
    SpawnFoodMachine::SetImage();
    PlayRun();
}

void RavioliSpawnMachine::TaskOnRelease() {
    auto* foods = Foods();
    if (foods && foods->CheckCanSpawnFood(foodType, GD::EMachine::RavioliPan, true)) PlayRun();
}

void SushiToppingSpawnFoodMachine::SetImage() {
    SpawnFoodMachine::SetImage();
    if (const std::string* sprite = AtLevel(levelImagesTray, _level, name(), "levelImagesTray"))
        if (auto* image = trayImg.Get()) image->sprite = *sprite;
}

void NativeSizeSpawnFoodMachine::SetImage() {
    SpawnFoodMachine::SetImage();
    if (auto* image = PictureImage()) image->SetNativeSize();
}

void ShrimpSpawnFood::TaskOnRelease() {
    auto* grill = shrimpGrill.Get();
    if (!grill || !grill->GetEmptyTray()) return;
    if (auto* foods = Foods()) foods->SpawnFood(GD::EFood::Shrimp, GD::EMachine::ShrimpGrill, true);
}

void CustomTargetMachineSpawnFood::TaskOnRelease() {
    auto* target = machineTarget.Get();
    if (!target) return;
    auto* dish = target->GetFoodOnTrayForMix(foodType);
    if (!dish) return;
    auto* foods = Foods();
    if (!foods) return;
    foods->BindTemplates();
    for (const auto& ref : foods->foods) {
        auto* food = ref.Get();
        if (!food || food->foodType != foodType) continue;
        try {
            if (auto* clone = Engine::Instantiate(*food)) clone->Move(dish, nullptr, nullptr);
        } catch (const std::exception& e) {
            Engine::LogError(
                fmt::format("dispenser '{}': cannot copy '{}': {}", name(), food->gameObject().name, e.what()));
        }
        return;
    }
}

ENGINE_COMPONENT(SpawnFoodMachine)
ENGINE_COMPONENT(RavioliSpawnMachine)
ENGINE_COMPONENT(SushiToppingSpawnFoodMachine)
ENGINE_COMPONENT(NativeSizeSpawnFoodMachine)
ENGINE_COMPONENT(ShrimpSpawnFood)
ENGINE_COMPONENT(CustomTargetMachineSpawnFood)
