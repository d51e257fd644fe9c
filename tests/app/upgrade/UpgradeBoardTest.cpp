/*
 * Checks the upgrade boards, the buttons that open them and the free gifts offered around them.
 * The order expected of a board is computed from the food and machine data, then compared with the
 * board's JSON. The other tests run a simulated world: they set balances, claim times, ad results
 * and reachability, press a button, let time pass and read which popup shows. Player data and
 * popups outlive a single table row, so each loop resets what its rows depend on before it acts.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/FreeRewardVideoPopup.h"
#include "app/PopupFreeCoinUpgrade.h"
#include "app/PopupFreeDiamond.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/assets/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "engine/ui/Text.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupNotification.h"
#include "map/PopupNewTruckDishes.h"
#include "map/UpgradeRestaurantButton.h"
#include "platform/ads/AdMediation.h"
#include "platform/backend/RemoteConfig.h"
#include "retention/ClaimRewardPopup.h"
#include "retention/records/FreeRewardAds.h"
#include "shop/AppLovinManager.h"
#include "tests/app/upgrade/UpgradeWorld.h"

namespace UpgradeTesting {
namespace {

// The board's items in the order the game data make: by the level that reaches them, foods before machines
// at one level, each in the data's order; the donut box before the milkshake (the upgrade tutorial finds
// the box third and the fryer fifth); the fish plates follow the steak plates and have no item.
std::vector<std::pair<std::string, std::string>> ExpectedItems(const GameData::RestaurantData& r) {
    struct Row {
        int level, kind, index;
        std::string cls, type;
    };
    std::vector<Row> rows;
    // Kind 0 marks foods and kind 1 machines. The level is compared first, so a level 3 machine
    // still precedes a level 4 food; the index, the position in the data, settles the remaining
    // ties.
    for (std::size_t i = 0; i < r.foodData.size(); ++i)
        rows.push_back({r.foodData[i].levelUnlock, 0, static_cast<int>(i), "UpgradeFood", r.foodData[i].type});
    for (std::size_t i = 0; i < r.machineData.size(); ++i) {
        const auto& m = r.machineData[i];
        // The steak plate item raises these plates along with its own when it is upgraded, so a
        // row for them here would make the expected count one too high.
        if (m.type == "EntreeFishPlates") continue;
        rows.push_back({m.levelUnlock, 1, static_cast<int>(i),
                        m.type == "EntreeSteakPlates" ? "UpgradeSteakPlate" : "UpgradeMachine", m.type});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return std::tie(a.level, a.kind, a.index) < std::tie(b.level, b.kind, b.index);
    });
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& row : rows) out.emplace_back(row.cls, row.type);
    // Rotating from the milkshake through the box puts the box first and shifts the rest back by
    // one: MilkShake, A, DonutBox, B becomes DonutBox, MilkShake, A, B. This needs the milkshake
    // ahead of the box after the sort. If either is absent, the sorted order stays.
    if (r.type == "DonutTruck") {
        auto box = std::find(out.begin(), out.end(), std::pair<std::string, std::string>{"UpgradeMachine", "DonutBox"});
        auto shake = std::find(out.begin(), out.end(), std::pair<std::string, std::string>{"UpgradeFood", "MilkShake"});
        if (box != out.end() && shake != out.end()) std::rotate(shake, box, box + 1);
    }
    return out;
}

// Two lists are held against the computed order: the board's children and the names in its
// RestaurantUpgradeController component. A food or machine added to the data without a board item,
// or placed elsewhere on the board, fails here.
TEST(UpgradeBoards, EachNewYorkBoardHoldsOneItemPerFoodAndMachineInTheDecidedOrder) {
    Engine::TestWorld world;
    for (const auto& r : Panterra::Controller::MenuController::ReadShippedRestaurants("NewYork")) {
        SCOPED_TRACE(r.type);
        const Engine::Json& board = Engine::Assets::LoadJson("upgrade/Upgrade_" + r.type);
        std::vector<std::string> listed;
        for (const auto& c : board["components"])
            if (c.value("type", "") == "RestaurantUpgradeController")
                for (const auto& i : c["fields"]["items"]) listed.push_back(i.get<std::string>());
        const auto want = ExpectedItems(r);
        const auto& children = board["children"];
        ASSERT_EQ(children.size(), want.size()) << "a missing or extra item";
        ASSERT_EQ(listed.size(), want.size());
        for (std::size_t k = 0; k < want.size(); ++k) {
            SCOPED_TRACE("child " + std::to_string(k));
            EXPECT_EQ(listed[k], children[k].value("name", "")) << "the controller lists the children in order";
            std::string cls, type;
            for (const auto& c : children[k]["components"]) {
                const std::string t = c.value("type", "");
                // rfind with position 0 matches only at the start of the string, so components
                // whose type does not begin with Upgrade are passed over. A child without such a
                // component leaves both strings empty and fails the comparisons below.
                if (t.rfind("Upgrade", 0) != 0) continue;
                cls = t;
                type = c["fields"].value(cls == "UpgradeFood" ? "foodType" : "machineType", "");
            }
            EXPECT_EQ(cls, want[k].first);
            EXPECT_EQ(type, want[k].second);
        }
    }
}

TEST_F(UpgradeWorld, OnTheDonutBoardTheThirdItemIsTheBoxAndTheFifthTheFryer) {
    Board();
    auto& content = menu->Upgrade->CurrentRestaurantObject->transform();
    // Child indexes count from 0, so 2 is the third item and 4 the fifth. The text is the titleKey
    // the confirmation receives, not the machine type.
    const std::pair<std::size_t, const char*> cases[] = {{2, "Donut Box"}, {4, "Donut Fryer"}};
    for (auto [child, title] : cases) {
        SCOPED_TRACE(title);
        content.GetChild(child)->gameObject().GetComponent<UpgradeItemBase>()->ButtonCall();
        kit.world.RunFor(0.5f);
        ASSERT_TRUE(Showing(menu->ConfirmUpgrade));
        EXPECT_EQ(menu->ConfirmUpgrade->titleKey, title);
        menu->ConfirmUpgrade->ButtonExit()->Release();
        kit.world.RunFor(0.5f);
    }
}

// Adds a count of the coin offers in the world and remote settings for both gifts. The settings
// are JSON strings; for coins they give 200 to 1000 per gift, 3 claims and 2000 in all for a day.
// The enable flag is for coins alone, and the diamond figures are set whatever it says.
class FreeCoins : public UpgradeWorld {
protected:
    static int Offers() { return static_cast<int>(Engine::FindObjectsOfType<PopupFreeCoinUpgrade>().size()); }
    static void Remote(bool enabled) {
        Platform::Backend::RemoteConfig::DefaultInstance().SetDefaultsAsync(
            {{"FREE_COIN_UPGRADE", std::string(R"({"minValue":200,"maxValue":1000,"time":3,"total":2000})")},
             {"ENABLE_FREE_COIN_UPGRADE", enabled},
             {"FREE_DIAMOND_SHOP", std::string(R"({"minValue":2,"maxValue":5,"time":3,"total":10})")}});
    }
};

// An offer needs four things at once: something was bought, the coins left are too few for the
// next upgrade, the day's limits leave room, and the feature is on. Each row after the first
// breaks one of them, except yesterday's row, whose used-up limits must no longer count.
TEST_F(FreeCoins, TheBoardClosedAfterAPurchaseThatLeftTooFewCoinsOffersThemWithinTheDaysLimits) {
    struct Case {
        const char* name;
        bool buy;
        std::int64_t coinsAfter;
        int claims, given;
        bool lastClaimYesterday, enabled;
        bool offered;
    };
    const Case cases[] = {
        {"bought with exactly the price", true, 0, 0, 0, false, true, true},
        {"nothing bought", false, 0, 0, 0, false, true, false},
        {"coins left for the next upgrade", true, 40, 0, 0, false, true, false},
        {"three gifts today", true, 0, 3, 300, false, true, false},
        {"the day's amount given", true, 0, 1, 2000, false, true, false},
        {"three gifts, but yesterday", true, 0, 3, 2000, true, true, true},
        {"switched off", true, 0, 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Remote(c.enabled);
        // Offers() counts popups across the whole world, so leftovers from the previous row have
        // to go before this one is judged. Clearing the foods lets each row buy the same donut
        // step again.
        for (auto* p : Engine::FindObjectsOfType<PopupFreeCoinUpgrade>()) Engine::Destroy(&p->gameObject());
        UserDatabaseController::UserAssetFoods().clear();
        auto& ads = Panterra::UserData::MainPlayerData::currentPlayer->UserAssetData()->ads;
        ads.freeCoinCount = c.claims;
        ads.totalFreeCoin = c.given;
        ads.lastFreeCoinTime =
            Engine::Clock::NowTicks() - (c.lastClaimYesterday ? 86'400 : 60) * Engine::TicksPerSecond;
        PopupUpgrade* board = Board();
        ASSERT_NE(board, nullptr);
        if (c.buy) {
            // The purchase takes exactly 40 coins, then the balance is set by hand. That separates
            // having bought from what is left: the row with 40 coins afterwards has also bought,
            // and differs from the first row only in its balance.
            Coins(40);
            Item("Donut")->UpgradeByCoin();
        }
        Coins(c.coinsAfter);
        board->buttonExit->Release();
        kit.world.RunFor(0.5f);
        EXPECT_FALSE(menu->upgradedItem) << "the close reads and clears it";
        EXPECT_EQ(Offers(), c.offered ? 1 : 0);
        if (c.lastClaimYesterday) {
            EXPECT_EQ(UserDatabaseController::GetFreeCoinCount(), 0) << "a new day resets first";
        }
    }
}

TEST(FreeRewardVideoPopup, TheGiftLiesInTheRangeTheDayStillAllows) {
    Engine::TestWorld world;
    Engine::Random::InitState(7);
    const FreeRewardAds coins{200, 1000, 3, 2000};
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const int gift = FreeRewardVideoPopup::Gift(coins, 0);
        ASSERT_GE(gift, 200);
        // The upper bound is not part of the range: with 200 and 1000 the largest gift is 999.
        ASSERT_LE(gift, 999);
        seen.insert(gift);
    }
    EXPECT_GT(seen.size(), 100u);
    // What is left of the day's total caps the gift, even below the minimum: 2000 - 1900 leaves
    // 100, which is under 200 but still given, and a used-up total gives 0.
    EXPECT_EQ(FreeRewardVideoPopup::Gift(coins, 1900), 100);
    EXPECT_EQ(FreeRewardVideoPopup::Gift(coins, 2000), 0);
    EXPECT_EQ(FreeRewardVideoPopup::Gift({5, 2, 3, 10}, 0), 5) << "an empty range gives its lower bound";
}

TEST_F(FreeCoins, TheWatchButtonCoolsDownForAMinuteAfterTheLastClaim) {
    auto& ads = Panterra::UserData::MainPlayerData::currentPlayer->UserAssetData()->ads;
    // The wait is 60 seconds from the last claim, so a claim 20 seconds ago leaves 40. One second
    // later the text reads 00:39, and 40 more seconds carry it past the end, when the label
    // returns to its language key.
    ads.lastFreeCoinTime = Engine::Clock::NowTicks() - 20 * Engine::TicksPerSecond;
    kit.Popups()->ShowFreeCoinUpgradePopup();
    auto* popup = Engine::FindObjectsOfType<PopupFreeCoinUpgrade>().front();
    auto* button = popup->watchButton->gameObject().GetComponent<Panterra::Utility::BaseButton>();
    kit.world.Steps(2);
    EXPECT_EQ(popup->watchText->text, "00:40");
    EXPECT_FALSE(button->interactable);
    kit.world.RunFor(1);
    EXPECT_EQ(popup->watchText->text, "00:39");
    kit.world.RunFor(40);
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(popup->watchText->gameObject().GetComponent<LanguageTextManager>()->languageId, "watch_video2");

    ads.lastFreeCoinTime = Engine::Clock::NowTicks() - 61 * Engine::TicksPerSecond;
    kit.Popups()->ShowFreeCoinUpgradePopup();
    auto* ready = Engine::FindObjectsOfType<PopupFreeCoinUpgrade>().back();
    kit.world.Steps(3);
    EXPECT_TRUE(ready->watchButton->gameObject().GetComponent<Panterra::Utility::BaseButton>()->interactable);

    EXPECT_EQ(FreeRewardVideoPopup::SecondsLeft(Engine::Clock::NowTicks() + 300 * Engine::TicksPerSecond), 60)
        << "a claim five minutes ahead (a clock set back) locks a minute at most";
    EXPECT_EQ(FreeRewardVideoPopup::SecondsLeft(0), 0);
}

TEST_F(FreeCoins, BothGiftsClaimThroughAVideoWhenOnlineAndSayWhyNot) {
    using Platform::Ads::AdFormat;
    using Platform::Ads::AdMediation;
    using Platform::Ads::WatchOutcome;
    Remote(true);
    auto& ads = Panterra::UserData::MainPlayerData::currentPlayer->UserAssetData()->ads;
    ads.lastFreeCoinTime = ads.lastFreeDiamondTime = 0;
    auto claims = [] { return Engine::FindObjectsOfType<ClaimRewardPopup>(); };
    struct Case {
        const char* name;
        bool diamond, online, adReady;
        WatchOutcome outcome;
        bool claimOpens;
        std::string notice;
        bool popupStays;
    };
    const std::string offline = "noti_no_internet_title", failed = "noti_ad_title_error";
    // The offline rows have an ad ready, so the missing connection alone explains the refusal. The
    // gifts differ in their own popup: the coin popup is gone after each of its rows, the diamond
    // popup remains, whether or not a claim opened.
    const Case cases[] = {
        {"coins, offline", false, false, true, WatchOutcome::RewardThenHide, false, offline, false},
        {"coins, rewarded", false, true, true, WatchOutcome::RewardThenHide, true, "", false},
        {"coins, not watched", false, true, true, WatchOutcome::DisplayFailure, false, failed, false},
        {"diamonds, offline", true, false, true, WatchOutcome::RewardThenHide, false, offline, true},
        {"diamonds, rewarded", true, true, true, WatchOutcome::RewardThenHide, true, "", true},
        {"diamonds, not watched", true, true, true, WatchOutcome::DisplayFailure, false, failed, true},
        // Last: without the ad service no video is ever ready.
        {"coins, no ad ready", false, true, false, WatchOutcome::RewardThenHide, false, "", false},
        {"diamonds, no ad ready", true, true, false, WatchOutcome::RewardThenHide, false, "", true},
    };
    // Gives the language key of the first visible notification that has one, or an empty string
    // when there is none, which is what the rows without a notice expect.
    auto notice = [] {
        for (auto* n : Engine::FindObjectsOfType<PopupNotification>())
            if (n->gameObject().activeSelf() && n->title)
                if (auto* key = n->title->gameObject().GetComponent<LanguageTextManager>()) return key->languageId;
        return std::string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto* p : claims()) Engine::Destroy(&p->gameObject());
        kit.Popups()->ResetPopup();
        kit.world.Step();
        Engine::Application::SetInternetReachability(c.online
                                                         ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                         : Engine::NetworkReachability::NotReachable);
        auto& controls = AdMediation::Controls(AdFormat::Rewarded);
        controls.fill = c.adReady;
        controls.outcome = c.outcome;
        // The service is destroyed in the first row without an ad, so the lookup finds nothing in
        // the second one and the guard skips this block.
        if (auto* ad = FindService<Panterra::Shop::AppLovinManager>()) {
            if (c.adReady) ad->LoadRewardedAd();
            else Engine::Destroy(ad);
        }
        kit.world.RunFor(1);
        if (c.diamond) kit.Popups()->ShowFreeDiamondShopPopup();
        else kit.Popups()->ShowFreeCoinUpgradePopup();
        kit.world.RunFor(0.5f);
        FreeRewardVideoPopup* popup = nullptr;
        if (c.diamond) popup = Engine::FindObjectsOfType<PopupFreeDiamond>().back();
        else popup = Engine::FindObjectsOfType<PopupFreeCoinUpgrade>().back();
        // The claim may destroy the popup, so the raw pointer can't be asked afterwards. The
        // reference turns false once its object is gone, which is how popupStays is checked.
        Engine::Ref<FreeRewardVideoPopup> ref(popup);
        popup->OnClaimButtonClick();
        kit.world.RunFor(10);
        const auto made = claims();
        EXPECT_EQ(!made.empty(), c.claimOpens);
        if (!made.empty()) {
            EXPECT_EQ(made.front()->IsClaimCoin, !c.diamond);
            const auto [low, high] = c.diamond ? std::pair{2, 5} : std::pair{200, 1000};
            EXPECT_TRUE(made.front()->value >= low && made.front()->value < high) << made.front()->value;
        }
        EXPECT_EQ(bool(ref), c.popupStays);
        EXPECT_EQ(notice(), c.notice);
        // notice() reads visible notifications, so this row's must be hidden or the next row would
        // pick it up.
        for (auto* n : Engine::FindObjectsOfType<PopupNotification>()) n->gameObject().SetActive(false);
    }
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(UpgradeWorld, TheUpgradeButtonOpensTheBoardTheNewTruckGateOrTheComingSoonNotice) {
    auto* button = Engine::GameObject::Create("Upgrade")->AddComponent<UpgradeRestaurantButton>();
    kit.world.Step();

    button->restaurant = GD::BurgerTruck;
    button->isComingSoon = true;
    button->ButtonCall();
    kit.world.RunFor(0.5f);
    EXPECT_FALSE(menu->Upgrade) << "coming soon: the notice only";
    kit.Popups()->ResetPopup();

    button->isComingSoon = false;
    button->isNeedTicketUnlock = true;
    button->TargetTicket = 9;
    RealMenuController* directed = nullptr;
    button->Directional = [&](RealMenuController* m) { directed = m; };
    button->ButtonCall();
    kit.world.RunFor(0.5f);
    auto& gate = menu->NewTruckDishes;
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->liveMinutes, 60) << "the infinite lives that come with the truck";
    EXPECT_FALSE(menu->Upgrade);
    gate->actionOk();
    EXPECT_EQ(directed, menu) << "OK leads the player towards a ticket";

    // isNeedTicketUnlock is still true from the step before, so IsShowUpgrade has to win over the
    // new truck gate for the board to open.
    button->IsShowUpgrade = true;
    kit.Popups()->ResetPopup();
    button->restaurant = GD::DonutTruck;
    button->ButtonCall();
    ASSERT_TRUE(kit.world.RunUntil(
        [&] {
            Engine::WaitForWorkers();
            return Showing(menu->Upgrade);
        },
        2));
    EXPECT_EQ(kit.Popups()->pickUpgradeRestaurant, GD::DonutTruck);
}

TEST_F(UpgradeWorld, ARestaurantIsFullOnceEveryItemIsReachedOwnedAndAtItsTopLevel) {
    auto* button = Engine::GameObject::Create("Upgrade")->AddComponent<UpgradeRestaurantButton>();
    auto* mark = Engine::GameObject::Create("Max");
    button->maxUpgrade = mark;
    const auto* donut = kit.menu->FindRestaurant("DonutTruck");
    // Level 3 is the top for these foods and machines. A row starts from this full state and its
    // arrange step then spoils at most one thing, so a false result has one cause.
    auto allAtTop = [&] {
        for (const auto& f : donut->foodData) UserDatabaseController::SetUserAssetFood(f.type, 3);
        for (const auto& m : donut->machineData) UserDatabaseController::SetUserAssetMachine(m.type, 3);
    };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        GD restaurant;
        bool full;
    };
    const Case cases[] = {
        {"all at 3", [] {}, GD::DonutTruck, true},
        {"a machine missing",
         [] {
             std::erase_if(UserDatabaseController::UserAssetMachines(), [](auto& e) { return e.key == "DonutFryer"; });
         },
         GD::DonutTruck, false},
        {"a food below its top", [] { UserDatabaseController::SetUserAssetFood("Donut", 2); }, GD::DonutTruck, false},
        {"an item not yet reached", [] { LevelKit::LevelRig::PlaceInNewYork(7, 8); }, GD::DonutTruck, false},
        {"no record", [] {}, GD::Bento, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the records are cleared and filled first and arrange runs last.
        // Otherwise allAtTop would bring back the machine that arrange removed, or raise the donut
        // from 2 to 3 again.
        LevelKit::LevelRig::PlaceInNewYork(8, 8);
        UserDatabaseController::UserAssetFoods().clear();
        UserDatabaseController::UserAssetMachines().clear();
        allAtTop();
        c.arrange();
        button->restaurant = c.restaurant;
        Engine::Run(button->CheckFullMaxLevelItem(), button);
        ASSERT_TRUE(kit.world.RunUntil(
            [&] {
                Engine::WaitForWorkers();
                return button->isFull == c.full;
            },
            1));
        kit.world.Steps(2);
        EXPECT_EQ(button->isFull, c.full);
        EXPECT_EQ(mark->activeSelf(), c.full);
    }
    button->ButtonCall();  // no record: nothing
    kit.world.RunFor(0.5f);
    EXPECT_FALSE(menu->Upgrade);
}

}  // namespace
}  // namespace UpgradeTesting
