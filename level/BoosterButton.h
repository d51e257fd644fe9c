#pragma once
// A booster button: the booster's icon, the stock badge (or the "buy more" mark at no stock) and a tap that
// uses the booster, or offers to buy it when none is left. The hooks are for the level's and the picker's
// buttons; here DoTask and DoContinue do nothing.
#include <string>

#include "data/gamedata/EBooster.h"
#include "foundation/button/BaseButton.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
class BoosterController;

class BoosterButton : public Panterra::Utility::BaseButton {
public:
    Panterra::GameData::EBooster booster = Panterra::GameData::EBooster::AvoidBurn;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::GameObject> amount;  // the stock badge
    Engine::Ref<Engine::Text> amountText;
    Engine::Ref<Engine::GameObject> plusObject;  // the "buy more" mark
    ENGINE_FIELDS_BASE(BoosterButton, BaseButton, booster, icon, amount, amountText, plusObject)

    int currentUserAssetBoosterValue = 0;  // the stock on show

    Panterra::GameData::EBooster Booster() const { return booster; }
    Engine::Image* Icon() const { return icon.Get(); }

    // The icon's sprite and material, then the stock.
    virtual void Initialized(const std::string& boosterSprite, const std::string& mat);
    // An unlocked booster: the stock read and shown as a badge, or the plus mark at none. A locked one
    // shows neither (the stock kept as it was).
    void ShowBoosterValue();
    // No stock: the purchase offer; otherwise DoTask.
    void TaskOnRelease() override;
    virtual void DoTask() {}
    virtual void DoContinue() {}
    // The purchase offer with the icon's sprite: bought runs DoTask and refreshes the badge, declined runs
    // DoContinue.
    virtual void DoNotEnoughtValue();

    // The booster's picture from the bridge data; "" when it has none.
    static std::string BoosterSprite(Panterra::GameData::EBooster booster);

protected:
    // The registered booster service, or null.
    BoosterController* Controller() const;
};
