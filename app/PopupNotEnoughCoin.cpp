/*
 * Stores the values and actions of one offer, writes them into those text and image fields that
 * are set, and binds both buttons to hide the popup and run a stored action.
 */
#include "app/PopupNotEnoughCoin.h"

#include <fmt/format.h>

#include "engine/core/ComponentRegistrar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"

void PopupNotEnoughCoin::Initialized(const std::string& titleValue, int coins, int price, const std::string& sprite,
                                     int diamonds, Action upgrade, Action exit) {
    title = titleValue;
    coin = coins;
    coinUpgrade = price;
    coinSprite = sprite;
    diamon = diamonds;
    actionUpgrade = std::move(upgrade);
    actionExit = std::move(exit);
    if (titleText) titleText->SetText(title);
    // With 150 coins and a price of 400 this reads 150/400, while coinValue shows 150 alone.
    if (currentCoinValue) currentCoinValue->SetText(fmt::format("{}/{}", coin, coinUpgrade));
    if (currentCoinImage) currentCoinImage->sprite = coinSprite;
    if (coinValue) coinValue->SetText(fmt::format("{}", coin));
    if (coinImage && !coinSprite.empty()) coinImage->sprite = coinSprite;
    if (diamonValue) diamonValue->SetText(fmt::format("{}", diamon));
    // HideThenRun takes a pointer to the member, not the action itself, so the actions are moved
    // into their fields first.
    BindTap(buttonUpgrade, HideThenRun(&PopupNotEnoughCoin::actionUpgrade));
    BindExit(buttonExit, HideThenRun(&PopupNotEnoughCoin::actionExit));
}

ENGINE_COMPONENT(PopupNotEnoughCoin)
