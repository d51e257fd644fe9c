/*
 * Sets the dispenser's own picture first, then a tray picture from a second list at the same
 * level; either can be missing without stopping the other.
 */
#include "kitchen/machine/SushiToppingSpawnFoodMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/LevelTable.h"

void SushiToppingSpawnFoodMachine::SetImage() {
    SpawnFoodMachine::SetImage();
    if (const std::string* sprite =
            Brasswick::Panterra::Core::AtLevel(levelImagesTray, _level, name(), "levelImagesTray"))
        if (auto* image = trayImg.Get()) image->sprite = *sprite;
}

ENGINE_COMPONENT(SushiToppingSpawnFoodMachine)
