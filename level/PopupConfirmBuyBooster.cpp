/*
 * Fills the booster purchase popup and wires its buttons. Initialized keeps its arguments in
 * shown, writes the texts and icon with wallet and stock read at that moment, and then binds the
 * actions through PopupParts. The figures are not refreshed afterwards, so a changed balance shows
 * after the next Initialized, such as the one that follows the diamond shop.
 */
#include "level/PopupConfirmBuyBooster.h"

#include "data/gamedata/EBooster.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/core/ComponentRegistrar.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/popup/PopupController.h"
#include "level/BoosterController.h"
#include "level/PopupParts.h"

using Panterra::UserData::UserDatabaseController;

void PopupConfirmBuyBooster::Initialized(const std::string& type, const std::string& title, const std::string& icon,
                                         int value, int cost, const std::string& description, Action actionBuy,
                                         Action actionExit, bool isInfo) {
    // Several parameters share their names with widget fields, so this-> below marks the widget
    // and the bare name the argument.
    shown = {type, title, icon, value, cost, description, actionBuy, actionExit};
    isInfoPopup = isInfo;

    if (totalGem) totalGem->SetText(std::to_string(UserDatabaseController::UserAssetPrimaryCurrency()));
    PopupParts::Localise(this->title, title);
    PopupParts::Localise(name, title);
    if (this->icon) this->icon->sprite = icon;
    if (this->value) this->value->SetText("+" + std::to_string(value));
    if (this->cost) this->cost->SetText(std::to_string(cost));
    PopupParts::Localise(this->description, description);
    PopupParts::Localise(haveValue, "shop_booster_have", {UserDatabaseController::UserAssetBoosterValue(type)});
    PopupParts::Localise(buyValue, "shop_booster_buy", {value});

    if (buttonBuy) {
        auto* boosters = FindService<BoosterController>();
        const auto booster = Engine::EnumParse<Panterra::GameData::EBooster>(type);
        // Buy needs a registered BoosterController, a type that parses as an EBooster and an
        // unlocked booster; if one is lacking the button is hidden.
        buttonBuy->gameObject().SetActive(boosters && booster && boosters->IsBoosterUnlocked(*booster));
    }
    PopupParts::HideThen(*this, buttonBuy, actionBuy);
    PopupParts::HideThen(*this, buttonDiamond, actionBuy);
    PopupParts::HideThen(*this, buttonExit, actionExit);
    exitAction = PopupParts::Press(*this, buttonExit, actionExit);

    // A copy by value, so reopening needs neither this popup nor its shown, which another
    // Initialized may have overwritten by then.
    const Shown again = shown;
    PopupParts::DiamondDetour(*this, buttonGetMorDiamond, [again, isInfo] {
        PopupController* popups = PopupParts::Controller();
        if (!popups) return;
        // The mode picks the controller call, since the two openings take the same arguments.
        if (isInfo)
            popups->ShowPopupBoosterInfo(again.type, again.title, again.icon, again.value, again.cost,
                                         again.description, again.actionBuy, again.actionExit);
        else
            popups->ShowConfirmBuyBooster(again.type, again.title, again.icon, again.value, again.cost,
                                          again.description, again.actionBuy, again.actionExit);
    });
}

ENGINE_COMPONENT(PopupConfirmBuyBooster)
