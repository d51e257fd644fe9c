/*
 * At start the dispenser looks up its controllers and asks the player data for its food: without
 * an entry the object is switched off, with one the entry's value becomes the level that picks the
 * picture. A released tap passes the food, the destination machine and the tray flag to the food
 * controller, which does the placing. SetImage is virtual and runs from inside the unlock check,
 * so an override finds the level already set.
 */
#include "kitchen/machine/SpawnFoodMachine.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/FirstUnlockEffect.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelTable.h"
#include "kitchen/machine/FoodController.h"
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

// A child image that is set wins over the object's own; null when there is neither.
Engine::Image* SpawnFoodMachine::PictureImage() const {
    if (auto* child = isChilden.Get()) return child;
    return GetComponent<Engine::Image>();
}

void SpawnFoodMachine::SetImage() {
    const std::string* sprite = AtLevel(levelImages, _level, name(), "levelImages");
    // No picture for this level: the one already showing stays.
    if (!sprite) return;
    if (auto* image = PictureImage()) image->sprite = *sprite;
}

// The reference from Start can be empty, so a tap looks the controller up again before giving up.
FoodController* SpawnFoodMachine::Foods() const {
    if (auto* foods = _foodController.Get()) return foods;
    if (auto* foods = FindCache<FoodController>()) return foods;
    Engine::LogError(fmt::format("dispenser '{}': no food controller", name()));
    return nullptr;
}

void SpawnFoodMachine::TaskOnRelease() {
    if (auto* foods = Foods()) foods->SpawnFood(foodType, machineDestination, isToTray);
}

ENGINE_COMPONENT(SpawnFoodMachine)
