/*
 * Tests the booster service on its own, together with the coin effect that delivers boosters.
 * MapBoosters brings up a world, optionally in the map scene, and instantiates the bridge data and
 * then the service. The tests change the saved player through the user database and ask the
 * service what is unlocked, what is in use and what a purchase costs. The saved data are shared
 * static state, so values are set explicitly or compared with what was there before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/BridgeDataHandle.h"
#include "map/GemCoinEffectController.h"
#include "platform/backend/Analytics.h"
#include "tests/level/LevelEndRig.h"

namespace {

using namespace LevelEnd;
using GD::EBooster;

// The booster service and its bridge data as the road map's scene brings them.
struct MapBoosters {
    // Declared first so that the world is running before the constructor body creates anything in
    // it.
    LevelRig kit;
    BoosterController* booster = nullptr;
    explicit MapBoosters(bool onTheMap = false) {
        if (onTheMap) {
            kit.loader->Load(kMenu, nullptr);
            // An EXPECT, because a fatal assertion returns from its function and cannot be used in
            // a constructor.
            EXPECT_TRUE(kit.world.RunUntil([] { return Engine::SceneManager::GetActiveScene().name() == kMenu; }, 10));
        }
        Engine::Instantiate(Engine::Prefab{"prefabs/BridgeDataHandle"});
        booster = Engine::Instantiate(Engine::Prefab{"prefabs/BoosterController"})->GetComponent<BoosterController>();
        // One frame for the two new objects to start before a test calls them.
        kit.world.Step();
    }
};

// The player's saved country becomes another one.
void MoveTo(const std::string& country) {
    // The name is kept in two places, and both are changed so that they agree.
    UserDatabaseController::UserAssetCurrentCountryData()->countryName = country;
    UserDatabaseController::SetUserAssetCurrentCountry(country);
}

TEST(BoosterController, UnlocksEverythingOutsideNewYorkAndThereByMapLevelOrTicketsForTheCupcake) {
    // The table: AvoidBurn 6, Lollipop 26, Cupcake 18 (tickets), DoubleCoin 9, InstantCook 16.
    struct Case {
        const char* name;
        const char* country;
        int maxLevel;
        int tickets;
        EBooster booster;
        bool unlocked;
    };
    // The limits are tried from both sides: level 15 against 16, and 17 tickets against 18. The
    // cupcake rows pair a high level with too few tickets and the reverse, so the level cannot be
    // what decides.
    const std::vector<Case> cases{
        {"Paris: whatever the table says", "Paris", 1, 0, EBooster::Lollipop, true},
        {"below the level", "NewYork", 15, 0, EBooster::InstantCook, false},
        {"at the level", "NewYork", 16, 0, EBooster::InstantCook, true},
        {"the cupcake ignores the level", "NewYork", 40, 17, EBooster::Cupcake, false},
        {"the cupcake at its tickets", "NewYork", 1, 18, EBooster::Cupcake, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MapBoosters rig;
        LevelRig::PlaceInNewYork(c.maxLevel, c.maxLevel);
        // The call adds to the balance, so the difference is passed: to reach 17 with 5 in hand it
        // adds 12.
        UserDatabaseController::UpdateUserAssetCurrentTicket(c.tickets -
                                                             UserDatabaseController::UserAssetCurrentTicket());
        // Comes after the placement, which would otherwise put the player back in New York.
        if (std::string(c.country) != "NewYork") MoveTo(c.country);
        EXPECT_EQ(rig.booster->IsBoosterUnlocked(c.booster), c.unlocked);
    }
    MapBoosters rig;
    EXPECT_EQ(rig.booster->LevelToUnlockBooster(EBooster::Lollipop), 26);
    EXPECT_EQ(rig.booster->TicketToUnlockBooster(EBooster::Cupcake), 18);
    EXPECT_EQ(rig.booster->GetBoosterDescription(EBooster::Helper), "booster_description_helper");
    EXPECT_EQ(rig.booster->BoosterBases().size(), 11u);
    // Adding the negative balance brings it to exactly 0, below the 18 needed.
    UserDatabaseController::UpdateUserAssetCurrentTicket(-UserDatabaseController::UserAssetCurrentTicket());
    EXPECT_FALSE(rig.booster->IsBoosterUnlockedByTicket(EBooster::Cupcake));
    UserDatabaseController::UpdateUserAssetCurrentTicket(18);
    EXPECT_TRUE(rig.booster->IsBoosterUnlockedByTicket(EBooster::Cupcake));
    // Back to 0 tickets, so the unlock in Paris can only come from the country.
    UserDatabaseController::UpdateUserAssetCurrentTicket(-18);
    MoveTo("Paris");
    EXPECT_TRUE(rig.booster->IsBoosterUnlockedByTicket(EBooster::Cupcake));
}

TEST(BoosterController, PlayPutsTheTickedBoostersIntoUseTakingOneEachAndTheResetReturnsNothing) {
    MapBoosters rig;
    EndRig::SetStock("AvoidBurn", 2);
    EndRig::SetStock("Helper", 1);
    EndRig::SetStock("DoubleCoin", 5);
    std::vector<std::string> heard;
    rig.booster->onBoosterUsing.Subscribe(
        [&](EBooster b, bool on) { heard.push_back(std::string(Engine::EnumName(b)) + (on ? "+" : "-")); });
    rig.booster->SetBoosterIsSelectedValue(EBooster::AvoidBurn, 1);
    rig.booster->SetBoosterIsSelectedValue(EBooster::Helper, 1);
    // Ticking may already have raised events; only those of the start itself should be compared.
    heard.clear();
    // Without arguments the call puts what is ticked into use: AvoidBurn goes from 2 to 1, Helper
    // from 1 to 0, and the unticked DoubleCoin keeps its 5.
    rig.booster->SetBoosterIsSelectedValue();
    EXPECT_EQ(heard, (std::vector<std::string>{"AvoidBurn+", "Helper+"}));
    EXPECT_EQ(EndRig::Stock("AvoidBurn"), 1);
    EXPECT_EQ(EndRig::Stock("Helper"), 0);
    EXPECT_EQ(EndRig::Stock("DoubleCoin"), 5);
    EXPECT_TRUE(rig.booster->IsUsingAvoidBurn.Value());
    EXPECT_TRUE(rig.booster->IsUsingHelper.Value());
    EXPECT_FALSE(rig.booster->IsUsingDoubleCoin.Value());
    // The value moves from 0 for not chosen through 1 for ticked to 2 for in use.
    EXPECT_EQ(rig.booster->GetBoosterIsSelectedValue(EBooster::Helper), 2);
    EXPECT_EQ(rig.booster->GetBoosterIsSelectedValue(EBooster::BonusTime), 0);

    // Clears the use and the ticks, but the boosters already taken stay spent.
    rig.booster->ResetBoosterIsSelectedValue();
    EXPECT_FALSE(rig.booster->IsUsingAvoidBurn.Value());
    EXPECT_FALSE(rig.booster->IsUsingHelper.Value());
    EXPECT_EQ(rig.booster->GetBoosterIsSelectedValue(EBooster::AvoidBurn), 0);
    EXPECT_EQ(EndRig::Stock("AvoidBurn"), 1);
    EXPECT_EQ(EndRig::Stock("Helper"), 0);
}

TEST(BoosterController, ThePurchaseOnTheMapLogsTheMapsPlaceAndWithNoPackCancelsAtOnce) {
    // The scene matters here: the spending is logged under the map's name, not the one used inside
    // a level.
    MapBoosters rig(true);
    // Exactly the price of the lollipop pack, as the logged amount shows.
    EndRig::SetDiamonds(75);
    int ok = 0, cancelled = 0;
    rig.booster->ShowPopupConfirmBuyBooster(
        EBooster::Lollipop, "booster_lollipop", [&] { ++ok; }, [&] { ++cancelled; });
    auto& popup = EndRig::Popups().ConfirmBuyBooster;
    ASSERT_TRUE(EndRig::Showing(popup));
    popup->buttonDiamond->ButtonCall();
    rig.kit.world.RunFor(0.5f);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(EndRig::LastSpend(), "menu_shop_booster:75");

    rig.booster->ShowPopupConfirmBuyBooster(
        EBooster::BonusTime, "booster_bonustime", [&] { ++ok; }, [&] { ++cancelled; });
    EXPECT_EQ(cancelled, 1);  // no pack row: nothing opens, the caller goes on
    EXPECT_EQ(ok, 1);
}

TEST(GemCoinEffectController, BoosterIconsFlyToTheDiamondCounterAndThePairsAreCreditedOnlyWhenAsked) {
    for (bool add : {false, true}) {
        SCOPED_TRACE(add ? "credited" : "only shown");
        LevelRig kit;
        auto* effect = LevelRig::Resolve<GemCoinEffectController>();
        ASSERT_NE(effect, nullptr);
        // Taken before the effect starts, so the checks measure the change and do not depend on
        // the initial stock.
        const int helper = EndRig::Stock("Helper"), avoid = EndRig::Stock("AvoidBurn");
        effect->CollectBooster(nullptr, {{"Helper", 2}, {"AvoidBurn", 3}}, add);
        kit.world.Step();
        // One icon per booster, not per kind: 2 + 3 = 5.
        EXPECT_EQ(effect->content->transform().childCount(), 5u);
        kit.world.RunFor(1.1f);
        // Shortly before the icons arrive nothing is credited, even when asked for; 0.2 s later
        // the icons are gone and the stock has changed.
        EXPECT_EQ(EndRig::Stock("Helper"), helper);
        kit.world.RunFor(0.2f);
        EXPECT_EQ(effect->content->transform().childCount(), 0u);
        EXPECT_EQ(EndRig::Stock("Helper"), helper + (add ? 2 : 0));
        EXPECT_EQ(EndRig::Stock("AvoidBurn"), avoid + (add ? 3 : 0));
    }
}

}  // namespace
