#pragma once
// The upgrade screen of one restaurant: the restaurant's board (an addressable object placed under `board`)
// and its food and machine item pictures. The board and pictures are loaded only when the restaurant
// changes; FetchSprite makes the restaurant the loaded one. Initialized gives the foods and machines the
// player has reached their first level (saved with the next save). The exit button and the back key hide
// the board and run actionClose at once; once it has hidden: actionExit, the road's upgrade buttons
// checked again, a music clip, and, when something was bought (the menu's upgradedItem), the free-coin
// offer if the coins left pay for no further upgrade.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/ERestaurant.h"
#include "data/gamedata/FoodData.h"
#include "data/gamedata/MachineData.h"
#include "foundation/popup/PopupBase.h"

struct IdentifiSpriteData;
namespace Panterra::Utility {
class BaseButton;
}

class PopupUpgrade : public PopupBase {
public:
    using ERestaurant = Panterra::GameData::ERestaurant;
    static constexpr int kNoUpgradeValue = 1'000'000'000;

    Engine::Ref<Engine::GameObject> board;         // the parent of the restaurant's board
    std::vector<std::string> iconPropertyUpgrade;  // first: the amount (slots) icon, second: the cook-time icon
    std::vector<std::string> tagPriceUpgrade;      // the items' price tags: first locked, second price, third top
    Engine::Ref<Panterra::Utility::BaseButton> buttonExit;
    ENGINE_FIELDS_BASE(PopupUpgrade, PopupBase, board, iconPropertyUpgrade, tagPriceUpgrade, buttonExit)

    Engine::Ref<Engine::GameObject> CurrentRestaurantObject;  // the board of CurrentRestaurant
    std::optional<ERestaurant> CurrentRestaurant;             // none until a board was loaded
    std::string Restaurant;                                   // the loaded restaurant's name
    std::shared_ptr<const IdentifiSpriteData> foodUpgrade, machineUpgrade;

    // What the last initialisation gave it.
    std::vector<Panterra::GameData::FoodData> rawFoodData;
    std::vector<Panterra::GameData::MachineData> rawMachineData;
    Action actionClose, actionExit;

    const std::vector<Panterra::GameData::FoodData>& FoodDatas() const { return rawFoodData; }
    const std::vector<Panterra::GameData::MachineData>& MachineDatas() const { return rawMachineData; }
    const std::shared_ptr<const IdentifiSpriteData>& FoodItemUpgrade() const { return foodUpgrade; }
    const std::shared_ptr<const IdentifiSpriteData>& MachineItemUpgrade() const { return machineUpgrade; }

    virtual void FetchSprite(ERestaurant restaurant, std::shared_ptr<const IdentifiSpriteData> foodUpgrade,
                             std::shared_ptr<const IdentifiSpriteData> machineUpgrade);
    virtual void Initialized(std::vector<Panterra::GameData::FoodData> rawFoodData,
                             std::vector<Panterra::GameData::MachineData> rawMachineData, Action actionClose,
                             Action actionExit);
    // Level 1 for every food (machine) reached (levelUnlock at most the smaller of the unlocked and the
    // highest map level) that has no saved level yet. Nothing is saved here.
    void CheckFoodUnlocked();
    void CheckMachineUnlocked();
    void CheckMaxUpgrade() {
        CheckFoodUnlocked();
        CheckMachineUnlocked();
    }
    // The cheapest next step (prices above 0) of the owned items below their top level; kNoUpgradeValue
    // for none.
    int GetMinUpgradeValue() const;
    // The exit: hides the board, runs actionClose now and the close steps once hidden.
    void Exit();
    // The free-coin offer after a purchase: nothing while the coins pay for an upgrade; a new day resets the
    // day's gifts first; the offer needs the switch on and the day's gifts and amount below their limits.
    void CheckFreeCoin();

private:
    void AfterHidden();
};
