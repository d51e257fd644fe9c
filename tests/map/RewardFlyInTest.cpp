// The reward fly-ins: what a level carried flies from the played level's button into the counters and is
// credited as it lands, each carried value cleared in its own credit's save; the game-wide service's icon
// counts and timing; booster keys; and the counters that count to a currency's new value.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/remote/FirebaseEvents.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/PlayerStore.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "map/GemCoinEffectController.h"
#include "map/GuiUpdateValue.h"
#include "retention/CupcakeShopButton.h"
#include "shop/IAPManager.h"
#include "tests/level/kit/MoneyProbe.h"
#include "tests/map/RoadFixture.h"

namespace {

using Panterra::UserData::MainPlayerData;

using LevelKit::Money;
using LevelKit::MoneyOf;
using LevelKit::Now;
using LevelKit::Stored;
using RoadKit::RoadFixture;
using UDB = Panterra::UserData::UserDatabaseController;

// The road on the "menu" scene with a fly-in that makes icons, level 7 just played.
struct FlyInRig {
    RoadFixture road;
    MenuCreatCoinGemHandle* flyIn = nullptr;
    Engine::GameObject* icons = nullptr;
    // The scene is loaded before Build so that the road is made inside it. Level 7 becomes the
    // current level, whose button the carried rewards fly from.
    explicit FlyInRig(int limit = 8) : road(limit, 12) {
        Engine::SceneManager::LoadNow("menu");
        Build();
        UDB::SetUserAssetCurrentMapLevel(7);
    }
    // Kept apart from the constructor because one test destroys the menu and builds it a second
    // time on the same player data. The fly-in's fields are filled in before the start-up runs.
    void Build() {
        road.Build();
        flyIn = road.menu->menuCreatCoinGemHandle.Get();
        flyIn->collectItem.key = "prefabs/CollectItem";
        icons = RoadFixture::Ui("Icons", &flyIn->gameObject(), {10, 10});
        flyIn->content = icons;
        flyIn->coin = "coin";
        flyIn->gem = "diamond";
        flyIn->ticket = "ticket";
        flyIn->coinUI = RoadFixture::Ui("CoinCounter", &flyIn->gameObject(), {50, 50}, {-300, 800, 0});
        flyIn->gemUI = RoadFixture::Ui("GemCounter", &flyIn->gameObject(), {50, 50}, {300, 800, 0});
        flyIn->boosterUI = RoadFixture::Ui("Boosters", &flyIn->gameObject(), {50, 50});
        flyIn->infinityLife = RoadFixture::Ui("Infinity", &flyIn->gameObject(), {50, 50});
        road.RunStartUp();
    }
    // Sets what a finished level would leave behind and writes it to the database, so the stored
    // copy holds the carried values too.
    static void Carry(std::int64_t coins, std::int64_t diamonds, int tickets) {
        UDB::SetUserTempSecondaryCurrency(coins);
        UDB::SetUserTempPrimaryCurrency(diamonds);
        UDB::SetTempTicket(tickets);
        UDB::UpdateToDB();
    }
    // Flying icons are children of this container, so the child count is the number still in the
    // air.
    std::size_t Icons() const { return icons->transform().childCount(); }
    Engine::TestWorld& world() { return road.kit.world; }
};

// The coin rows sit on the edges of the icon counts: up to 600 gives 6, up to 1000 gives 10, and
// 1001 gives 13. Small amounts of diamonds and tickets fly one icon per unit.
TEST(AfterLevelFlyIn, EachCarriedValueFliesItsIconsAfterASecondAndIsCreditedAsTheyLand) {
    struct Case {
        const char* name;
        std::int64_t coins, diamonds;
        int tickets;
        std::size_t icons;
    };
    const std::vector<Case> cases{
        {"600 coins", 600, 0, 0, 6},    {"601 coins", 601, 0, 0, 10}, {"1000 coins", 1000, 0, 0, 10},
        {"1001 coins", 1001, 0, 0, 13}, {"7 diamonds", 0, 7, 0, 7},   {"2 tickets", 0, 0, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlyInRig rig;
        FlyInRig::Carry(c.coins, c.diamonds, c.tickets);
        UDB::SetTempTicket(c.tickets);
        const Money before = Now();
        rig.flyIn->Init();
        rig.world().RunFor(0.95f);
        EXPECT_EQ(rig.Icons(), 0u) << "the flights begin 1 s after Init";
        rig.world().RunFor(0.1f);
        EXPECT_EQ(rig.Icons(), c.icons);
        // Coin and diamond icons leave 0.05 s apart, ticket icons together. For 600 coins that
        // adds 6 x 0.05 = 0.3 s, so the credit falls between 2.45 s and 2.6 s after Init; for
        // tickets it falls between 2.15 s and 2.3 s.
        const float staggered = c.tickets > 0 ? 0 : 0.05f * static_cast<float>(c.icons);
        rig.world().RunFor(1.1f + staggered);
        EXPECT_EQ(Now().coins, before.coins) << "not before the icons have landed";
        EXPECT_EQ(Now().diamonds, before.diamonds);
        rig.world().RunFor(0.15f);
        const Money after = Now();
        EXPECT_EQ(rig.Icons(), 0u);
        EXPECT_EQ(after.coins, before.coins + c.coins);
        EXPECT_EQ(after.diamonds, before.diamonds + c.diamonds);
        // Tickets are not paid again on landing; their flight just clears the carried value. Coins
        // and diamonds are added to the balance at that point.
        EXPECT_EQ(after.tickets, before.tickets) << "the level end counted them";
        EXPECT_EQ(after.carriedCoins + after.carriedDiamonds + after.carriedTickets, 0);
        // Comparing the stored copy as well shows that a restart right after the credit would find
        // the coins paid and nothing left to pay.
        const Money stored = Stored();
        EXPECT_EQ(stored.coins, after.coins) << "the credit and its clear in one save";
        EXPECT_EQ(stored.carriedCoins + stored.carriedDiamonds + stored.carriedTickets, 0);
    }
}

TEST(AfterLevelFlyIn, NothingCarriedOrNoButtonForTheLevelFliesNothingAndStartsNoAfterWinSequence) {
    for (const bool noButton : {false, true}) {
        SCOPED_TRACE(noButton ? "no button for the current level" : "nothing carried");
        FlyInRig rig;
        FlyInRig::Carry(noButton ? 300 : 0, 0, 0);
        // Level 99 has no button on this road, so there is no place to fly from. The 300 coins
        // must stay carried and not be dropped or credited unseen.
        if (noButton) UDB::SetUserAssetCurrentMapLevel(99);
        rig.flyIn->Init();
        // Six seconds is well past the moment at which a win would have opened the next level, so
        // the zero openings below are not just early.
        rig.world().RunFor(6);
        EXPECT_EQ(rig.Icons(), 0u);
        EXPECT_EQ(rig.road.popup->openings, 0) << "no after-win sequence";
        EXPECT_EQ(Now().carriedCoins, noButton ? 300 : 0) << "kept for the next opening";
    }
}

TEST(AfterLevelFlyIn, AWinStartsTheAfterWinSequenceAndTheNextLevelOpensByItself) {
    FlyInRig rig;
    FlyInRig::Carry(120, 0, 0);
    rig.flyIn->Init();
    rig.world().RunFor(3.5f);
    EXPECT_EQ(rig.road.popup->openings, 1);
}

// The three flights start together but end apart, because their stagger depends on the icon count:
// 1 ticket first, then 3 diamonds, then the 6 icons of 500 coins. The checks at 2.25 s and 2.45 s
// fall between those landings.
TEST(AfterLevelFlyIn, EachFlightClearsOnlyWhatItPaysAndAMapLeftMidFlightPaysTheRestOnceNextTime) {
    FlyInRig rig;
    FlyInRig::Carry(500, 3, 1);
    const Money before = Now();
    rig.flyIn->Init();
    rig.world().RunFor(2.25f);  // the ticket flight, not staggered, has ended
    Money m = Now();
    EXPECT_EQ(m.carriedTickets, 0);
    EXPECT_EQ(m.carriedCoins, 500) << "left until its own credit";
    EXPECT_EQ(m.carriedDiamonds, 3);
    rig.world().RunFor(0.2f);  // the diamonds' 3 icons landed and credited; the coins' 6 not yet
    EXPECT_EQ(Now().diamonds, before.diamonds + 3);
    EXPECT_EQ(Now().carriedDiamonds, 0);
    EXPECT_EQ(Now().coins, before.coins);

    // The map left now: the coins stay stored, in what a restart reads too.
    Engine::Destroy(&rig.road.menu->gameObject());
    // The coin flight would have landed within this time. With its map gone it must not credit
    // anything, and the carried 500 stays for the next opening.
    rig.world().RunFor(2);
    EXPECT_EQ(Now().coins, before.coins);
    EXPECT_EQ(Stored().carriedCoins, 500);

    // The next opening pays them exactly once.
    rig.Build();
    // The level is still 7 in the player data, so the new road finds the button again. Only the
    // coins are left to pay; a second credit of the 3 diamonds would show below.
    rig.flyIn->Init();
    rig.world().RunFor(5);
    EXPECT_EQ(Now().coins, before.coins + 500);
    EXPECT_EQ(Now().carriedCoins, 0);
    EXPECT_EQ(Now().diamonds, before.diamonds + 3);
    EXPECT_EQ(Stored().coins, before.coins + 500);
}

TEST(AfterLevelFlyIn, AnotherRewardsFlightLeavesTheCarriedValuesAsTheyAre) {
    FlyInRig rig;
    FlyInRig::Carry(400, 2, 0);
    const Money before = Now();
    // Diamonds come first and coins second in this call: 25 diamonds and 200 coins. The carried
    // 400 and 2 differ from both, so paying or clearing the wrong pair would show.
    rig.flyIn->CreateRewardMove(25, 200, &rig.flyIn->transform());
    rig.world().Step();
    EXPECT_EQ(rig.Icons(), 6u + 5u) << "6 coin and 5 diamond icons";
    rig.world().RunFor(2);
    EXPECT_EQ(Now().coins, before.coins + 200);
    EXPECT_EQ(Now().diamonds, before.diamonds + 25);
    EXPECT_EQ(Now().carriedCoins, 400);
    EXPECT_EQ(Now().carriedDiamonds, 2);
}

// Only an exact match with the unlock count holds the next level back. One ticket is carried, so a
// total of unlock + 1 means the count was already reached before this level, and the next level
// opens as usual.
TEST(AfterLevelFlyIn, TicketsJustReachingTheCupcakeUnlockShowTheCupcakeShopInsteadOfTheNextLevel) {
    struct Case {
        int offset;
        int openings;
    };
    for (const Case c : {Case{0, 0}, Case{-1, 1}, Case{1, 1}}) {
        SCOPED_TRACE(c.offset);
        FlyInRig rig;
        Engine::Instantiate(Engine::Prefab{"prefabs/BridgeDataHandle"});
        auto* boosters =
            Engine::Instantiate(Engine::Prefab{"prefabs/BoosterController"})->GetComponent<BoosterController>();
        ASSERT_NE(boosters, nullptr);
        // The threshold is read from the booster data, so the test follows a change of that
        // number.
        const int unlock = boosters->TicketToUnlockBooster(Panterra::GameData::EBooster::Cupcake);
        auto* shopObject = RoadFixture::Ui("CupcakeShop", &rig.road.content->gameObject(), {100, 100});
        rig.road.country->cupcakeShopButton = shopObject->AddComponent<CupcakeShopButton>();
        // The total already includes the carried ticket, since the level end counts it and the
        // flight does not add it again.
        UDB::UserAssetCurrentCountryData()->tickets = unlock + c.offset;
        FlyInRig::Carry(0, 0, 1);
        rig.flyIn->Init();
        rig.world().RunFor(5);
        EXPECT_EQ(rig.road.popup->openings, c.openings);
    }
}

TEST(BoosterFlyIn, InfiniteLivesFlyToTheirIconNumericKeysNameTheBoosterAndAnUnknownKeyStopsThere) {
    FlyInRig rig;
    const int cupcakes = UDB::UserAssetCurrentCupcake();
    rig.flyIn->CollectBooster(nullptr, {{"InfinityLive", 30}}, false);
    rig.world().Step();
    EXPECT_EQ(rig.Icons(), 30u);
    // Lets the 30 icons land first, so that the later counts start from an empty container.
    rig.world().RunFor(2);
    rig.flyIn->CollectBooster(nullptr, {{"3", 2}}, true);
    rig.world().RunFor(1.3f);
    EXPECT_EQ(UDB::UserAssetCurrentCupcake(), cupcakes + 2) << "\"3\" credits cupcakes";
    // The first pair flies its single icon, the unknown key ends the list, and the last pair is
    // not reached; skipping just the unknown pair would give 2 icons.
    rig.flyIn->CollectBooster(nullptr, {{"Cupcake", 1}, {"Nonsense", 4}, {"Cupcake", 1}}, true);
    rig.world().Step();
    EXPECT_EQ(rig.Icons(), 1u) << "the flight ends at the unknown pair";
    rig.world().RunFor(1.3f);
    rig.world().ExpectLogged(Engine::LogLevel::Error, "'Nonsense' names no booster");
}

// The coin rows mark the steps at 300 and 500. The diamond rows agree with one icon per five, at
// least 1 and at most 10: 4 gives 1, 54 gives 10, and 200 would give 40 but is held at 10.
TEST(GameWideFlyIn, IconCountsFollowTheAmountsAndDiamondsMoveTheCounterBeforeTheIcons) {
    struct Case {
        int coins, gems;
        std::size_t icons;
    };
    const std::vector<Case> cases{{300, 0, 3}, {301, 0, 5}, {500, 0, 5}, {501, 0, 10},
                                  {0, 4, 1},   {0, 5, 1},   {0, 54, 10}, {0, 200, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, " + std::to_string(c.gems) + " diamonds");
        FlyInRig rig;
        auto* effect = FindService<GemCoinEffectController>();
        ASSERT_NE(effect, nullptr);
        const Money before = Now();
        effect->CreateRewardMove(c.gems, c.coins, nullptr);
        // Checked before any frame has run, so the diamonds must be credited inside the call
        // itself. Coins wait for the landing.
        EXPECT_EQ(Now().diamonds, before.diamonds + c.gems) << "credited before the icons";
        rig.world().Step();
        EXPECT_EQ(effect->content->transform().childCount(), c.icons);
        // The coin credit falls in the same window for 3 icons as for 10, so this service's flight
        // time does not grow with the icon count.
        rig.world().RunFor(1.15f);
        EXPECT_EQ(Now().coins, before.coins) << "coins when the flight ends";
        rig.world().RunFor(0.1f);
        EXPECT_EQ(Now().coins, before.coins + c.coins);
    }
}

// The store's fly-in steps, reached from outside; never woken, so it is no second store.
struct StoreSteps : Panterra::Shop::IAPManager {
    using IAPManager::CollectDiamond;
    using IAPManager::MenuCollectTicket;
};

TEST(PurchaseFlyIn, TheStoresStepsFlyTheirIconsFromTheShopThroughBothServicesWithoutPayingAgain) {
    FlyInRig rig;
    auto* holder = Engine::GameObject::Create("StoreSteps");
    // Switched off before the component is added; on an active object the component would wake at
    // once and act as a second store.
    holder->SetActive(false);
    auto* store = holder->AddComponent<StoreSteps>();
    auto* effect = FindService<GemCoinEffectController>();
    ASSERT_NE(effect, nullptr);
    auto* shop = RoadFixture::Ui("ShopBuy", &rig.road.menu->gameObject(), {100, 100}, {200, -300, 0});
    const Money before = Now();
    store->CollectDiamond(shop, 0, 7);  // the purchase has granted them already
    rig.world().Step();
    // This step flies one icon per diamond, 7 for 7, unlike the game-wide reward move with its one
    // per five or so.
    ASSERT_EQ(effect->content->transform().childCount(), 7u);
    // After one frame an icon has hardly moved, so its height still gives away the starting point.
    EXPECT_NEAR(effect->content->transform().GetChild(0)->position().y, shop->transform().position().y, 0.5f)
        << "from the shop";
    // Tickets go through the map's own fly-in, so their icons are counted in the rig's container
    // and not in the game-wide service's.
    store->MenuCollectTicket(nullptr, 0, 3);
    rig.world().Step();
    EXPECT_EQ(rig.Icons(), 3u);
    rig.world().RunFor(2);
    // Both flights have ended by now, and the balances must be unchanged because the purchase paid
    // before the icons flew.
    EXPECT_EQ(Now().diamonds, before.diamonds);
    EXPECT_EQ(Now().tickets, before.tickets);
}

TEST(GuiUpdateValue, CountsFromTheShownValueToExactlyTheNewOneAndRestartsFromWhereItStands) {
    FlyInRig rig;
    auto* object = RoadFixture::Ui("Counter", &rig.road.menu->gameObject(), {100, 50});
    // Kept inactive until the text, the currency and the balance are set, because the counter
    // takes its first value when it is enabled.
    object->SetActive(false);
    auto* text = object->AddComponent<Engine::Text>();
    auto* counter = object->AddComponent<Panterra::UI::GuiUpdateValue>();
    counter->text = text;
    counter->currency = Panterra::GameData::ECurrency::Secondary;
    UDB::UserAssetCurrentCountryData()->coins = 100;
    object->SetActive(true);
    EXPECT_EQ(text->text, "100");

    std::vector<std::int64_t> shown;
    UDB::UpdateUserAssetSecondaryCurrency(1000);
    for (int frame = 0; frame < 70; ++frame) {
        // The value is recorded before the frame runs, so the first entry shows that the update
        // itself does not make the counter jump. The result of the last frame is checked on its
        // own below.
        shown.push_back(counter->_curValue);
        rig.world().Step();
    }
    EXPECT_EQ(shown.front(), 100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "never falls";
    EXPECT_EQ(counter->_curValue, 1100);
    EXPECT_EQ(text->text, "1100");

    UDB::UpdateUserAssetSecondaryCurrency(1000);
    rig.world().RunFor(0.5f);
    const std::int64_t midway = counter->_curValue;
    EXPECT_GT(midway, 1100);
    EXPECT_LT(midway, 2100);
    // The balance is 2100 while the counter is still on its way there. The new count must start
    // from the shown value, not jump to 2100 or back to 1100 first.
    UDB::UpdateUserAssetSecondaryCurrency(-2100);  // to 0, from where it stands
    EXPECT_EQ(counter->_curValue, midway);
    rig.world().RunFor(1.1f);
    EXPECT_EQ(counter->_curValue, 0);

    // A change made while the counter is hidden is not counted up later: the balance goes from 0
    // to 42, and enabling shows 42 straight away.
    object->SetActive(false);
    UDB::UpdateUserAssetSecondaryCurrency(42);
    object->SetActive(true);
    EXPECT_EQ(text->text, "42") << "the new value at once when shown";
}

}  // namespace
