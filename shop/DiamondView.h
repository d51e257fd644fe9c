#pragma once
// One diamond pack, in the shop's diamond tab (the tab form) or in the not-enough-diamonds popup (the popup
// form). During the diamond sale event it shows the half-price or double-value variant; prices are the
// store's while it is ready, else the catalogue row's text.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "foundation/button/BaseButton.h"
#include "shop/DiamondEventType.h"
#include "shop/records/DiamondItemData.h"

namespace Engine {
class Text;
class Image;
}  // namespace Engine
class LanguageTextManager;

namespace Panterra::Shop {

class DiamondView : public Engine::Component {
public:
    Engine::Ref<Panterra::Utility::BaseButton> purchase;
    Engine::Ref<Engine::Text> value, oldValue, cost, oldCost;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::GameObject> live;  // the infinite-life badge
    Engine::Ref<LanguageTextManager> liveText;
    Engine::Ref<Engine::GameObject> best, popular, x2, xHalf;
    ENGINE_FIELDS(DiamondView, purchase, value, oldValue, cost, oldCost, icon, live, liveText, best, popular, x2, xHalf)

    DiamondItemData data;  // the row shown

    // Tab form: the whole item, the buy button's listeners replaced by the purchase of this row.
    void SetData(const DiamondItemData& data, std::function<void()> action);
    // Popup form: the amount, icon, badge, price and marks; one more buy listener, the earlier ones stay.
    void SetData(const DiamondItemData& data, const std::string& iconSprite, std::function<void()> action);

    // Half of a catalogue price text: "$" removed, read as a number, x 0.5 + 0.005, written with 7
    // significant digits, then "$" ("$9.99" gives "5$"). Culture-free; a text that does not read gives 0.
    static std::string HalfValue(const std::string& cost);
    // The life badge's duration for `live` hours under that event: none below 0.01 h.
    static std::string LiveDuration(float liveHours, DiamondEventType kind, const std::string& hoursWord,
                                    const std::string& minutesWord);

private:
    void ShowAmountAndPrice(DiamondEventType kind, bool full);
    void ShowBadge(DiamondEventType kind);
    void AddBuyListener(std::function<void()> action);
};

}  // namespace Panterra::Shop
