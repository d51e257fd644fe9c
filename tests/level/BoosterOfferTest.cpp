/*
 * Follows a level that ends short of its goal through the offers to go on, and checks the purchase
 * popups reached during play. OfferRig plays a level and ends it with a mission, which opens
 * either the out-of-goal popup, when the booster is in stock, or the popup that sells one. From
 * there each route, by stock, diamonds, shop, ad, exit or back key, has to end in a running level,
 * a further popup or the loss. The checks look at diamonds, stock and the ad counter to see what
 * the route cost. Waits of half a second let a popup finish opening or closing before the next
 * press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/ui/Text.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupNotification.h"
#include "platform/ads/AdMediation.h"
#include "shop/AppLovinManager.h"
#include "tests/level/LevelEndRig.h"

namespace {

using namespace LevelEnd;
using Platform::Ads::AdFormat;
using Platform::Ads::AdMediation;
using Platform::Ads::WatchOutcome;

// Asked anew at each use, because the offer can close for the shop or a notice and open again.
PopupConfirmBuySupportBooster* Support() { return EndRig::Popups().ConfirmBuySupportBooster.Get(); }

// A level short of its target at its end check, with no support booster in stock.
struct OfferRig : EndRig {
    bool Offer(int n = kCustomerCoin) {
        // False if the level does not start, so a caller's single assertion covers both the start
        // and the offer.
        if (!Play(n)) return false;
        // The mission has to suit the level: Customer for the customer level, Time for others. A
        // level that needs another mission is ended by the test itself.
        level->EndGame(n == kCustomerCoin ? EMission::Customer : EMission::Time);
        return Showing(Popups().ConfirmBuySupportBooster);
    }
    bool Continued() const { return level->GameState == EGameplayState::Playing; }
    bool Lost() const { return Showing(level->Lose); }
};

TEST(ContinueOffer, WithTheBoosterInStockOnlyTheOutOfGoalPopupOpens) {
    OfferRig rig;
    EndRig::SetStock("BonusTime", 4);
    ASSERT_TRUE(rig.Play(kTimeCoin));
    rig.level->EndGame(EMission::Time);
    ASSERT_TRUE(EndRig::Showing(rig.level->OutOfGoal));
    // With a booster to spend, the selling popup is not even created.
    EXPECT_FALSE(EndRig::Popups().ConfirmBuySupportBooster.IsLive());
    EXPECT_EQ(rig.level->OutOfGoal->number->text, "x4");
    EXPECT_EQ(rig.level->OutOfGoal->icon->sprite, "booster_bonustime");
    EXPECT_EQ(rig.level->OutOfGoal->shown.keyTitle, "out_of_goal_time_title");
    rig.Press(rig.level->OutOfGoal->buttonExit);
    EXPECT_TRUE(rig.Lost());
    // Leaving the offer costs nothing: all four are still there.
    EXPECT_EQ(EndRig::Stock("BonusTime"), 4);
}

TEST(ContinueOffer, ASecondTapWhileTheOfferHidesTakesNoSecondBooster) {
    OfferRig rig;
    EndRig::SetStock("BonusTime", 4);
    ASSERT_TRUE(rig.Play(kTimeCoin));
    rig.level->EndGame(EMission::Time);
    ASSERT_TRUE(EndRig::Showing(rig.level->OutOfGoal));
    rig.kit.world.RunFor(0.5f);
    // The button is released directly, with a single frame between the taps, so that the second
    // one arrives while the popup is still closing.
    auto& ok = *rig.level->OutOfGoal->buttonOk;
    ok.Release();
    rig.kit.world.Step();
    ok.Release();  // the popup is still scaling out
    rig.kit.world.RunFor(0.5f);
    EXPECT_TRUE(rig.Continued());
    // Two taps, one booster: 4 becomes 3.
    EXPECT_EQ(EndRig::Stock("BonusTime"), 3);
}
TEST(ContinueOffer, DiamondsBuyOneBoosterForThirtyFiveOrTakeTheShopDetourAndBack) {
    struct Case {
        const char* name;
        int level;
        std::int64_t diamonds;
        bool missionIcon;
    };
    // The price is 35, so the first row can just pay and the second is one diamond short. The rows
    // also cover three ways to fail a level, because the offer shows its mission icon only for the
    // last.
    const std::vector<Case> cases{
        {"exactly 35", kCustomerCoin, 35, false},
        {"too few, time offer: no mission icon", kTimeCoin, 34, false},
        {"too few, second chance: the same mission icon", kTimeLike, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OfferRig rig;
        EndRig::SetDiamonds(c.diamonds);
        ASSERT_TRUE(rig.Play(c.level));
        // Each level has to be ended with the mission it was made to fail.
        rig.level->EndGame(c.level == kTimeLike   ? EMission::Leave
                           : c.level == kTimeCoin ? EMission::Time
                                                  : EMission::Customer);
        ASSERT_TRUE(EndRig::Showing(EndRig::Popups().ConfirmBuySupportBooster));
        // Kept to compare with the popup that opens after the shop, which must show the same
        // mission again.
        const std::string icon = Support()->iconMission->sprite;
        EXPECT_EQ(Support()->iconMission->gameObject().activeSelf(), c.missionIcon);
        rig.Press(Support()->buttonBuy);
        if (c.diamonds >= 35) {
            // 35 - 35 = 0.
            EXPECT_EQ(UserDatabaseController::UserAssetPrimaryCurrency(), 0);
            EXPECT_EQ(EndRig::Stock("BonusCustomer"), 0);  // bought, then used
            EXPECT_TRUE(rig.Continued());
            EXPECT_EQ(EndRig::LastSpend(), "lose:35");
            // This counter is for continues won by ads; paying with diamonds leaves it alone.
            EXPECT_EQ(rig.level->saveMeOptionCount, 0);
            continue;
        }
        ASSERT_TRUE(EndRig::Showing(EndRig::Popups().DiamondIBShop));
        // Runs the shop's exit action without a tap, as if the player had left without buying.
        EndRig::Popups().DiamondIBShop->actionExit();
        rig.kit.world.RunFor(0.5f);
        ASSERT_TRUE(EndRig::Showing(EndRig::Popups().ConfirmBuySupportBooster));
        EXPECT_EQ(Support()->iconMission->gameObject().activeSelf(), c.missionIcon);
        if (c.missionIcon) {
            EXPECT_EQ(Support()->iconMission->sprite, icon);
        }
        // The detour through the shop neither takes nor gives diamonds.
        EXPECT_EQ(UserDatabaseController::UserAssetPrimaryCurrency(), c.diamonds);
    }
}

TEST(ContinueOffer, TooFewDiamondsLeadToTheShopsLineAndExitAndItsExitOrTheBackKeyOpenTheSameOfferAgain) {
    for (const char* way : {"exit button", "back key"}) {
        SCOPED_TRACE(way);
        OfferRig rig;
        // Below the price of 35, so Buy has to lead to the shop.
        EndRig::SetDiamonds(15);
        ASSERT_TRUE(rig.Offer());
        rig.kit.world.RunFor(0.5f);
        // A real tap on the screen, whose result is asserted: it fails if the button cannot be
        // reached at that point.
        ASSERT_TRUE(rig.kit.Tap(Support()->buttonBuy));
        rig.kit.world.RunFor(0.5f);
        auto& shop = EndRig::Popups().DiamondIBShop;
        ASSERT_TRUE(EndRig::Showing(shop));
        EXPECT_FALSE(EndRig::Showing(EndRig::Popups().ConfirmBuySupportBooster)) << "the offer gave way to the shop";
        auto* line = shop->transform().Find("Message");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->gameObject().GetComponent<LanguageTextManager>()->languageId, "shop_not_enough_diamond");
        EXPECT_NE(line->gameObject().GetComponent<Engine::Text>()->text, "") << "the line reads in the language";
        ASSERT_TRUE(shop->buttonExit.IsLive());
        // Both ways out of the shop have to give the same result, so the checks after this are
        // shared.
        if (std::string(way) == "exit button") ASSERT_TRUE(rig.kit.Tap(shop->buttonExit));
        else rig.BackKey();
        rig.kit.world.RunFor(0.5f);
        EXPECT_FALSE(EndRig::Showing(shop));
        ASSERT_TRUE(EndRig::Showing(EndRig::Popups().ConfirmBuySupportBooster)) << "the same offer again";
        // The level is still held while the offer is up again.
        EXPECT_EQ(rig.level->GameState, EGameplayState::NotPlaying);
        // Declining it now leads into the lose flow: the level is never left paused with nothing up.
        rig.kit.world.RunFor(0.5f);
        ASSERT_TRUE(rig.kit.Tap(Support()->buttonExit));
        // The loss does not come at once, so the clock runs until it shows, for 5 s at most.
        ASSERT_TRUE(rig.kit.world.RunUntil([&] { return rig.Lost(); }, 5));
        EXPECT_EQ(UserDatabaseController::UserAssetPrimaryCurrency(), 15);
    }
}

TEST(ContinueOffer, TheAdButtonHidesOnceTheLevelsAdContinuesReachTheRemoteLimit) {
    struct Case {
        const char* name;
        const char* option;  // nullptr: the default
        int count;
        bool adButton;
    };
    // The button goes once the count has reached the limit: 2 of 3 still shows it, 3 of 3 and 1 of
    // 1 hide it. Text that is not a number gives the default of 3.
    const std::vector<Case> cases{
        {"default 3, count 2", nullptr, 2, true},
        {"default 3, count 3", nullptr, 3, false},
        {"remote 1, count 1", "1", 1, false},
        {"unreadable reads as 3", "three", 2, true},
        {"unreadable reads as 3, count 3", "three", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OfferRig rig;
        if (c.option) EndRig::SetRemote("SAVE_ME_OPTION", c.option);
        ASSERT_TRUE(rig.Play(kCustomerCoin));
        // Set by hand in place of ads watched earlier in the level. It must be set before the
        // level ends, since the offer decides about its button when it opens.
        rig.level->saveMeOptionCount = c.count;
        rig.level->EndGame(EMission::Customer);
        ASSERT_TRUE(EndRig::Showing(EndRig::Popups().ConfirmBuySupportBooster));
        EXPECT_EQ(Support()->buttonWatchAd->gameObject().activeSelf(), c.adButton);
    }
}

TEST(ContinueOffer, TheAdsAnswersLeadToTheContinueOrThroughANoticeToTheLoss) {
    struct Case {
        const char* name;
        bool rewardedFill;
        WatchOutcome rewarded;
        WatchOutcome interstitial;
        bool continued;
    };
    // A rewarded ad is tried first and the interstitial only stands in for it. Closing the
    // interstitial is enough to continue, as it has no reward of its own to wait for.
    const std::vector<Case> cases{
        {"watched", true, WatchOutcome::RewardThenHide, WatchOutcome::RewardThenHide, true},
        {"the ad fails: notice, then the loss", true, WatchOutcome::DisplayFailure, WatchOutcome::RewardThenHide,
         false},
        {"no rewarded ad: the interstitial counts", false, WatchOutcome::RewardThenHide, WatchOutcome::HideOnly, true},
        {"no rewarded ad and the interstitial fails", false, WatchOutcome::RewardThenHide, WatchOutcome::DisplayFailure,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OfferRig rig;
        if (!c.rewardedFill) {
            // The rewarded ad loaded at start is watched elsewhere, and no new one fills.
            rig.kit.world.RunFor(0.5f);
            // Turned off before the loaded ad is used up; otherwise a fresh one would load in its
            // place.
            AdMediation::Controls(AdFormat::Rewarded).fill = false;
            AdMediation::Controls(AdFormat::Rewarded).outcome = WatchOutcome::HideOnly;
            AdMediation::ShowRewardedAd("local-rewarded");
            rig.kit.world.RunFor(6);
            ASSERT_FALSE(LevelRig::Resolve<Panterra::Shop::AppLovinManager>()->IsRewardedAdReady());
        }
        // Set only now, because using up the first ad needed an outcome of its own.
        AdMediation::Controls(AdFormat::Rewarded).outcome = c.rewarded;
        AdMediation::Controls(AdFormat::Interstitial).outcome = c.interstitial;
        ASSERT_TRUE(rig.Offer());
        rig.Press(Support()->buttonWatchAd);
        // The ad takes a while and may end either way, so the wait stops at whichever comes first:
        // a running level or the notice.
        ASSERT_TRUE(rig.kit.world.RunUntil(
            [&] { return rig.Continued() || EndRig::Showing(EndRig::Popups().Notification); }, 20));
        if (c.continued) {
            EXPECT_EQ(rig.level->saveMeOptionCount, 1);
            EXPECT_EQ(EndRig::Stock("BonusCustomer"), 0);
            // The continue adds 3 customers to the mission's target.
            EXPECT_EQ(rig.level->CurrentCustomerLeft,
                      rig.LevelData(kCustomerCoin).levelMission[0].mission[0].value + 3);
            continue;
        }
        // The failed ad alone does not lose the level; the player sees the notice first, and its
        // Ok leads on to the loss.
        EXPECT_FALSE(rig.Lost());
        rig.Press(EndRig::Popups().Notification->buttonOk);
        EXPECT_TRUE(rig.Lost());
        EXPECT_EQ(rig.level->saveMeOptionCount, 0);
    }
}

TEST(ContinueOffer, ARewardedAdClosedBeforeItsRewardAnswersNothingAndTheBackKeyStillLeavesTheOffer) {
    OfferRig rig;
    ASSERT_TRUE(rig.Offer());
    // The ad will close without its reward, so neither the success nor the failure answer is
    // given.
    AdMediation::Controls(AdFormat::Rewarded).outcome = WatchOutcome::HideOnly;
    rig.kit.world.RunFor(0.5f);  // shown in full before the tap
    rig.Press(Support()->buttonWatchAd);
    rig.kit.world.RunFor(7);  // the ad shows and is closed
    EXPECT_FALSE(rig.Continued());
    EXPECT_FALSE(rig.Lost());
    EXPECT_FALSE(EndRig::Showing(EndRig::Popups().Notification));
    // The offer closed when the ad was asked for, so at this point no popup is showing and only
    // the back key leads on.
    EXPECT_FALSE(EndRig::Showing(EndRig::Popups().ConfirmBuySupportBooster));
    rig.BackKey();
    EXPECT_TRUE(rig.Lost());
    EXPECT_EQ(rig.level->saveMeOptionCount, 0);
}

TEST(ContinueOffer, WithNoInternetTheNoticesOkOpensTheOfferAgain) {
    OfferRig rig;
    ASSERT_TRUE(rig.Offer());
    // Cut off after the offer has opened, so the tap on the ad button is the first to meet it.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    rig.Press(Support()->buttonWatchAd);
    ASSERT_TRUE(EndRig::Showing(EndRig::Popups().Notification));
    EXPECT_FALSE(EndRig::Showing(EndRig::Popups().ConfirmBuySupportBooster));
    rig.Press(EndRig::Popups().Notification->buttonOk);
    // The connection is still down; the offer opens again all the same, with the title of the same
    // mission.
    EXPECT_TRUE(EndRig::Showing(EndRig::Popups().ConfirmBuySupportBooster));
    EXPECT_EQ(Support()->shown.keyTitle, "out_of_goal_customer_title");
    EXPECT_FALSE(rig.Lost());
}

TEST(ContinueOffer, TheBackKeyActsAsExitOnAllThreeOfferPopups) {
    // The out-of-goal and support-booster offers go on to the loss; the purchase offer runs its cancel.
    for (bool inStock : {true, false}) {
        SCOPED_TRACE(inStock ? "out of goal" : "support booster");
        OfferRig rig;
        // One booster in stock selects the out-of-goal popup, none the selling popup, so the loop
        // covers both with the same key press.
        if (inStock) EndRig::SetStock("BonusCustomer", 1);
        ASSERT_TRUE(rig.Play(kCustomerCoin));
        rig.level->EndGame(EMission::Customer);
        rig.BackKey();
        EXPECT_TRUE(rig.Lost());
        // Backing out uses no booster.
        EXPECT_EQ(EndRig::Stock("BonusCustomer"), inStock ? 1 : 0);
    }
    OfferRig rig;
    ASSERT_TRUE(rig.Play(kCustomerCoin));
    int cancelled = 0;
    // Opened while the level is still playing, with an empty purchase callback, so only the cancel
    // can be counted.
    EndRig::Boosters()->ShowPopupConfirmBuyBooster(GD::EBooster::Helper, "booster_helper", {}, [&] { ++cancelled; });
    rig.BackKey();
    EXPECT_EQ(cancelled, 1);
    // The popup has also left the stack, so a further back key would not find it there.
    EXPECT_TRUE(EndRig::Popups().stackPopup.empty());
}

TEST(BoosterPurchase, BuysThePackForItsCostWithBuyOrTheDiamondButtonAndLogsWhere) {
    struct Case {
        const char* name;
        GD::EBooster booster;
        int cost, amount;
        bool buyShown;  // a locked booster shows no Buy
        const char* title;
    };
    // The player is in NewYork at map level 12.
    const std::vector<Case> cases{
        {"unlocked: Buy", GD::EBooster::AvoidBurn, 60, 3, true, "booster_avoidburn"},
        {"locked: the diamond button still buys", GD::EBooster::FreezeCombo, 90, 3, false, "booster_freezecombo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OfferRig rig;
        ASSERT_TRUE(rig.Play(kCustomerCoin));
        // Exactly the price, so the balance must come out at 0.
        EndRig::SetDiamonds(c.cost);
        const std::string name(Engine::EnumName(c.booster));
        // Read after the level has started, so the increase is measured from what the player
        // really has.
        const int stock = EndRig::Stock(name);
        int ok = 0;
        EndRig::Boosters()->ShowPopupConfirmBuyBooster(c.booster, "icon", [&] { ++ok; }, {});
        auto& popup = EndRig::Popups().ConfirmBuyBooster;
        ASSERT_TRUE(EndRig::Showing(popup));
        EXPECT_EQ(popup->shown.title, c.title);
        EXPECT_EQ(popup->value->text, "+3");
        EXPECT_EQ(popup->buttonBuy->gameObject().activeSelf(), c.buyShown);
        // A locked booster hides Buy but keeps the diamond button, and both must complete the same
        // purchase.
        rig.Press(c.buyShown ? popup->buttonBuy : popup->buttonDiamond);
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(UserDatabaseController::UserAssetPrimaryCurrency(), 0);
        EXPECT_EQ(EndRig::Stock(name), stock + c.amount);
        // The place in the log differs from the map's, because this purchase is made during a
        // level.
        EXPECT_EQ(EndRig::LastSpend(), "game_play_shop_booster:" + std::to_string(c.cost));
    }
}

TEST(BoosterPurchase, TheDiamondShopButtonDetoursAndOpensTheSamePopupInTheSameModeAgain) {
    struct Case {
        const char* name;
        bool info;
    };
    for (const auto& c : std::vector<Case>{{"purchase", false}, {"the shop's information", true}}) {
        SCOPED_TRACE(c.name);
        OfferRig rig;
        auto& popups = EndRig::Popups();
        int bought = 0;
        if (c.info) popups.ShowPopupBoosterInfo("Helper", "booster_helper", "icon", 3, 120, "d", [&] { ++bought; }, {});
        else popups.ShowConfirmBuyBooster("Helper", "booster_helper", "icon", 3, 120, "d", [&] { ++bought; }, {});
        // A reference to the controller's own field, so it also sees the popup that opens after
        // the shop.
        auto& popup = c.info ? popups.BoosterInfo : popups.ConfirmBuyBooster;
        ASSERT_TRUE(EndRig::Showing(popup));
        // Changed while the first popup is still open; the total of 500 shown later proves that
        // the reopened one reads the balance again.
        EndRig::SetDiamonds(500);  // bought in the shop
        rig.Press(popup->buttonGetMorDiamond);
        EXPECT_FALSE(EndRig::Showing(popup));
        ASSERT_TRUE(EndRig::Showing(popups.DiamondIBShop));
        popups.DiamondIBShop->actionExit();
        rig.kit.world.RunFor(0.5f);
        ASSERT_TRUE(EndRig::Showing(popup));
        EXPECT_EQ(popup->isInfoPopup, c.info);
        EXPECT_EQ(popup->totalGem->text, "500");
        if (!c.info) {  // the information template has no buy buttons
            // The callback given to the first popup has to survive the detour and run once.
            rig.Press(popup->buttonDiamond);
            EXPECT_EQ(bought, 1);
        }
    }
}

}  // namespace
