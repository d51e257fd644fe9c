/*
 * Follows an upgrade from the tap on a board item to the stored player data. A tap opens the
 * locked, top-level or confirmation popup; confirming either takes the coins or asks for diamonds
 * to cover the rest, and too few diamonds lead to the shop. Other tests cover the figures shown,
 * the cheapest next price, the recommended item and items that carry others along. The payment
 * tests compare the stored copy with the player in memory, so a payment saved without its level
 * would show.
 */
#include <gtest/gtest.h>

#include "app/UpgradeMacaroonOven.h"
#include "app/UpgradeMazipanCat.h"
#include "app/UpgradePropertyMax.h"
#include "app/UpgradeSteakPlate.h"
#include "app/ViewUpgradeProperty.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/LanguageTextManager.h"
#include "tests/app/upgrade/UpgradeWorld.h"

namespace UpgradeTesting {
namespace {

// The missing coins are divided by ten and rounded up: 250 of 1000 lacks 750, hence 75, while 0 of
// 1001 needs a 101st diamond for the last coin. With 40 of 40 nothing is missing and the price is
// 0. The last pair gives 3,000,000,001, past the signed 32-bit range, so the calculation has to
// stay in 64 bits.
TEST(UpgradeItemBase, DiamondsPayTheMissingCoinsOnePerTenRoundedUp) {
    struct Case {
        std::int64_t coins, price, diamonds;
    };
    for (const Case& c : {Case{250, 1000, 75}, Case{0, 1001, 101}, Case{999, 1000, 1}, Case{0, 1000, 100},
                          Case{40, 40, 0}, Case{0, 30'000'000'001, 3'000'000'001}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " of " + std::to_string(c.price));
        EXPECT_EQ(UpgradeItemBase::DiamondPrice(c.coins, c.price), c.diamonds);
    }
}

// Shares the walk up to the open donut confirmation, which buys level 2 for 40 coins. The tests
// set coins and diamonds before calling it, and Confirm() then either completes the purchase or
// brings up the diamond offer, depending on the balance.
class Purchase : public UpgradeWorld {
protected:
    // The donut's confirmation, open; the donut at level 1 (price 40).
    UpgradeItemBase* DonutConfirmation() {
        Board();
        UpgradeItemBase* donut = Item("Donut");
        EXPECT_NE(donut, nullptr);
        if (!donut) return nullptr;
        EXPECT_EQ(donut->CurrentLevel(), 1);
        EXPECT_EQ(donut->CurrentPrice(), 40);
        donut->Release();
        kit.world.RunFor(0.5f);
        EXPECT_TRUE(Showing(menu->ConfirmUpgrade));
        // Reading the spends also empties the list. Dropping them here means that the next
        // Spends() holds just what the confirmation caused.
        Spends();
        return donut;
    }
    void Confirm() {
        menu->ConfirmUpgrade->ButtonUpgrade()->Release();
        kit.world.RunFor(0.5f);
    }
};

TEST_F(Purchase, EnoughCoinsBuyTheLevelAndOneSaveHoldsPaymentAndLevel) {
    Coins(40);
    UpgradeItemBase* donut = DonutConfirmation();
    ASSERT_NE(donut, nullptr);
    Confirm();
    EXPECT_EQ(UserDatabaseController::UserAssetSecondaryCurrency(), 0);
    EXPECT_EQ(Level("Donut"), 2);
    EXPECT_EQ(donut->CurrentLevel(), 2);
    EXPECT_EQ(donut->CurrentPrice(), 120);
    EXPECT_TRUE(menu->upgradedItem);
    EXPECT_EQ(Spends(), std::vector<std::string>{"panterra_coin_spend(coin=40, where=upgrade_item)"});
    auto stored = Stored();
    EXPECT_EQ(stored.ToRawJson(), Panterra::UserData::MainPlayerData::currentPlayer->ToRawJson())
        << "the save holds the payment and the level";
}

TEST_F(Purchase, TooFewCoinsArePaidUpInDiamondsAndTooFewDiamondsOpenTheShopTakingNothing) {
    // 30 of 40 coins lacks 10, which is one diamond. The purchase then takes all 30 coins and 1 of
    // the 5 diamonds, and reports them as two spends, coins first.
    Coins(30);
    Diamonds(5);
    ASSERT_NE(DonutConfirmation(), nullptr);
    Confirm();
    ASSERT_TRUE(Showing(menu->NotEnoughCoin));
    EXPECT_EQ(menu->NotEnoughCoin->currentCoinValue->text, "30/40");
    EXPECT_EQ(menu->NotEnoughCoin->diamonValue->text, "1");
    menu->NotEnoughCoin->buttonUpgrade->Release();
    kit.world.RunFor(0.5f);
    EXPECT_EQ(UserDatabaseController::UserAssetSecondaryCurrency(), 0);
    EXPECT_EQ(UserDatabaseController::UserAssetPrimaryCurrency(), 4);
    EXPECT_EQ(Level("Donut"), 2);
    EXPECT_EQ(Spends(), (std::vector<std::string>{"panterra_coin_spend(coin=30, where=upgrade_item)",
                                                  "panterra_gem_spend(diamond=1, where=upgrade_item)"}));
    EXPECT_EQ(Stored().ToRawJson(), Panterra::UserData::MainPlayerData::currentPlayer->ToRawJson());

    // The next level (120) with 0 coins and 4 diamonds: 12 are asked, the shop opens, nothing is taken.
    UpgradeItemBase* donut = Item("Donut");
    donut->Release();
    kit.world.RunFor(0.5f);
    Confirm();
    ASSERT_TRUE(Showing(menu->NotEnoughCoin));
    EXPECT_EQ(menu->NotEnoughCoin->diamonValue->text, "12");
    menu->NotEnoughCoin->buttonUpgrade->Release();
    kit.world.RunFor(0.5f);
    auto& shop = kit.Popups()->DiamondIBShop;
    ASSERT_TRUE(Showing(shop));
    EXPECT_EQ(UserDatabaseController::UserAssetPrimaryCurrency(), 4);
    EXPECT_EQ(Level("Donut"), 2);
    EXPECT_TRUE(Spends().empty());
    shop->Exit();
    kit.world.Steps(30);
    EXPECT_TRUE(Showing(menu->ConfirmUpgrade)) << "the shop's exit shows the confirmation again";
}

TEST_F(Purchase, ABalanceThatFellAfterThePriceWasShownIsAskedAgainWithTheNewFigures) {
    Coins(30);
    Diamonds(5);
    UpgradeItemBase* donut = DonutConfirmation();
    ASSERT_NE(donut, nullptr);
    Confirm();
    ASSERT_TRUE(Showing(menu->NotEnoughCoin));
    Coins(0);  // spent elsewhere while the popup showed
    // With 0 coins the whole 40 is missing, so the price is now 4 rather than the 1 shown. The 5
    // diamonds would cover it, yet nothing is taken: a price above the one on screen has to be
    // shown and accepted first.
    menu->NotEnoughCoin->buttonUpgrade->Release();
    kit.world.Steps(30);
    ASSERT_TRUE(Showing(menu->NotEnoughCoin));
    EXPECT_EQ(menu->NotEnoughCoin->currentCoinValue->text, "0/40");
    EXPECT_EQ(menu->NotEnoughCoin->diamonValue->text, "4");
    EXPECT_EQ(UserDatabaseController::UserAssetPrimaryCurrency(), 5);
    EXPECT_EQ(Level("Donut"), 1);
    kit.world.ExpectLogged(Engine::LogLevel::Warning, "the diamond price rose from 1 to 4");
}

// Starts the player at 6 on the road and as the highest level, past the donut's opening but short
// of Sprinkles, which opens at 8. One board thus shows locked and open items together.
class Items : public UpgradeWorld {
protected:
    Items() : UpgradeWorld(6, 6) {}
};

TEST_F(Items, EachItemShowsItsStateAndItsTapOpensTheMatchingPopup) {
    PopupUpgrade* board = Board();
    ASSERT_NE(board, nullptr);
    // Locked: Sprinkles opens at 8.
    UpgradeItemBase* sprinkles = Item("Sprinkles");
    ASSERT_NE(sprinkles, nullptr);
    EXPECT_FALSE(sprinkles->IsUnlocked());
    EXPECT_TRUE(sprinkles->boxLock->activeSelf());
    // The three tag sprites follow the item's state: 0 for locked, 1 for one that can still be
    // upgraded, 2 for the top level.
    EXPECT_EQ(sprinkles->tag->sprite, board->tagPriceUpgrade[0]);
    EXPECT_FALSE(sprinkles->priceObject->activeSelf());
    sprinkles->Release();
    kit.world.RunFor(0.5f);
    ASSERT_TRUE(Showing(menu->UpgradeLock));
    EXPECT_EQ(menu->UpgradeLock->keyMessage, "upgrade_lock_message");
    EXPECT_EQ(menu->UpgradeLock->message->languageId, "upgrade_lock_message");
    ASSERT_EQ(menu->UpgradeLock->messageMultilanguageParams.size(), 1u);
    EXPECT_EQ(Engine::Format("{0}", menu->UpgradeLock->messageMultilanguageParams[0]), "8");
    menu->UpgradeLock->buttonOk->Release();
    kit.world.Steps(30);

    // At the top level: the third tag, no price, the top-level popup with its profit.
    UserDatabaseController::SetUserAssetFood("Donut", 3);
    UpgradeItemBase* donut = Item("Donut");
    // The level was changed in the player data and not through the item, so Refresh() is needed
    // before its state, tag and icon follow.
    donut->Refresh();
    EXPECT_TRUE(donut->IsMaxLevel());
    EXPECT_EQ(donut->tag->sprite, board->tagPriceUpgrade[2]);
    EXPECT_FALSE(donut->priceObject->activeSelf());
    EXPECT_EQ(donut->icon->sprite, "upgrade_Donut_3");
    donut->Release();
    kit.world.RunFor(0.5f);
    ASSERT_TRUE(Showing(menu->UpgradeMax));
    auto rows = menu->UpgradeMax->Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->currentValue->text, "9");
    const int builds = menu->UpgradeMax->rowBuilds;
    menu->UpgradeMax->Initialized("Donut", 3, "Donut", "", {4, 6, 9}, {}, {});
    EXPECT_EQ(menu->UpgradeMax->rowBuilds, builds) << "the same item keeps its rows";
    menu->UpgradeMax->buttonExit->Release();
    kit.world.Steps(30);

