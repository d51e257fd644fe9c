// The shop popup on the real popup system: its tabs, built once and initialised when shown, and what follows
// its close (the opener's exit action, else the close pacing on the manual clock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PopupFreeDiamond.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Toggle.h"
#include "foundation/language/LanguageTextManager.h"
#include "platform/store/LocalStore.h"
#include "shop/BoosterView.h"
#include "shop/DiamondView.h"
#include "shop/IAPManager.h"
#include "shop/OfferScheduler.h"
#include "shop/PopupDiamondIBShop.h"
#include "shop/PopupShop.h"
#include "shop/ShopButton.h"
#include "shop/ShopVipController.h"
#include "tests/app/popup/CatalogueFixture.h"

namespace {

using PopupTesting::SetRemote;
using UDB = Panterra::UserData::UserDatabaseController;

// Takes the place of the offer popup: it counts the requests and runs the callback at once, so
// whatever waits for the offer to finish goes on and no extra popup has to be cleared away.
struct RecordingOffers : SpecialOfferController {
    int turns = 0;
    void DisplayOfferPopup(std::function<void()> callback) override {
        ++turns;
        if (callback) callback();
    }
};

// Each test starts with ads and offers both enabled and the local time at 10:00 on 2 March 2026.
// Tests of the pacing set that time themselves, while world.RunFor drives the popups through their
// opening and closing.
class ShopPopup : public ::testing::Test, public PopupTesting::CatalogueRig {
protected:
    ShopPopup() {
        offers = Engine::GameObject::Create("Offers")->AddComponent<RecordingOffers>();
        SetRemote({{"ENABLE_FREE_DIAMOND_SHOP", true}, {"ENABLE_OFFER", true}});
        Engine::Clock::SetLocalNow(Engine::DateTime(2026, 3, 2, 10, 0, 0).Ticks());
    }

    // Shows the shop on the given tab and lets half a second pass, so the returned popup has
    // settled and can be closed straight away. With no exit action given, its close goes on to the
    // pacing.
    PopupShop* Open(int tab, PopupShop::Action exit = {}) {
        controller->ShowShop(std::move(exit), tab);
        world.RunFor(0.5f);
        return menu->Shop.Get();
    }
    // Opens and closes the shop at `minutes` past the start; what followed, as "ad", "offer" or "".
    std::string CloseAt(double minutes) {
        // The minutes count from the fixed 10:00 start, not from the previous call, so a sequence
        // of calls has to pass growing values.
        Engine::Clock::SetLocalNow(Engine::DateTime(2026, 3, 2, 10, 0, 0).AddMinutes(minutes).Ticks());
        auto* shop = Open(0);
        // Both counts are taken after opening and just before closing, so only what the close
        // itself brings up is reported.
        const std::size_t ads = Under<PopupFreeDiamond>().size();
        const int turns = offers->turns;
        shop->Close();
        world.RunFor(0.5f);
        std::string what;
        if (Under<PopupFreeDiamond>().size() > ads) what = "ad";
        // Appended rather than assigned: if one close led to both, the result would be "adoffer",
        // which no test expects.
        if (offers->turns > turns) what += "offer";
        for (auto* p : Under<PopupFreeDiamond>()) p->Close({});  // out of the way of the next round
        world.RunFor(0.5f);
        return what;
    }
    // The number of the next decision. A missing key reads as 1, so the first paced close on fresh
    // prefs leaves 2.
    static int Index() { return Engine::PlayerPrefs::GetInt(PopupShop::IndexKey, 1); }

    RecordingOffers* offers = nullptr;
};

TEST_F(ShopPopup, ClosesFiveMinutesApartRunAdAdOfferAdAndACloseInBetweenChangesNothing) {
    struct Step {
        double minutes;
        const char* follows;
        int indexAfter;
    };
    // The default pacing gives every third decision to an offer, and a gap of exactly five minutes
    // is enough. The close at 13 is only three minutes after the stamp of 10, so the index stays
    // at 4. It must not move the stamp either, or the close at 15 would be two minutes after it
    // and be skipped as well.
    const Step steps[] = {{0, "ad", 2}, {5, "ad", 3}, {10, "offer", 4}, {13, "", 4}, {15, "ad", 5}, {20, "ad", 6}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.minutes);
        EXPECT_EQ(CloseAt(s.minutes), s.follows);
        EXPECT_EQ(Index(), s.indexAfter);
    }
    // The stamp is written in the current culture and reads back.
    Engine::DateTime stamp;
    ASSERT_TRUE(Engine::TryParseDateTime(Engine::PlayerPrefs::GetString(PopupShop::LastTimeKey), stamp,
                                         *Engine::Culture::Current()));
    // The stamp is that of the last decision, at minute 20.
    EXPECT_EQ(stamp.Ticks(), Engine::DateTime(2026, 3, 2, 10, 20, 0).Ticks());
}

