/*
 * Lets one food item stand for a colour family: a tap puts the family's name into the record, and
 * an upgrade copies the new level to the sister foods.
 */
#include "app/UpgradeMazipanCat.h"

#include "data/userdata/UserDataController.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"

std::vector<std::string> UpgradeMazipanCat::Sisters(const std::string& type) {
    if (type == "GreenGelato") return {"YellowGelato", "PinkGelato"};
    if (type == "MarzipanCatGreen") return {"MarzipanCatYellow", "MarzipanCatPink"};
    return {};
}

void UpgradeMazipanCat::TaskOnRelease() {
    // Set before the base tap runs, so that it already works with the family's name.
    if (type == "MarzipanCatGreen") Data.name = "Marzinpan Cat";
    else if (type == "GreenGelato") Data.name = "Gelato";
    UpgradeFood::TaskOnRelease();
}

void UpgradeMazipanCat::UpgradeItem(const std::string& itemType, bool food) {
    UserDataController::SaveScope oneSave(FindService<UserDataController>());
    UpgradeFood::UpgradeItem(itemType, food);
    // Looks at the item's own type, not the argument; outside the two families the list is empty
    // and nothing more is stored.
    for (const auto& sister : Sisters(type))
        Panterra::UserData::UserDatabaseController::SetUserAssetFood(sister, currentLevel);
}

ENGINE_COMPONENT(UpgradeMazipanCat)
