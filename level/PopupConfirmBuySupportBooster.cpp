/*
 * Fills the popup that offers a support booster to go on with a level, and wires its buttons.
 * Initialized keeps its arguments in shown, checks the level's ad continues against SaveMeOption,
 * writes the texts and icons, and binds the actions through PopupParts. The value argument has no
 * widget here and is carried along for the reopening.
 */
#include "level/PopupConfirmBuySupportBooster.h"

#include <charconv>

#include "data/userdata/UserDatabaseController.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "level/GameplayController.h"
#include "level/PopupParts.h"
#include "platform/backend/RemoteConfig.h"

using Panterra::UserData::UserDatabaseController;

int PopupConfirmBuySupportBooster::SaveMeOption() {
    const std::string text = Platform::Backend::RemoteConfig::DefaultInstance().GetString("SAVE_ME_OPTION");
    int value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be a number that fits an int: "5" gives 5, while "5x" stops before the
    // end and a too large number sets an error, so both give 3.
    return ec == std::errc() && p == end ? value : 3;
}

void PopupConfirmBuySupportBooster::Initialized(const std::string& keyTitle, const std::string& keyDescription,
                                                const std::string& keyName, const std::string& iconMission,
                                                const std::string& iconBooster, int value, int cost, Action actionBuy,
                                                Action saveMe, Action actionExit) {
    shown = {keyTitle, keyDescription, keyName, iconMission, iconBooster, value, cost, actionBuy, saveMe, actionExit};
    using Panterra::Controller::GameplayController;
    // Without a level controller the count cannot be checked and the ad button is left as it is.
    // With a limit of 3, the button is hidden once the count is 3.
    const auto* level = FindCache<GameplayController>();
    // Once hidden, the ad button stays hidden for the rest of the level.
    if (buttonWatchAd && level && level->saveMeOptionCount >= SaveMeOption())
        buttonWatchAd->gameObject().SetActive(false);

    if (totalGem) totalGem->SetText(std::to_string(UserDatabaseController::UserAssetPrimaryCurrency()));
    PopupParts::Localise(title, keyTitle);
    if (this->iconBooster) this->iconBooster->sprite = iconBooster;
    if (this->iconMission) {
        // Set both ways, so an icon hidden for an offer without a mission comes back for one that
        // has it.
        this->iconMission->gameObject().SetActive(!iconMission.empty());
        if (!iconMission.empty()) this->iconMission->sprite = iconMission;
    }
    if (this->cost) this->cost->SetText(std::to_string(cost));
    PopupParts::Localise(description, keyDescription);
    PopupParts::Localise(name, keyName);

    PopupParts::HideThen(*this, buttonWatchAd, saveMe);
    PopupParts::HideThen(*this, buttonBuy, actionBuy);
    PopupParts::HideThen(*this, buttonDiamond, actionBuy);
    PopupParts::HideThen(*this, buttonExit, actionExit);
    exitAction = PopupParts::Press(*this, buttonExit, actionExit);

    // Copied by value so that the reopening still has these arguments and actions if this popup is
    // gone or was initialised again.
    const Shown again = shown;
    PopupParts::DiamondDetour(*this, buttonGetMorDiamond, [again] {
        if (PopupController* popups = PopupParts::Controller())
            popups->ShowConfirmBuySupportBooster(again.keyTitle, again.keyDescription, again.keyName, again.iconMission,
                                                 again.iconBooster, again.value, again.cost, again.actionBuy,
                                                 again.saveMe, again.actionExit);
    });
}

ENGINE_COMPONENT(PopupConfirmBuySupportBooster)