TEST_F(ShopPopup, TimeToOfferZeroGivesOnlyAdsAndMinusOneOnlyOffers) {
    struct Case {
        const char* config;
        const char* follows;
    };
    for (const Case c :
         {Case{R"({"duration":5,"timeToOffer":0})", "ad"}, Case{R"({"duration":5,"timeToOffer":-1})", "offer"}}) {
        SCOPED_TRACE(c.config);
        // Clears the index and stamp left by the previous case. Otherwise the second case would
        // start at decision 5, with a stamp from minute 30 while the clock is back at minute 0.
        Engine::PlayerPrefs::DeleteAll();
        SetRemote({{"ENABLE_FREE_DIAMOND_SHOP", true},
                   {"ENABLE_OFFER", true},
                   {"FREE_DIAMOND_SHOP_CONFIG", c.config},
                   {"FREE_DIAMOND_SHOP", R"({"minValue":2,"maxValue":5,"time":100,"total":1000})"}});
        // Ten minutes is twice the configured duration, so every close is a decision. Four of them
        // pass the third, where the default pacing would change from ad to offer.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(CloseAt(10.0 * i), c.follows) << "decision " << i + 1;
    }
}

TEST_F(ShopPopup, AnExitActionRunsOnceAndLeavesThePacingAlone) {
    int exits = 0;
    auto* shop = Open(0, [&exits] { ++exits; });
    shop->Close();
    world.RunFor(0.5f);
    EXPECT_EQ(exits, 1);
    // Asks for the key itself because Index() returns 1 for a missing key and could not tell it
    // from a stored 1.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(PopupShop::LastTimeKey));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(PopupShop::IndexKey));
    EXPECT_TRUE(Under<PopupFreeDiamond>().empty());
    // The next close without one paces, and the old exit action does not run again.
    EXPECT_EQ(CloseAt(0), "ad");
    EXPECT_EQ(exits, 1);
}

TEST_F(ShopPopup, TheDaysClaimLimitsBlockTheAdAndANewDayResetsThemEvenWhenTheDecisionIsSkipped) {
    // Three claims of 2 make 6 diamonds, below the limit of ten, so here it is the number of
    // claims that blocks.
    for (int i = 0; i < 3; ++i) UDB::UpdateFreeDiamond(2);  // three claims today: the limit
    EXPECT_EQ(CloseAt(0), "") << "three claims block the ad";
    EXPECT_EQ(Index(), 2) << "the turn is used all the same";
    // Count and total start again from zero, so the single claim that follows can block only
    // through its total of ten.
    UDB::ResetFreeDiamond();
    UDB::UpdateFreeDiamond(10);  // ten diamonds: the other limit
    EXPECT_EQ(CloseAt(5), "");

    // The next day, a close 2 minutes after a stamp moved forward: no decision, but the day starts afresh.
    Engine::Clock::SetLocalNow(Engine::DateTime(2026, 3, 3, 9, 0, 0).Ticks());
    // The stamp from the close at minute 5 is of the day before and would let a decision through.
    // At 8:58 it is two minutes old, inside the duration, so the reset is seen without a decision.
    Engine::PlayerPrefs::SetString(PopupShop::LastTimeKey,
                                   Engine::FormatDateTime(Engine::DateTime(2026, 3, 3, 8, 58, 0), {}));
    auto* shop = Open(0);
    shop->Close();
    world.RunFor(0.5f);
    EXPECT_EQ(UDB::GetFreeDiamondCount(), 0);
    EXPECT_EQ(UDB::GetTotalFreeDiamond(), 0);
    EXPECT_EQ(Index(), 3) << "skipped by the duration";

    // A stamp that does not read counts as none.
    Engine::PlayerPrefs::SetString(PopupShop::LastTimeKey, "not a date");
    // 1501 minutes after the start is 11:01 on 3 March. The index was still 3, so this is the
    // offer's turn.
    EXPECT_EQ(CloseAt(24 * 60 + 61), "offer") << "decision 3 is taken";
}

