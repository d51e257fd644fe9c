#pragma once
// A closed gift box or restaurant gate: how many tickets it still needs, a button that finds a level whose
// ticket is still to win, and a ticket pack to buy. OK and exit hide the popup, then run the caller's
// action; the back key presses exit. A purchase attempt closes the popup for good (the next request builds
// a new one); its answer reaches only a popup that still lives.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/gamedata/StringData.h"
#include "foundation/popup/PopupBase.h"
#include "shop/records/TicketsItem.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
namespace Panterra::Utility {
class BaseButton;
}
class LanguageTextManager;

class PopupGiftLevel : public PopupBase {
public:
    Engine::Ref<Panterra::Utility::BaseButton> buttonOk, buttonExit, buttonBuy;
    Engine::Ref<LanguageTextManager> message, buttonOkText;
    Engine::Ref<Engine::Text> _amount, cost, saleOff;
    Engine::Ref<Engine::Image> package;
    std::vector<std::string> sprites;                       // the three packs' pictures
    VeloraModule::DataStorage::StringData shopTicketsData;  // JSON array of TicketsItem, at least three
    ENGINE_FIELDS_BASE(PopupGiftLevel, PopupBase, buttonOk, buttonExit, buttonBuy, message, buttonOkText, _amount, cost,
                       saleOff, package, sprites, shopTicketsData)

    std::vector<Panterra::Shop::TicketsItem> datas;  // read from shopTicketsData by Initialized
    int option = 0;                                  // the pack offered
    Action buy;                                      // the caller's: runs after every purchase attempt

    // What the last initialisation gave it.
    std::int64_t current{};
    int target{};
    Action actionOk{};
    Action actionExit{};

    // The pack offered for a ticket target: below 24 the first, 25 to 50 the second, 24 and above 50 the
    // third; and its sale label.
    static int PackFor(int target);
    static const char* SaleOffFor(int target);

    virtual void Initialized(std::int64_t current, int target, Action actionOk, Action actionExit, Action buy);
    // Buys the offered pack. Once the store has answered: when the current country's tickets reach target,
    // the player is saved (forced, with the cloud copy), the country and its map load again and the
    // level-scoped services are cleared; in every case the buy button is usable again, `buy` runs and the
    // popup closes. Nothing while a purchase of this popup is under way.
    void Buy(int target);

private:
    void Purchased(int target);
    bool purchasing_ = false;
};
