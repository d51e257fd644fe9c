#pragma once
// One booster item of the shop's booster tab: bought for diamonds on the spot. A locked booster shows grey
// with the level that unlocks it, and its buy button (under `buyIcon`) hidden. Too few diamonds lead to the
// not-enough-diamonds popup; whatever it sells, the booster is bought afterwards only if the diamonds then
// cover it. Outside the road map the booster information popup asks first.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"
#include "shop/records/BoosterItemData.h"

namespace Engine {
class Image;
}
namespace Panterra::Utility {
class BaseButton;
}
class LanguageTextManager;

namespace Panterra::Shop {

class ShopBoosterController;

class BoosterView : public Engine::Component {
public:
    // The id words of the boosters' language keys, in the order they are matched.
    static constexpr const char* tmpKey[] = {"avoidburn",   "lollipop",  "doublecoin", "instantcook", "helper",
                                             "freezecombo", "30seconds", "3customers", "secondchance"};

    Engine::Ref<Panterra::Utility::BaseButton> purchase, information, mainButton;
    Engine::Ref<LanguageTextManager> nameBooster, userValue, buyValue, lockTxt;
    Engine::Ref<Engine::Image> icon, buyIcon;
    Engine::Ref<Engine::GameObject> infoIcon, unlockObj;
    Engine::Ref<Engine::Text> cost;
    std::string grayScale = "grayscale";  // the material of a locked item's icon
    ENGINE_FIELDS(BoosterView, purchase, information, mainButton, nameBooster, userValue, buyValue, lockTxt, icon,
                  buyIcon, infoIcon, unlockObj, cost, grayScale)

    std::string tmpName, tmpDes;  // the title and description keys
    std::string _baseSprite;      // the buy icon's own sprite

    // Fills the item from its row; `lockedSprite` is given for a locked booster (its buy icon then).
    void SetData(int index, const Panterra::Shop::BoosterItemData& data, const std::string& iconSprite,
                 const std::string& lockedSprite, ShopBoosterController* controller);
    // The owned count.
    void FetchUserCurrentBooster();
    void DefaultBoosterPurchase();
    void ShowInformationBooster();
    void ShowToolTip();

    // The booster tutorial's free item, its purchase (which gives the item back its price) and the price
    // text back.
    void SetDataFree();
    void BoosterPurchaseFree();
    void SetTextNornal();

    // The diamond cost of the item's booster.
    int Cost() const { return cost_; }
    void Cost(int diamonds) { cost_ = diamonds; }
    const Panterra::Shop::BoosterItemData& BoosterItemData() const { return _data; }
    int Index() const { return _index; }

private:
    // Adds the boosters, takes the diamonds and reports the spend, in one save.
    void Buy();
    // The fly-in of the bought boosters: the road map's own when one runs, else the game-wide one.
    void FlyIn(bool onMap);
    Engine::Task<> EnableBuyLater();

    int cost_ = 0;
    int _index = 0;
    Panterra::Shop::BoosterItemData _data;
    Engine::Ref<ShopBoosterController> _controller;
};

}  // namespace Panterra::Shop