TEST_F(ShopPopup, WithFreeDiamondsOffAnAdTurnShowsNothingButMovesTheIndexAndTheStamp) {
    SetRemote({{"ENABLE_FREE_DIAMOND_SHOP", false}, {"ENABLE_OFFER", true}});
    // Offers are still enabled, yet the ad's turn is not handed to one.
    EXPECT_EQ(CloseAt(0), "");
    EXPECT_EQ(Index(), 2);
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(PopupShop::LastTimeKey));
    EXPECT_EQ(CloseAt(2), "") << "within the duration of the stamp just written";
    EXPECT_EQ(Index(), 2);
}

TEST_F(ShopPopup, TabThreeBuildsTheVipContentOnceAndEachReturnToATabInitialisesItAgain) {
    auto* shop = Open(3);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->title->languageId, "shop_subscription_title");
    auto* vip = shop->vipContainer.Get();
    ASSERT_NE(vip, nullptr);
    auto* tab = vip->GetComponent<Panterra::Shop::ShopVipController>();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->updates, 1);
    // One event for one showing, with the tab it came from; the size is asserted first because the
    // next line reads views[0].
    const auto views = ShopTesting::ShopRig::Events("view_daily_gift");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(ShopTesting::ShopRig::Param(views[0], "tab"), "vip");

    // Takes the shop down without calling its Close, then reopens it on the tab it was already on.
    controller->ReleaseStack();
    Hide(shop);
    Open(3);
    EXPECT_EQ(tab->updates, 1) << "the same tab again: its content keeps its state";

    // Switching the toggle changes tab inside the open shop. The vip content is only deactivated,
    // so the same object can come back later.
    shop->diamond->SetIsOn(true);
    EXPECT_EQ(shop->title->languageId, "shop_diamond_title");
    EXPECT_FALSE(vip->activeSelf());
    ASSERT_NE(shop->diamondContainer.Get(), nullptr);
    shop->vip->SetIsOn(true);
    EXPECT_EQ(tab->updates, 2) << "away and back";
    EXPECT_EQ(shop->vipContainer.Get(), vip) << "built once";
    // One child for each of the two visited tabs: returning to vip added no second copy.
    EXPECT_EQ(shop->container->transform().childCount(), 2u);
}

TEST_F(ShopPopup, TheShopButtonWithItsBadgeShownOpensTabTwoAndCountsThePress) {
    struct Case {
        bool badge;
        int expectedTab;
    };
    for (const Case c : {Case{true, 2}, Case{false, 1}}) {
        SCOPED_TRACE(c.badge);
        auto* go = Engine::GameObject::Create("ShopButton");
        auto* badge = Engine::GameObject::Create("DailyGift");
        badge->transform().SetParent(&go->transform());
        auto* button = go->AddComponent<ShopButton>();
        button->index = 1;
        button->dailyGift = badge;
        // A visible badge overrides the button's own index of 1 with tab 2. The world does not run
        // between this line and the press, so the press sees the state set here.
        badge->SetActive(c.badge);
        const int before = Engine::PlayerPrefs::GetInt(ShopButton::CountKey, 0);
        button->TaskOnRelease();
        world.RunFor(0.5f);
        ASSERT_NE(menu->Shop.Get(), nullptr);
        EXPECT_EQ(menu->Shop->indexTab, c.expectedTab);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(ShopButton::CountKey, 0), before + 1);
        controller->ReleaseStack();
        Hide(menu->Shop.Get());
        Engine::Destroy(go);
        world.Step();
    }
}

TEST_F(ShopPopup, TheShopButtonPressesItselfOnlyWithTheGiftReadyTheTutorialDoneNothingPlayingAndNoPopupUp) {
    struct Case {
        const char* what;
        bool stepDone, playing, popupUp;
        bool opens;
    };
    // Apart from the second, each case breaks one condition. The order matters: the finished
    // tutorial step is not undone between rounds, so the case without it has to come first.
    const Case cases[] = {
        {"the daily-gift tutorial not done", false, false, false, false},
        {"everything ready", true, false, false, true},
        {"a tutorial playing", true, true, false, false},
        {"a popup up", true, false, true, false},
    };
    UDB::SetNextLevelMap(3);  // the daily panel waits for level three
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stepDone) UDB::SetTutorialStepFinish("feature/daily_gift");
        tutorial->isTutorialPlaying = c.playing;
        if (c.popupUp) controller->ShowDiamondIBShop({}, {});
        // With the gift ready in every round, a shop that stays shut is due to the condition under
        // test.
        ASSERT_TRUE(UDB::IsDailyGiftReady());
        // Taken after the optional popup is up, so that popup is not mistaken for the shop opening
        // early.
        const std::size_t stack = Stack();
        auto* go = Engine::GameObject::Create("ShopButton");
        auto* badge = Engine::GameObject::Create("DailyGift");
        badge->transform().SetParent(&go->transform());
        badge->SetActive(false);
        auto* button = go->AddComponent<ShopButton>();
        button->dailyGift = badge;
        // 3.5 s stops short of the 4 s delay, and the further second below brings the total to 4.5
        // s, past it.
        world.RunFor(3.5f);
        EXPECT_TRUE(badge->activeSelf()) << "the badge shows at once";
        EXPECT_EQ(Stack(), stack) << "not before 4 s";
        world.RunFor(1.0f);
        // The shop object can remain from an earlier round, so its existence alone does not show
        // that it opened now.
        const bool opened = menu->Shop && menu->Shop->gameObject().activeSelf();
        EXPECT_EQ(opened, c.opens);
        if (opened) {
            EXPECT_EQ(menu->Shop->indexTab, 2);
        }
        controller->ResetPopup();
        world.Step();
        tutorial->isTutorialPlaying = false;
        Engine::Destroy(go);
        world.Step();
    }
}

