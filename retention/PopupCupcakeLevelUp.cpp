/*
 * Holds the level, the upgrade amount and the two callbacks the popup was opened with.
 */
#include "retention/PopupCupcakeLevelUp.h"
#include "engine/core/ComponentRegistrar.h"

void PopupCupcakeLevelUp::Initialized(int currentLevel, int diamondForUpgrade, Action actionUpgrade,
                                      Action actionExit) {
    this->currentLevel = currentLevel;
    this->diamondForUpgrade = diamondForUpgrade;
    this->actionUpgrade = std::move(actionUpgrade);
    this->actionExit = std::move(actionExit);
    // Reads the member because the parameter of the same name has already been moved from.
    exitAction = this->actionExit;
}

ENGINE_COMPONENT(PopupCupcakeLevelUp)
