/*
 * Drives PopupController's Show methods against a simulated player world and checks which popup
 * object appears, whether it is reused, and what happens to the popup stack and the dim. A table
 * of rows covers the methods that share a few reuse rules: each row opens its popup with an
 * integer tag, finds the object and reads the tag back, so a changed tag reveals a
 * re-initialisation. Popups with behaviour of their own, such as the shop, the offers or the
 * upgrade board, have separate tests. World time moves only when a test steps it, so the waits
 * between calls decide whether a popup is on screen, hidden or destroyed at the next check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "app/FeedBackPopup.h"
#include "app/PopupConfirmUpgrade.h"
#include "app/PopupCredit.h"
#include "app/PopupDownload.h"
#include "app/PopupFreeCoinUpgrade.h"
#include "app/PopupFreeDiamond.h"
#include "app/PopupNotEnoughCoin.h"
#include "app/PopupSetting.h"
#include "app/PopupUpgrade.h"
#include "app/PopupUpgradeLock.h"
#include "app/PopupUpgradeMax.h"
#include "app/RatingPopup.h"
#include "app/RestaurantUpgradeController.h"
#include "data/social/PopupLoginFacebookReward.h"
#include "data/social/PopupSignInOption.h"
#include "engine/assets/Addressables.h"
#include "engine/base/Log.h"
#include "level/PopupConfirmBuyBooster.h"
#include "level/PopupConfirmBuySupportBooster.h"
#include "map/PopupBadgeLevel.h"
#include "map/PopupFindTicketEndMap.h"
#include "map/PopupGiftLevel.h"
#include "map/PopupNewTruckDishes.h"
#include "map/PopupStartLevel.h"
#include "map/PopupTruckComplete.h"
#include "retention/ClaimRewardPopup.h"
#include "retention/FreeRewardPopup.h"
#include "retention/PopUpReceiveDailyGift.h"
#include "retention/PopupCupcakeLevelUp.h"
#include "retention/PopupCupcakeNotActive.h"
#include "retention/PopupCupcakeReachLimit.h"
#include "retention/PopupDoubleDailyGift.h"
#include "retention/PopupFriend.h"
#include "retention/PopupFullCupcake.h"
#include "retention/PopupGetMoreLife.h"
#include "retention/PopupInfinityLive.h"
#include "retention/PopupRewardOnline.h"
#include "retention/PopupSelectAvatar.h"
#include "shop/DiamondEventPopup.h"
#include "shop/OfferBundlePopup.h"
#include "shop/OfferDiamondPackPopup.h"
#include "shop/OfferVip.h"
#include "shop/OldStarterPackPopup.h"
#include "shop/PopupDiamondIBShop.h"
#include "shop/PopupShop.h"
#include "shop/ScupscriptionDetails.h"
#include "shop/StarterPackPopup.h"
#include "tests/app/popup/CatalogueFixture.h"

using namespace PopupTesting;
using Panterra::GameData::ERestaurant;
using Panterra::Shop::EOffer;
using Platform::Ads::AdFormat;
using Platform::Ads::AdMediation;
using UDB = Panterra::UserData::UserDatabaseController;

namespace {
// GoogleTest constructs this class anew for each test, so every test gets its own controller, menu
// and ad service from the rig's constructor.
class Catalogue : public ::testing::Test, public CatalogueRig {};

// R1 keeps one popup, ignores a call while it is on screen and initialises it again when it is
// reopened after hiding. R3 keeps one popup too, but reopening leaves the values of its first
// initialisation. N makes a new popup on each call, stacked over the earlier one.
enum class Rule { R1, R3, N };

// One Show method: how to open it with a tag, where its popup is and how to read the tag back.
struct Row {
    // Serves as the trace label of a failure and also as a key: the main test compares it with
    // "ShowShop" to leave that row early, so renaming that row changes what is tested.
    const char* name;
    Rule rule;
    // The menu pointer may be null: the test without a menu passes nullptr to the rows that have a
    // fallback.
    std::function<void(PopupController&, RealMenuController*, int)> open;
    std::function<PopupBase*(CatalogueRig&)> popup;  // the kept one (R1, R3) or the newest (N)
    // May be empty, so callers test it before use; calling an empty std::function throws
    // std::bad_function_call.
    std::function<int(PopupBase*)> tag;
    std::function<PopupBase*(PopupController&)> fallback = {};  // menu (registered) slots: the stand-in
};

// Relies on Under listing popups oldest first, so the last one is the latest opened. Gives null
// when there is none, which the main test's ASSERT_NE turns into a readable failure.
template <class P>
std::function<PopupBase*(CatalogueRig&)> Newest() {
    // The search runs when the row is checked and not when the table is built, since no popup
    // exists at that point.
    return [](CatalogueRig& r) -> PopupBase* {
        auto all = r.Under<P>();
        return all.empty() ? nullptr : all.back();
    };
}
// Wraps a reader of the concrete popup class as a function of PopupBase, so that rows of different
// popup types fit in one table.
template <class P, class F>
std::function<int(PopupBase*)> Tag(F read) {
    // The cast is unchecked: P has to be the class of the popup that the same row's finder
    // returns, or the read is undefined behaviour.
    return [read](PopupBase* p) { return read(static_cast<P&>(*p)); };
}
// P is not used in the body; it only names the popup in the table. The braces make an empty
// std::function, which the tests take as "skip the tag check".
template <class P>
std::function<int(PopupBase*)> NoTag() {
    return {};  // no initialiser, nothing to read back
}
// A macro because the slot is a member name, pasted into the lambda. The slot is read at each call
// through r.menu, so this finder must not be used once the menu has been destroyed.
#define MENU(slot) [](CatalogueRig& r) -> PopupBase* { return r.menu->slot.Get(); }
#define CONTROLLER(slot) [](CatalogueRig& r) -> PopupBase* { return r.controller->slot.Get(); }
// Takes the controller alone and never touches the menu, so it still works after the menu is gone.
#define FALLBACK(slot) [](PopupController& c) -> PopupBase* { return c.menuFallback.slot.Get(); }

// Each row passes its tag t in an argument that the popup stores, and its reader fetches the same
// value: a coin count, a level, a price. Rows whose finder is MENU or CONTROLLER look at a kept
// slot, while N rows search under the popup root. Only rows with a FALLBACK take part in the test
// without a menu.
std::vector<Row> Rows() {
    // Some tags are encoded. The two booster rows share one popup class, so each reader returns -1
    // if isInfoPopup shows the other kind. The Facebook and sign-in rows have only a flag to carry
    // the tag: t % 2 == 1 makes 1 true and 2 false, and the reader maps them back to 1 and 2. A
    // tag of 3 would read as 1, which is enough because N rows are opened only with 1 and 2.
    return {
        {"ShowNotEnoughCoin", Rule::R1,
         [](auto& c, auto*, int t) { c.ShowNotEnoughCoin("t", t, 1, "coin", 2, {}, {}); }, MENU(NotEnoughCoin),
         Tag<PopupNotEnoughCoin>([](auto& p) { return p.coin; }), FALLBACK(NotEnoughCoin)},
        {"ShowConfirmUpgrade", Rule::R1,
         [](auto& c, auto*, int t) { c.ShowConfirmUpgrade("food", t, "t", 5, "coin", {1}, {2}, {0.5f}, {}, {}); },
         MENU(ConfirmUpgrade), Tag<PopupConfirmUpgrade>([](auto& p) { return p.level; }), FALLBACK(ConfirmUpgrade)},
        {"ShowMaxInfoUpgrade", Rule::R1,
         [](auto& c, auto*, int t) { c.ShowMaxInfoUpgrade("food", t, "t", "coin", {}, {}, {}); }, MENU(UpgradeMax),
         Tag<PopupUpgradeMax>([](auto& p) { return p.level; }), FALLBACK(UpgradeMax)},
        {"ShowUpgradeLock", Rule::R1, [](auto& c, auto*, int t) { c.ShowUpgradeLock("locked", {t}, {}); },
         MENU(UpgradeLock), Tag<PopupUpgradeLock>([](auto& p) {
             // The tag travels as the first text parameter: t = 3 formats through "{0}" to "3" and
             // std::stoi gives 3 back. Text without a leading number makes std::stoi throw and
             // fails the test.
             return std::stoi(Engine::FormatList("{0}", p.messageMultilanguageParams));
         }),
         FALLBACK(UpgradeLock)},
        {"ShowRewardOnline", Rule::R1,
         [](auto& c, auto*, int t) {
             // The tag is the time of a single entry, read back with data.at(0), which throws
             // instead of reading out of bounds if the list arrives empty.
             c.ShowRewardOnline({RewardOnline::RewardOnlineData{t, {}}});
         },
         MENU(RewardOnline), Tag<PopupRewardOnline>([](auto& p) { return p.data.at(0).time; }), FALLBACK(RewardOnline)},
        {"ShowConfirmBuyBooster", Rule::R1,
         [](auto& c, auto*, int t) { c.ShowConfirmBuyBooster("Helper", "t", "icon", t, 9, "d", {}, {}); },
         CONTROLLER(ConfirmBuyBooster),
         Tag<PopupConfirmBuyBooster>([](auto& p) { return p.isInfoPopup ? -1 : p.shown.value; })},
        {"ShowPopupBoosterInfo", Rule::R1,
         [](auto& c, auto*, int t) { c.ShowPopupBoosterInfo("Helper", "t", "icon", t, 9, "d", {}, {}); },
         CONTROLLER(BoosterInfo),
         Tag<PopupConfirmBuyBooster>([](auto& p) { return p.isInfoPopup ? p.shown.value : -1; })},
        {"ShowConfirmBuySupportBooster", Rule::R1,
         [](auto& c, auto*, int t) { c.ShowConfirmBuySupportBooster("t", "d", "n", "m", "b", t, 3, {}, {}, {}); },
         CONTROLLER(ConfirmBuySupportBooster),
         Tag<PopupConfirmBuySupportBooster>([](auto& p) { return p.shown.value; })},
        {"ShowDiamondIBShop", Rule::R1, [](auto& c, auto*, int t) { c.ShowDiamondIBShop([t] { throw t; }, {}); },
         CONTROLLER(DiamondIBShop), Tag<PopupDiamondIBShop>([](auto& p) {
             // This popup is given only callbacks, so the tag hides in one: the exit callback
             // throws t, and calling it here catches the number. That tells which call's callback
             // the popup holds.
             try {
                 p.actionExit();
             } catch (int t) {
                 return t;
             }
             // Reached if the callback returns normally; 0 is never used as a tag, so the
             // comparison fails.
             return 0;
         })},
        {"ShowGetMoreLive", Rule::R1,
         [](auto& c, auto* m, int t) { c.ShowGetMoreLive(m, {}, {}, {}, [t] { throw t; }); }, MENU(GetMoreLife),
         Tag<PopupGetMoreLife>([](auto& p) {
             // Same trick as for the diamond shop. The exit callback is the last of the four
             // passed and the other three stay empty, so a mix-up in their order would not yield
             // the tag.
             try {
                 p.actionExit();
             } catch (int t) {
                 return t;
             }
             return 0;
         }),
         FALLBACK(GetMoreLife)},
        {"ShowGiftLevel", Rule::R1, [](auto& c, auto* m, int t) { c.ShowGiftLevel(m, t, 9, {}, {}, {}); },
         MENU(GiftLevel), Tag<PopupGiftLevel>([](auto& p) { return static_cast<int>(p.current); })},
        {"ShowFindTicketEndMap", Rule::R1,
         [](auto& c, auto* m, int t) { c.ShowFindTicketEndMap(m, "a", "b", "c", "d", "end", t, 9, {}, {}); },
         MENU(FindTicketEndMap), Tag<PopupFindTicketEndMap>([](auto& p) { return static_cast<int>(p.current); })},
        {"ShowBadgeLevel", Rule::R1, [](auto& c, auto* m, int t) { c.ShowBadgeLevel(m, "t", "m", {t}, "b", {}, {}); },
         MENU(BadgeLevel), Tag<PopupBadgeLevel>([](auto& p) {
             return std::stoi(Engine::FormatList("{0}", p.messageMultilangueParams));
         })},
        {"ShowNewTruckDishes", Rule::R1,
         [](auto& c, auto* m, int t) { c.ShowNewTruckDishes(m, "img", "m", "k", t, {}, {}, {}); }, MENU(NewTruckDishes),
         Tag<PopupNewTruckDishes>([](auto& p) { return p.liveMinutes; })},
        {"ShowTruckComplete", Rule::R3,
         [](auto& c, auto* m, int t) { c.ShowTruckComplete(m, t, 1, "Helper", 1, {}, {}); }, MENU(TruckComplete),
         Tag<PopupTruckComplete>([](auto& p) { return p.gems; })},
        {"ShowInfinityLive", Rule::R3, [](auto& c, auto* m, int t) { c.ShowInfinityLive(m, t, {}); },
         MENU(InfinityLive), Tag<PopupInfinityLive>([](auto& p) { return p.liveMinutes; })},
        {"ShowCupcakeShopLevelUp", Rule::R1, [](auto& c, auto* m, int t) { c.ShowCupcakeShopLevelUp(m, t, 5, {}, {}); },
         MENU(CupcakeLevelUp), Tag<PopupCupcakeLevelUp>([](auto& p) { return p.currentLevel; })},
        {"ShowCupcakeNotActive", Rule::R1, [](auto& c, auto* m, int t) { c.ShowCupcakeNotActive(m, "k", {t}, {}, {}); },
         MENU(CupcakeNotActive), Tag<PopupCupcakeNotActive>([](auto& p) {
             return std::stoi(Engine::FormatList("{0}", p.amountMultilangueParams));
         })},
        {"ShowPopupFullCupcake", Rule::N, [](auto& c, auto*, int t) { c.ShowPopupFullCupcake(std::to_string(t)); },
         Newest<PopupFullCupcake>(), Tag<PopupFullCupcake>([](auto& p) { return std::stoi(p.image); })},
        {"ShowPopupCupcakeReachLimit", Rule::N,
         [](auto& c, auto*, int t) { c.ShowPopupCupcakeReachLimit("k", {t}, {}, {}); },
         Newest<PopupCupcakeReachLimit>(), Tag<PopupCupcakeReachLimit>([](auto& p) {
             return std::stoi(Engine::FormatList("{0}", p.messageMultilanguageParams));
         })},
        {"ShowRewardLinkFacebook", Rule::N,
         [](auto& c, auto*, int t) { c.ShowRewardLinkFacebook({}, t % 2 == 1, false, {}); },
         Newest<PopupLoginFacebookReward>(),
         Tag<PopupLoginFacebookReward>([](auto& p) { return p.isReloadSceneMenuImmediately ? 1 : 2; })},
        {"ShowSignInOption", Rule::N, [](auto& c, auto*, int t) { c.ShowSignInOption({}, t % 2 == 1, false, {}); },
         Newest<PopupSignInOption>(),
         Tag<PopupSignInOption>([](auto& p) { return p.isReloadSceneMenuImmediately ? 1 : 2; })},
        {"ShowRating", Rule::N, [](auto& c, auto*, int) { c.ShowRating({}); }, Newest<RatingPopup>(),
         NoTag<RatingPopup>()},
        {"ShowReceiveDailyGift", Rule::N,
         [](auto& c, auto*, int t) { c.ShowReceiveDailyGift({}, "a", "", std::to_string(t), "", false); },
         Newest<PopUpReceiveDailyGift>(), Tag<PopUpReceiveDailyGift>([](auto& p) { return std::stoi(p.value1); })},
        {"ShowDoubleDailyGift", Rule::N, [](auto& c, auto*, int t) { c.ShowDoubleDailyGift({}, t); },
         Newest<PopupDoubleDailyGift>(), Tag<PopupDoubleDailyGift>([](auto& p) { return p.index; })},
        {"ShowSubscriptionDetail", Rule::N,
         [](auto& c, auto*, int t) { c.ShowSubscriptionDetail("vip", std::to_string(t), "$1", {}); },
         Newest<ScupscriptionDetails>(), Tag<ScupscriptionDetails>([](auto& p) { return std::stoi(p.month); })},
        {"ShowFreeDiamondShopPopup", Rule::N, [](auto& c, auto*, int) { c.ShowFreeDiamondShopPopup(); },
         Newest<PopupFreeDiamond>(), NoTag<PopupFreeDiamond>()},
        {"ShowFreeCoinUpgradePopup", Rule::N, [](auto& c, auto*, int) { c.ShowFreeCoinUpgradePopup(); },
         Newest<PopupFreeCoinUpgrade>(), NoTag<PopupFreeCoinUpgrade>()},
        {"ShowClaimFreeReward", Rule::N,
         [](auto& c, auto*, int t) { c.ShowClaimFreeReward(true, t, std::nullopt, false, {}); },
         Newest<ClaimRewardPopup>(), Tag<ClaimRewardPopup>([](auto& p) { return p.value; })},
        {"ShowPopupDiamondSaleEvent", Rule::N, [](auto& c, auto*, int) { c.ShowPopupDiamondSaleEvent(); },
         Newest<DiamondEventPopup>(), NoTag<DiamondEventPopup>()},
        {"ShowSelectAvatarPopup", Rule::N, [](auto& c, auto*, int) { c.ShowSelectAvatarPopup({}); },
         Newest<PopupSelectAvatar>(), NoTag<PopupSelectAvatar>()},
        {"ShowShop", Rule::R3, [](auto& c, auto*, int t) { c.ShowShop({}, t); }, MENU(Shop), {}, FALLBACK(Shop)},
    };
}
}  // namespace

// Each row is opened up to three times, with tags 1, 2 and 3: fresh, while on screen, and after
// hiding. The tag read after each call shows whether that call initialised the popup.
TEST_F(Catalogue, EveryShowMethodKeepsItsPlaceAndItsRule) {
    for (auto& row : Rows()) {
        SCOPED_TRACE(row.name);
        // Clears what the previous row left, and the step lets the destruction take effect.
        // Without it the stack counts of 1 and 2 below would include older popups.
        controller->ResetPopup();
        world.Step();
        row.open(*controller, menu, 1);
        PopupBase* first = row.popup(*this);
        ASSERT_NE(first, nullptr);
        // A first opening must leave the popup active, on top, as the sole stack entry and with
        // the dim on.
        EXPECT_TRUE(first->gameObject().activeSelf());
        EXPECT_TRUE(OnTop(first));
        EXPECT_EQ(Stack(), 1u);
        EXPECT_TRUE(DimOn());
        EXPECT_EQ(Dim(), 0);
        if (row.tag) {
            EXPECT_EQ(row.tag(first), 1);
        }
        // Lets the opening play on, so that the second call meets a popup that is already showing.
        world.RunFor(0.4f);

        row.open(*controller, menu, 2);  // while it is on screen
        // For N the finder now returns the later object, carrying tag 2, while the first keeps its
        // entry, which makes two.
        if (row.rule == Rule::N) {
            PopupBase* second = row.popup(*this);
            EXPECT_NE(second, first) << "a new popup each call";
            EXPECT_EQ(Stack(), 2u);
            if (row.tag) {
                EXPECT_EQ(row.tag(second), 2);
            }
            // The remaining checks concern kept popups and have no meaning for a row that makes a
            // new one each time.
            continue;
        }
        // The second call is ignored as a whole: same object, no second stack entry, and the tag
        // is still 1 although 2 was passed.
        EXPECT_EQ(row.popup(*this), first);
        EXPECT_EQ(Stack(), 1u);
        if (row.tag) {
            EXPECT_EQ(row.tag(first), 1) << "not even its texts change";
        }

        if (std::string(row.name) == "ShowShop") continue;  // below: its own test
        // Takes the popup off screen without destroying it, so the third call can show the same
        // object. The rig's Hide also runs 0.4 seconds of world time; reopening earlier could
        // still count as being on screen.
        controller->ReleaseStack();
        Hide(first);
        row.open(*controller, menu, 3);
        EXPECT_EQ(row.popup(*this), first) << "kept";
        EXPECT_TRUE(first->gameObject().activeSelf());
        if (row.tag) {
            // The line that separates the two kept rules. ShowCupcakeShopLevelUp (R1) now reads
            // level 3, while ShowTruckComplete (R3) still reads the 1 gem of its first opening.
            EXPECT_EQ(row.tag(first), row.rule == Rule::R1 ? 3 : 1);
        }
    }
}

TEST_F(Catalogue, RegisteredMenuSlotsFallBackToTheControllerWithoutAMenu) {
    // From here on the rig's menu pointer refers to a destroyed object. That is why the loop
    // passes nullptr and looks popups up through row.fallback instead of row.popup.
    Engine::Destroy(&menu->gameObject());
    world.Step();
    for (auto& row : Rows()) {
        // Rows without a fallback either need a menu passed in, use a slot of the controller
        // itself or make new popups.
        if (!row.fallback) continue;
        SCOPED_TRACE(row.name);
        row.open(*controller, nullptr, 1);
        auto* popup = row.fallback(*controller);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->gameObject().activeSelf());
    }
}

// The rig's menu is alive in this test, so the logged error shows that the gift popup does not
// look for a registered menu by itself, unlike the lives popup in the next test.
TEST_F(Catalogue, AMenuSlotThatIsNotGivenShowsNothing) {
    controller->ShowGiftLevel(nullptr, 1, 9, {}, {}, {});
    world.ExpectLogged(Engine::LogLevel::Error, "popup: the ticket gift needs the menu controller it was not given");
    EXPECT_TRUE(Under<PopupGiftLevel>().empty());
    EXPECT_EQ(Stack(), 0u);
}

TEST_F(Catalogue, TheGetMoreLivesPopupWithoutAGivenMenuUsesTheRegisteredMenusSlot) {
    controller->ShowGetMoreLive(nullptr, {}, {}, {}, {});
    ASSERT_NE(menu->GetMoreLife.Get(), nullptr);
    EXPECT_TRUE(menu->GetMoreLife->gameObject().activeSelf());
    EXPECT_EQ(Stack(), 1u);
}

// The tab goes 2, 0, 3 over one shop object. Unlike the other R3 rows, a reopened shop does take
// its new argument, which is why the table test leaves the shop row early.
TEST_F(Catalogue, TheShopIsBuiltOnceAndReinitialisedOnATab) {
    controller->ShowShop({}, 2);
    auto* shop = menu->Shop.Get();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->indexTab, 2);
    // Kept for its address: if reopening rebuilt the content, the container compared at the end
    // would be a different object.
    const Engine::GameObject* bundles = shop->bundleContainer.Get();
    ASSERT_NE(bundles, nullptr) << "a first opening shows its tab";
    // Changes the tab of the shop that is already open; the stack stays at the one entry made by
    // ShowShop.
    controller->ShowShopExist({}, 0);
    EXPECT_EQ(shop->indexTab, 0);
    EXPECT_EQ(Stack(), 1u) << "ShowShopExist shows nothing";
    controller->ReleaseStack();
    Hide(shop);
    controller->ShowShop({}, 3);
    EXPECT_EQ(menu->Shop.Get(), shop);
    EXPECT_TRUE(shop->gameObject().activeSelf());
    EXPECT_EQ(shop->indexTab, 3);
    EXPECT_EQ(shop->bundleContainer.Get(), bundles) << "the content is not built again";
}

// Three overloads of ShowStartLevel run on one popup without hiding it in between, and the layout
// tells which form was applied last.
TEST_F(Catalogue, StartLevelFormsStoreTheRestaurantAndTheParameters) {
    using Mission = PopupController::Mission;
    const Mission coin{"Coin", 100}, like{"Like", 3}, none{};
    controller->ShowStartLevel(7, menu, "start_level_title", {7}, "start_level_goal", {100}, ERestaurant::Cafe,
                               Panterra::GameData::EStateLevel::Current, 4, coin, like, none, {}, {}, {});
    auto* popup = menu->StartLevel.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->layout, PopupStartLevel::Layout::Normal);
    EXPECT_EQ(UDB::UserAssetCurrentRestaurant(), "Cafe");
    // Joins both parameters so that one comparison covers them: title 7 and goal 100 give "7/100".
    EXPECT_EQ(Engine::FormatList("{0}", popup->titleMultilangueParams) + "/" +
                  Engine::FormatList("{0}", popup->goalMultilanguageParams),
              "7/100");
    EXPECT_EQ(tutorial->startLevelHooks, std::vector<int>{7});

    // Re-initialised on every call, with no visibility check; find-a-job keeps the restaurant.
    controller->ShowStartLevel(
        8, menu, "t", {8}, "g", {}, [] {}, [] {});
    EXPECT_EQ(menu->StartLevel.Get(), popup);
    EXPECT_EQ(popup->layout, PopupStartLevel::Layout::FindAJob);
    EXPECT_EQ(popup->level, 8);
    // This overload takes no restaurant, so the Cafe of the previous call has to survive it.
    EXPECT_EQ(popup->currentRestaurantSelected, ERestaurant::Cafe);
    controller->ShowStartLevel(menu, "start_level_title_bonus_level", "start_level_limit_text", ERestaurant::Bento, {},
                               {}, {});
    EXPECT_EQ(popup->layout, PopupStartLevel::Layout::BonusReady);
    EXPECT_EQ(UDB::UserAssetCurrentRestaurant(), "Bento");
    // Three calls on the visible popup still leave one stack entry.
    EXPECT_EQ(Stack(), 1u);
    EXPECT_EQ(tutorial->startLevelHooks.size(), 1u) << "only the normal level tells the tutorials";
}

TEST_F(Catalogue, OffersOpenByKindAndTheRemoteSwitch) {
    // Which form each offer opens with "ENABLE_OFFER" true, then false ("" = nothing).
    const char* expect[15][2] = {{"", "OldStarterPackPopup"},
                                 {"OfferVip", ""},
                                 {"OfferDiamondPackPopup", ""},
                                 {"OfferDiamondPackPopup", ""},
                                 {"", "OfferBundlePopup"},
                                 {"OfferVip", ""},
                                 {"OfferDiamondPackPopup", ""},
                                 {"OfferDiamondPackPopup", ""},
                                 {"", "OfferBundlePopup"},
                                 {"OfferDiamondPackPopup", ""},
                                 {"OfferVip", ""},
                                 {"", "OfferBundlePopup"},
                                 {"", "OfferBundlePopup"},
                                 {"", "StarterPackPopup"},
                                 {"", "StarterPackPopup"}};
    for (int enabled = 0; enabled < 2; ++enabled) {
        // The loop variable is a column index, not the switch: 0 sets ENABLE_OFFER to true and 1
        // sets it to false. Offer 1 therefore expects OfferVip in the first pass and nothing in
        // the second.
        SetRemote({{"ENABLE_OFFER", enabled == 0}});
        for (int offer = 0; offer < 15; ++offer) {
            SCOPED_TRACE(offer);
            controller->ResetPopup();
            world.Step();
            int callbacks = 0;
            controller->ShowOffer(
                static_cast<EOffer>(offer), [&] { ++callbacks; }, true);
            // Searches by the common base class, so a wrong form is found as well and reported by
            // its type name, and a form that should not open is not missed.
            auto offers = Under<OfferPopup>();
            const std::string want = expect[offer][enabled];
            if (want.empty()) {
                EXPECT_TRUE(offers.empty());
                continue;
            }
            ASSERT_EQ(offers.size(), 1u);
            EXPECT_EQ(offers[0]->type().name, want);
            EXPECT_EQ(static_cast<int>(offers[0]->offerType), offer);
            EXPECT_TRUE(offers[0]->isCooldown);
            EXPECT_TRUE(OnTop(offers[0]));
        }
    }
    // Both ends outside the table throw: the NONE value here and 15, one past the last offer,
    // below.
    EXPECT_THROW(controller->ShowOffer(EOffer::OFFER_NONE, {}, false), std::out_of_range);
    // Written out because EXPECT_THROW checks only the type, while this case also looks into the
    // message. ADD_FAILURE covers the path on which nothing is thrown.
    try {
        controller->ShowOffer(static_cast<EOffer>(15), {}, false);
        ADD_FAILURE() << "15 is no offer";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("offer"), std::string::npos);
    }
}

TEST_F(Catalogue, TheUpgradeBoardLoadsOncePerRestaurant) {
    // ShowUpgrade spreads its work over several steps, so Engine::Run starts it and four world
    // steps pass before any result is read.
    auto open = [&](ERestaurant r) {
        Engine::Run(controller->ShowUpgrade(r, {}, {}, {}, {}), controller);
        world.Steps(4);
    };
    open(ERestaurant::Cafe);
    auto* popup = menu->Upgrade.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(controller->pickUpgradeRestaurant, ERestaurant::Cafe);
    ASSERT_TRUE(popup->CurrentRestaurantObject);
    // Held as a raw pointer to compare identities while the board lives; the switch to another
    // restaurant below ends that.
    auto* cafeBoard = popup->CurrentRestaurantObject.Get();
    EXPECT_EQ(cafeBoard->transform().parent(), &popup->board->transform());
    EXPECT_EQ(cafeBoard->transform().localPosition.y, 77);
    EXPECT_EQ(popup->Restaurant, "Cafe");
    EXPECT_TRUE(popup->foodUpgrade && popup->machineUpgrade);
    EXPECT_EQ(cafeBoard->GetComponent<RestaurantUpgradeController>()->initializations, 1);
    EXPECT_TRUE(OnTop(popup));
    EXPECT_EQ(Engine::Addressables::LoadCount("Upgrade_Cafe"), 1);

    open(ERestaurant::Cafe);  // on screen: nothing
    controller->ReleaseStack();
    Hide(popup);
    open(ERestaurant::Cafe);
    // Of three openings for Cafe, the second is ignored and the third finds the board in place.
    // The load counts therefore stay at 1, while initializations reaches 2, since reopening sets
    // the board up again.
    EXPECT_EQ(popup->CurrentRestaurantObject.Get(), cafeBoard) << "the same restaurant loads nothing again";
    EXPECT_EQ(Engine::Addressables::LoadCount("Upgrade_Cafe"), 1);
    EXPECT_EQ(Engine::Addressables::LoadCount("CafeFoodUpgradeSprite"), 1);
    EXPECT_EQ(cafeBoard->GetComponent<RestaurantUpgradeController>()->initializations, 2);

    const Engine::Ref<Engine::GameObject> cafeBoardRef(cafeBoard);  // the raw pointer dangles once it is freed
    controller->ReleaseStack();
    Hide(popup);
    open(ERestaurant::Bento);
    // The Ref turns false once its object is destroyed, so it can be asked where the raw pointer
    // could not.
    EXPECT_FALSE(cafeBoardRef) << "the old board is destroyed";
    EXPECT_EQ(popup->Restaurant, "Bento");

    controller->ReleaseStack();
    Hide(popup);
    // Has to be set before the opening that it is meant to break.
    Engine::Addressables::Fail("Upgrade_Pizzeria");
    open(ERestaurant::Pizzeria);
    // One failure logs twice: first the addressables report the asset, then the popup code names
    // the restaurant.
    world.ExpectLogged(Engine::LogLevel::Error,
                       "addressable 'Upgrade_Pizzeria' could not be loaded: simulated failure");
    world.ExpectLogged(Engine::LogLevel::Error, "popup: the upgrade board of Pizzeria cannot be loaded");
    // The popup was hidden just before and must stay so, with no stack entry left behind by the
    // failed attempt.
    EXPECT_FALSE(popup->gameObject().activeSelf()) << "nothing shown after a failed load";
    EXPECT_EQ(Stack(), 0u);
}

TEST_F(Catalogue, SettingsSubPopupsOpenAfterItsScaleOutAndComeBackToIt) {
    controller->ShowSetting(menu, true, true, {}, {}, {}, {});
    auto* setting = controller->setting();
    ASSERT_NE(setting, nullptr);
    world.RunFor(0.4f);
    controller->ShowCredit();
    // Two waits bracket the scale-out: at 0.2 seconds the credits must not exist yet, and at 0.5
    // seconds in total they must.
    world.RunFor(0.2f);
    EXPECT_TRUE(Under<PopupCredit>().empty()) << "not before the scale-out has ended";
    world.RunFor(0.3f);
    ASSERT_EQ(Under<PopupCredit>().size(), 1u);
    EXPECT_FALSE(setting->gameObject().activeSelf());
    EXPECT_EQ(Stack(), 2u) << "the hidden settings popup keeps its entry";
    world.RunFor(0.4f);

    // Removes only the top entry of the two. The settings popup comes back under the entry it
    // already had, so the count drops to 1.
    controller->CloseLatestPopup();  // the credits close
    world.RunFor(0.5f);
    EXPECT_TRUE(Under<PopupCredit>().empty());
    EXPECT_TRUE(setting->gameObject().activeSelf()) << "a plain re-show";
    EXPECT_EQ(Stack(), 1u);

    // Without a settings popup the feedback form opens at once, with its stars.
    controller->ResetPopup();
    world.Step();
    controller->ShowFeedback(4, {});
    // No world time has passed since the call, which is what proves that the form did not wait for
    // a scale-out.
    auto forms = Under<FeedBackPopup>();
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0]->rateStars, 4);
    EXPECT_EQ(forms[0]->gameObject().name, "FeedBackPopupStar");
}

// The limit is inclusive: with "time" at 5, a count of 6 opens nothing and a count of 5 still
// opens the popup.
TEST_F(Catalogue, TheFreeRewardOpensWhileTheAdsCountedAreAtMostItsTime) {
    SetRemote({{"FREE_DIAMOND", std::string(R"({"time": 5, "minValue": 2, "maxValue": 5})")}});
    UDB::SetFreeGemAdsCount(6);
    controller->ShowFreeReward();
    EXPECT_TRUE(Under<FreeRewardPopup>().empty());
    UDB::SetFreeGemAdsCount(5);
    controller->ShowFreeReward();
    EXPECT_EQ(Under<FreeRewardPopup>().size(), 1u);

    SetRemote({{"FREE_DIAMOND", std::string("{time: five")}});
    controller->ShowFreeReward();
    world.ExpectLogged(Engine::LogLevel::Error, "popup: the remote value \"FREE_DIAMOND\" does not read");
    // The count of 1 is the popup opened before; the unreadable value logs an error and adds none.
    EXPECT_EQ(Under<FreeRewardPopup>().size(), 1u);
}

TEST_F(Catalogue, TheDownloadPopupIsFoundByNameAndNeverStacked) {
    // The dim is recorded first because the point is that the download popup leaves it as it was,
    // whatever that is.
    const bool dim = DimOn();
    const int dimOrder = Dim();
    controller->ShowPopupDownload(3);
    auto* first = controller->popupDownload.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->percentDownloadEachFile, std::vector<float>(3, 0.0f));
    // A non-zero progress makes the later reset visible; all zeros would look the same with or
    // without it.
    first->percentDownloadEachFile[0] = 0.5f;
    // Emptying the slot forces the next call to find the living popup in some other way instead of
    // through its own pointer.
    controller->popupDownload = nullptr;
    controller->ShowPopupDownload(2);
    EXPECT_EQ(controller->popupDownload.Get(), first);
    // The new file count replaces the old list: three entries become two, and the 0.5 is gone.
    EXPECT_EQ(first->percentDownloadEachFile, std::vector<float>(2, 0.0f));
    EXPECT_EQ(Stack(), 0u);
    EXPECT_EQ(DimOn(), dim);
    EXPECT_EQ(Dim(), dimOrder);
}

// The answers are collected in a list, so a second answer to one request shows up as an extra
// element.
TEST_F(Catalogue, ARewardedVideoAnswersAtMostOnce) {
    using Platform::Ads::WatchOutcome;
    auto& controls = AdMediation::Controls(AdFormat::Rewarded);
    std::vector<bool> answers;
    auto into = [&](bool v) { answers.push_back(v); };

    controls.outcome = WatchOutcome::RewardThenHide;
    ASSERT_TRUE(ads->IsRewardedAdReady());
    controller->ShowRewardVideo("Level_Complete", into);
    // The rig sets showSeconds to 1, so 1.5 seconds covers the whole showing.
    world.RunFor(1.5f);
    EXPECT_EQ(answers, std::vector<bool>{true});

    // Closed before its reward: nothing, also when a later load fails.
    world.RunFor(1);
    ASSERT_TRUE(ads->IsRewardedAdReady());
    answers.clear();
    controls.outcome = WatchOutcome::HideOnly;
    controller->ShowRewardVideo("Level_Complete", into);
    // Set after the show call, so the video itself still plays and only the load that follows it
    // fails.
    controls.fill = false;  // the reload after it fails: the ad service answers its pending request false
    world.RunFor(2);
    EXPECT_TRUE(answers.empty());

    // No ad ready: loadFail, else false, and nothing is left waiting in the ad service.
    ASSERT_FALSE(ads->IsRewardedAdReady());
    int loadFails = 0;
    // With a loadFail given, it alone is called and the answer callback stays silent; the call
    // without one below gets false instead.
    controller->ShowRewardVideo("Level_Complete", into, [&] { ++loadFails; });
    EXPECT_EQ(loadFails, 1);
    EXPECT_TRUE(answers.empty());
    controller->ShowRewardVideo("Level_Complete", into);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // A callback left here would be answered by the next failed load, giving a second false. The
    // forced load that follows confirms that the list still holds one.
    EXPECT_FALSE(ads->callBackAds);
    ads->LoadRewardedAd();  // fails again
    world.RunFor(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
}