TEST_F(ShopPopup, ABoosterShortOfDiamondsIsBoughtAfterAPackOnlyWhenThePackCoversIt) {
    auto* iap = Engine::GameObject::Create("Purchases")->AddComponent<Panterra::Shop::IAPManager>();
    world.Steps(2);
    ASSERT_TRUE(iap->IsInitialized());
    // The update takes a difference, so subtracting the current balance brings it to exactly 100,
    // whatever it was before.
    UDB::UpdateUserAssetPrimaryCurrency(100 - UDB::UserAssetPrimaryCurrency());
    auto* item =
        Engine::Instantiate(Engine::Prefab{"prefabs/shop/BoosterItem"})->GetComponent<Panterra::Shop::BoosterView>();
    // Three boosters for 120 diamonds, 20 more than the balance, so the purchase below has to go
    // through the pack popup.
    item->SetData(0, {1, "Avoid Burn", 3, 120, "AvoidBurn", ""}, "booster_avoidburn", "", nullptr);
    const int owned = UDB::UserAssetBoosterValue("AvoidBurn");

    item->DefaultBoosterPurchase();
    world.RunFor(0.5f);
    auto* popup = controller->DiamondIBShop.Get();
    ASSERT_NE(popup, nullptr);
    // Reads the children afresh on each call, because the popup is filled again when it is shown
    // with another balance.
    auto packs = [&] {
        std::vector<Panterra::Shop::DiamondView*> out;
        for (std::size_t i = 0; i < popup->content->transform().childCount(); ++i)
            out.push_back(
                popup->content->transform().GetChild(i)->gameObject().GetComponent<Panterra::Shop::DiamondView>());
        return out;
    };
    ASSERT_EQ(packs().size(), 6u) << "every pack of at least the balance of 100";
    // The lower bound is inclusive: a pack equal to the balance of 100 is listed, and comes first.
    EXPECT_EQ(packs()[0]->data.amount, 100);

    // A failed pack buys nothing and leaves the popup up.
    Platform::Store::LocalStore::Controls().next = Platform::Store::PurchaseScript::Fail;
    packs()[0]->purchase->Release();
    world.RunFor(0.5f);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(UDB::UserAssetPrimaryCurrency(), 100);
    EXPECT_EQ(UDB::UserAssetBoosterValue("AvoidBurn"), owned);

    // The 100 pack: 200 cover the 120, so the booster is bought and 80 remain.
    Platform::Store::LocalStore::Controls().next = Platform::Store::PurchaseScript::Buy;
    packs()[0]->purchase->Release();
    world.RunFor(0.5f);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(UDB::UserAssetPrimaryCurrency(), 80);
    EXPECT_EQ(UDB::UserAssetBoosterValue("AvoidBurn"), owned + 3);
    EXPECT_EQ(Stack(), 0u);
    EXPECT_EQ(Platform::Store::LocalStore::Purchases().size(), 1u) << "one charge: the failed one took nothing";

    // At 700 the popup lists 1400, 3000 and 8000.
    UDB::UpdateUserAssetPrimaryCurrency(700 - UDB::UserAssetPrimaryCurrency());
    controller->ShowDiamondIBShop({}, {});
    world.RunFor(0.5f);
    std::vector<int> amounts;
    for (auto* v : packs()) amounts.push_back(v->data.amount);
    // The three smaller packs of the earlier six have dropped out, being below 700. The comparison
    // checks the order as well as the amounts.
    EXPECT_EQ(amounts, (std::vector<int>{1400, 3000, 8000}));
}

}  // namespace
