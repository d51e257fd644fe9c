/*
 * Carries a macaroon oven upgrade over to two further machine entries, so that their stored levels
 * follow the item's.
 */
#include "app/UpgradeMacaroonOven.h"

#include "data/userdata/UserDataController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"

void UpgradeMacaroonOven::UpgradeItem(const std::string& itemType, bool food) {
    UserDataController::SaveScope oneSave(FindService<UserDataController>());
    UpgradeMachine::UpgradeItem(itemType, food);
    // Read after the base call has raised currentLevel: an upgrade from 2 to 3 stores 3 for both
    // ovens.
    Panterra::UserData::UserDatabaseController::SetUserAssetMachine("MacaroonOvenGreen", currentLevel);
    Panterra::UserData::UserDatabaseController::SetUserAssetMachine("MacaroonOvenPink", currentLevel);
}

ENGINE_COMPONENT(UpgradeMacaroonOven)
