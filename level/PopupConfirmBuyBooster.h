#pragma once
// A booster pack to buy for diamonds, or with isInfoPopup the shop's view of the booster. Buy (shown only
// for an unlocked booster) and the diamond button hide the popup, then run actionBuy; exit hides, then runs
// actionExit, and the back key presses it. The diamond-shop button detours through the diamond shop and
// opens the popup again with the same arguments and in the same mode. A part a template leaves out is
// skipped.
#include <functional>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/popup/PopupBase.h"

class PopupConfirmBuyBooster : public PopupBase {
public:
    Engine::Ref<Engine::Text> title, name, value, cost, description, totalGem;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> haveValue, buyValue;  // localised, one parameter each
    Engine::Ref<Panterra::Utility::BaseButton> buttonBuy, buttonDiamond, buttonGetMorDiamond, buttonExit;
    ENGINE_FIELDS(PopupConfirmBuyBooster, canvasPopup, title, name, value, cost, description, totalGem, icon, haveValue,
                  buyValue, buttonBuy, buttonDiamond, buttonGetMorDiamond, buttonExit)

    bool isInfoPopup = false;
    // What the last initialisation gave it.
    struct Shown {
        std::string type, title, icon;
        int value = 0, cost = 0;
        std::string description;
        Action actionBuy, actionExit;
    } shown;

    virtual void Initialized(const std::string& type, const std::string& title, const std::string& icon, int value,
                             int cost, const std::string& description, Action actionBuy, Action actionExit,
                             bool isInfo);
};