    // A machine below the top: the price, and rows of slots and cook time.
    struct Case {
        const char* item;
        std::vector<std::pair<std::string, std::string>> rows;  // current, next of the rows shown
    };
    // The fryer changes two values, slots from 2 to 3 and cook time from 6 to 5, so it has two
    // visible rows; the box changes its slots alone and has one.
    for (const Case& c : {Case{"DonutFryer", {{"2", "3"}, {"6", "5"}}}, Case{"DonutBox", {{"2", "3"}}}}) {
        SCOPED_TRACE(c.item);
        UpgradeItemBase* machine = Item(c.item);
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(machine->txtPrice->text, "60");
        EXPECT_EQ(machine->tag->sprite, board->tagPriceUpgrade[1]);
        machine->Release();
        kit.world.RunFor(0.5f);
        ASSERT_TRUE(Showing(menu->ConfirmUpgrade));
        std::vector<std::pair<std::string, std::string>> shown;
        for (auto* row : menu->ConfirmUpgrade->Rows())
            if (row->gameObject().activeSelf()) shown.emplace_back(row->currentValue->text, row->nextValue->text);
        EXPECT_EQ(shown, c.rows);
        menu->ConfirmUpgrade->ButtonExit()->Release();
        kit.world.Steps(30);
    }

    // A row whose two values are equal is hidden.
    kit.Popups()->ShowConfirmUpgrade("x", 1, "t", 5, "coin", {4, 4}, {1, 2}, {}, {}, {});
    kit.world.RunFor(0.5f);
    auto confirmRows = menu->ConfirmUpgrade->Rows();
    ASSERT_EQ(confirmRows.size(), 2u);
    EXPECT_FALSE(confirmRows[0]->gameObject().activeSelf());
    EXPECT_TRUE(confirmRows[1]->gameObject().activeSelf());
}

TEST_F(Items, TheBoardGivesReachedItemsTheirFirstLevelWithoutSavingAndPricesTheCheapestNextStep) {
    // Road 6, highest 6.
    UserDatabaseController::SetUserAssetCurrentMapLevelUnlock(8);
    const std::string before = Stored().ToRawJson();
    PopupUpgrade* board = Board();
    ASSERT_NE(board, nullptr);
    // The unlock value was raised to 8 above, yet the first level goes by 6: a food that opens at
    // 6 gets level 1, one that opens at 8 stays at 0. These levels exist in memory alone, so the
    // stored data must still equal the copy taken before the board opened.
    for (const auto& f : board->FoodDatas()) EXPECT_EQ(Level(f.type), f.levelUnlock <= 6 ? 1 : 0) << f.type;
    EXPECT_EQ(Stored().ToRawJson(), before) << "nothing is saved by the board";

    EXPECT_EQ(board->GetMinUpgradeValue(), 40);
    for (const auto& f : board->FoodDatas()) UserDatabaseController::SetUserAssetFood(f.type, 3);
    EXPECT_EQ(board->GetMinUpgradeValue(), 60) << "foods at their top level and missing ones are left out";
    for (const auto& m : board->MachineDatas()) UserDatabaseController::SetUserAssetMachine(m.type, 3);
    EXPECT_EQ(board->GetMinUpgradeValue(), PopupUpgrade::kNoUpgradeValue);
    // Prices are indexed by the level held, so upgrade[1] is the step from level 1 to 2. With this
    // food back at 1 it is the one item with a next step, and a price of 0 taken as real would
    // come out as the minimum.
    board->rawFoodData[0].upgrade[1].price = 0;
    UserDatabaseController::SetUserAssetFood(board->rawFoodData[0].type, 1);
    EXPECT_EQ(board->GetMinUpgradeValue(), PopupUpgrade::kNoUpgradeValue) << "a price of 0 is no upgrade";
}

TEST_F(Items, TheRecommendationTakesTheHighestLevelReachedThenTheLowestPriorityThenBoardOrder) {
    Board();
    Coins(1000);
    UserDatabaseController::SetUserAssetCurrentMapLevel(6);
    auto* controller = FindService<RestaurantUpgradeController>();
    ASSERT_NE(controller, nullptr);
    struct Pick {
        int priority, level, price;
    };
    struct Case {
        const char* name;
        Pick first, second;
        int tagged;  // 0, 1, or -1 for none
    };
    // Level 7 is not reached at map level 6, so 5 wins; of 4 and 5 the higher wins; at equal
    // levels priority 1 beats 3; full ties go to the earlier board item. With 1000 coins a price
    // of 5000 drops an item out, even one with the better level.
    const Case cases[] = {
        {"levels 5 and 7 at map level 6", {1, 5, 10}, {1, 7, 10}, 0},
        {"levels 4 and 5", {1, 4, 10}, {1, 5, 10}, 1},
        {"priorities 3 and 1", {3, 5, 10}, {1, 5, 10}, 1},
        {"equal keys", {2, 5, 10}, {2, 5, 10}, 0},
        {"the better one unaffordable", {1, 5, 10}, {1, 6, 5000}, 0},
        {"none affordable", {1, 5, 5000}, {1, 5, 5000}, -1},
    };
    UpgradeItemBase* pair[2] = {Item("Donut"), Item("ChocolateIcing")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marking each item as locked leaves the pair set up below as the sole candidates, and
        // clearing the tags removes the previous row's choice.
        for (auto& item : controller->items) {
            item->SetRecommendTagActive(false);
            item->isUnlocked = false;
        }
        const Pick picks[2] = {c.first, c.second};
        for (int i = 0; i < 2; ++i) {
            // The fields are written directly to give each row its own figures. At level 1 the
            // price is read from index 1, but the priority and the recommended level from index 0,
            // hence the shape of the three lists.
            pair[i]->isUnlocked = true;
            pair[i]->isMaxLevel = false;
            pair[i]->currentLevel = 1;
            pair[i]->priceUpgrade = {0, picks[i].price};
            pair[i]->recommendPriority = {picks[i].priority, 0};
            pair[i]->levelRecommend = {picks[i].level, 0};
        }
        controller->SelectRecommendItem();
        for (int i = 0; i < 2; ++i) EXPECT_EQ(pair[i]->recommendTag->activeSelf(), c.tagged == i) << i;
    }
}

// Levels that follow the bought one land in the same save.
TEST_F(Items, SisterLevelsFollowTheItemInTheSameSave) {
    struct Case {
        std::function<UpgradeItemBase*(Engine::GameObject*)> make;
        std::string type;
        bool food;
        std::vector<std::string> sisters;
    };
    // Returns a maker that remembers the food's name and builds the item later, on the object it
    // is given. The name must be a value of EFood, since the parsed result is dereferenced at
    // once.
    auto food = [](const char* type) {
        return [type](Engine::GameObject* go) {
            auto* item = go->AddComponent<UpgradeMazipanCat>();
            item->foodType = *Engine::EnumParse<Panterra::GameData::EFood>(type);
            return static_cast<UpgradeItemBase*>(item);
        };
    };
    const std::vector<Case> cases = {
        {[](Engine::GameObject* go) {
             auto* item = go->AddComponent<UpgradeMacaroonOven>();
             item->machineType = Panterra::GameData::EMachine::MacaroonOvenBlue;
             return static_cast<UpgradeItemBase*>(item);
         },
         "MacaroonOvenBlue",
         false,
         {"MacaroonOvenGreen", "MacaroonOvenPink"}},
        {[](Engine::GameObject* go) {
             auto* item = go->AddComponent<UpgradeSteakPlate>();
             item->machineType = Panterra::GameData::EMachine::EntreeSteakPlates;
             return static_cast<UpgradeItemBase*>(item);
         },
         "EntreeSteakPlates",
         false,
         {"EntreeFishPlates"}},
        {food("GreenGelato"), "GreenGelato", true, {"YellowGelato", "PinkGelato"}},
        {food("MarzipanCatGreen"), "MarzipanCatGreen", true, {"MarzipanCatYellow", "MarzipanCatPink"}},
        {food("Donut"), "Donut", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        if (c.food) UserDatabaseController::SetUserAssetFood(c.type, 1);
        else UserDatabaseController::SetUserAssetMachine(c.type, 1);
        auto* item = c.make(Engine::GameObject::Create(c.type));
        item->initialize(menu, kit.Popups());
        item->UpgradeItem(item->type, item->isFood);
        auto stored = Stored();
        // Looks in the first country's food or machine list and gives 0 for a missing key, so a
        // sister that was not saved fails as 0 against 2.
        auto levelIn = [&](const std::string& type, bool isFood) {
            for (const auto& e : isFood ? stored.UserProgressData()->countries.front().foodUpgrade
                                        : stored.UserProgressData()->countries.front().machineUpgrade)
                if (e.key == type) return e.value;
            return 0;
        };
        EXPECT_EQ(levelIn(c.type, c.food), 2);
        for (const auto& s : c.sisters) EXPECT_EQ(levelIn(s, c.food), 2) << s;
        // The earlier rows left both yellow items at 2, which makes 4. Upgrading the donut must
        // not change that sum, so this row has to come after the gelato and cat rows.
        if (c.sisters.empty()) {
            EXPECT_EQ(Level("YellowGelato") + Level("MarzipanCatYellow"), 4) << "no colour moved on with it";
        }
    }
    kit.world.ExpectLogged(Engine::LogLevel::Warning, "the board's");

    // The family items show the family's name.
    UserDatabaseController::SetUserAssetFood("MarzipanCatGreen", 1);
    auto* cat = Engine::GameObject::Create("Cat")->AddComponent<UpgradeMazipanCat>();
    cat->foodType = Panterra::GameData::EFood::MarzipanCatGreen;
    cat->initialize(menu, kit.Popups());
    cat->Release();
    kit.world.RunFor(0.5f);
    EXPECT_EQ(cat->Data.name, "Marzinpan Cat");
}

}  // namespace
}  // namespace UpgradeTesting
