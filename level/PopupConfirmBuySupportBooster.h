#pragma once
// One support booster to go on with a level: for diamonds (buy, or the diamond button) or for a rewarded
// ad (saveMe), whose button is hidden once the level's ad-paid continues reach "SAVE_ME_OPTION" (default 3).
// A button hides the popup, then runs its action; the back key presses exit. The diamond-shop button
// detours through the diamond shop and opens the popup again with the same arguments. A part a template
// leaves out is skipped.
#include <functional>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/popup/PopupBase.h"

class PopupConfirmBuySupportBooster : public PopupBase {
public:
    Engine::Ref<Engine::Text> title, name, cost, description, totalGem;
    Engine::Ref<Engine::Image> iconBooster, iconMission;
    Engine::Ref<Panterra::Utility::BaseButton> buttonBuy, buttonWatchAd, buttonDiamond, buttonGetMorDiamond, buttonExit;
    ENGINE_FIELDS(PopupConfirmBuySupportBooster, canvasPopup, title, name, cost, description, totalGem, iconBooster,
                  iconMission, buttonBuy, buttonWatchAd, buttonDiamond, buttonGetMorDiamond, buttonExit)

    // What the last initialisation gave it.
    struct Shown {
        std::string keyTitle, keyDescription, keyName, iconMission, iconBooster;
        int value = 0, cost = 0;
        Action actionBuy, saveMe, actionExit;
    } shown;

    // "SAVE_ME_OPTION" as a whole number; a value that does not read is 3.
    static int SaveMeOption();

    virtual void Initialized(const std::string& keyTitle, const std::string& keyDescription, const std::string& keyName,
                             const std::string& iconMission, const std::string& iconBooster, int value, int cost,
                             Action actionBuy, Action saveMe, Action actionExit);
};
