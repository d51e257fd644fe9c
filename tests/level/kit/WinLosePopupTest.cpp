/*
 * Runs the win and lose popups inside a started level and checks their amounts, layouts and
 * buttons, and what these do to the wallet, the lives and the scene. A rig starts the level, waits
 * for play, has the popup controller show a popup and hands back the instance the level refers to.
 * A test then lets simulated time pass for the animations and reads the popup's fields or taps a
 * button. The wallet and the carried coins sit in a static user database, so tests compare them
 * with a value read beforehand or set them first. Progress records, purchases and remote settings
 * go in before the popup opens, because it picks its labels and buttons at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PopupUpgrade.h"
#include "data/social/FacebookManager.h"
#include "data/social/PopupLoginFacebookReward.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/GlobalFunction.h"
#include "foundation/button/BaseButton.h"
#include "foundation/language/LanguageTextManager.h"
#include "level/PopupLose.h"
#include "level/PopupWin.h"
#include "platform/backend/RemoteConfig.h"
#include "platform/social/LocalFacebook.h"
#include "retention/LeaderboardController.h"
#include "shop/IAPManager.h"
#include "tests/level/kit/LevelKit.h"

namespace {

using namespace LevelKit;
using Panterra::UserData::UserDatabaseController;

// Brings a level to the playing state in its constructor, so a test can ask for a popup at once.
// The checks there are EXPECT, since gtest's ASSERT macros return from the function, which a
// constructor does not allow; after a failed start the test body therefore still runs.
struct PlayingLevel : LevelRig {
    explicit PlayingLevel(int level = kTimeCoin) {
        EXPECT_NE(Start(level), nullptr);
        EXPECT_TRUE(RunUntilPlaying(60));  // the level data are prepared on a worker thread
        world.RunFor(1.5f);                // past the level's clearing of what the map left open
    }
    // Fixes the title, the coin icon and the three empty lists, leaving the test to state the
    // amounts. The result comes from the level's own reference, so it is read after the show call.
    PopupWin* Win(int coin, int combo, int diamonds, bool ticket, int level = kTimeCoin) {
        Popups()->ShowWin(level, "WELL DONE", false, coin, "coin_newyork", combo, diamonds, ticket, {}, {}, {});
        return Level()->Win.Get();
    }
    // `steps` may be null when a test presses no button. Otherwise the replay, map and exit
    // callbacks append their names to it, and it must outlive them because they keep the bare
    // pointer.
    PopupLose* Lose(int level, int reached, int required, const std::string& failed, std::vector<std::string>* steps) {
        auto record = [steps](const char* what) {
            // Captures `what` as a pointer without copying the text, which relies on the callers
            // passing string literals.
            return [steps, what] {
                if (steps) steps->push_back(what);
            };
        };
        // "Burn" becomes the icon name "mission_Burn", while an empty `failed` gives an empty icon
        // name and not a bare "mission_".
        Popups()->ShowLose(level, "OUT OF TIME", reached, required, "mission_coin", failed,
                           failed.empty() ? "" : "mission_" + failed, record("replay"), record("map"), record("exit"));
        return Level()->Lose.Get();
    }
    static std::string Key(const Engine::Ref<Engine::Text>& text) {
        auto* localised = text ? text->GetComponent<LanguageTextManager>() : nullptr;
        return localised ? localised->languageId : "<none>";
    }
};

TEST(WinPopup, RewardsTakeTheirPlacesByWhatWasWon) {
    // `coinTo` and `gemTo` are local to the target parents, as they are compared after the rewards
    // have been moved under these. `tilt` is the coin's z angle in degrees.
    struct Case {
        const char* what;
        int diamonds;
        bool ticket;
        Engine::Vector3 coinTo, gemTo;
        float tilt;
    };
    const Case cases[] = {
        {"coins and diamonds", 3, false, {70, 0, 0}, {70, 20, 0}, -10},
        {"with a ticket", 3, true, {0, 0, 0}, {0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayingLevel kit;
        PopupWin* win = kit.Win(120, 30, c.diamonds, c.ticket);
        ASSERT_NE(win, nullptr);
        if (!c.ticket) {
            // Read before a frame has run, so the offset must come from the show call itself and
            // not from an animation.
            EXPECT_FLOAT_EQ(win->diamondReward->transform().localPosition.x, -30) << "at once";
        }
        // A moment between appearing and flying off: without a ticket the coin is still at x 45
        // here and reaches 70 within the further 1.8 s.
        kit.world.RunFor(0.4f);
        Engine::Transform& coin = win->coinReward->transform();
        EXPECT_TRUE(win->coinReward->activeSelf());
        if (!c.ticket) {
            EXPECT_FLOAT_EQ(coin.localPosition.x, 45);
        }
        EXPECT_NEAR(coin.localEulerAngles.z, c.tilt, 1e-3f);
        EXPECT_EQ(win->coinValue->text, "120");
        EXPECT_EQ(win->comboValue->text, "+30");
        kit.world.RunFor(1.8f);
        // The parent is checked before the position, since (70, 0, 0) means something else under
        // another parent.
        EXPECT_EQ(coin.parent(), &win->coinRewardTo->transform());
        EXPECT_NEAR(Engine::Vector3::Distance(coin.localPosition, c.coinTo), 0, 0.01f);
        EXPECT_EQ(coin.localScale, (Engine::Vector3{1, 1, 1}));
        Engine::Transform& gem = win->diamondReward->transform();
        EXPECT_EQ(gem.parent(), &win->gemRewardTo->transform());
        EXPECT_NEAR(Engine::Vector3::Distance(gem.localPosition, c.gemTo), 0, 0.01f);
        // Holds for both rows because each wins 3 diamonds.
        EXPECT_EQ(win->diamondValue->text, "+3");
        EXPECT_EQ(win->ticketReward->activeSelf(), c.ticket);
        if (c.ticket) {
            EXPECT_EQ(win->ticketValue->text, "+1");
        }
        EXPECT_TRUE(win->parentParticle->activeSelf());
    }
}

TEST(WinPopup, NoComboCoinsHidesTheComboLineAlsoAfterTheDoubleCoinAd) {
    PlayingLevel kit;
    PopupWin* win = kit.Win(100, 0, 0, false);
    kit.world.RunFor(0.4f);
    EXPECT_FALSE(win->comboReward->activeSelf());
    // Switched on by hand, so that the later check passes just if the update hides the line again
    // and not because it was hidden from the start.
    win->comboReward->SetActive(true);
    // The update takes the plain amounts and doubles them itself: 100 becomes "200".
    win->UpdateUIWithDoubleCoinByAds(100, 0);
    EXPECT_EQ(win->coinValue->text, "200");
    EXPECT_FALSE(win->comboReward->activeSelf());
    // The combo text follows the amount passed now, not the 0 the popup was opened with: 7 becomes
    // "14", without the plus sign of the first showing.
    win->UpdateUIWithDoubleCoinByAds(50, 7);
    EXPECT_EQ(win->comboValue->text, "14");
}

TEST(WinPopup, ContinueShowsLateOrInPlaceOfTheAdButtonWithItsKey) {
    PlayingLevel kit;
    // With more than 10 map levels unlocked and ads left for the day the double-coin ad is on offer.
    Platform::Backend::RemoteConfig::DefaultInstance().SetDefaultsAsync({{"X2_COIN", std::int64_t(10)}});
    // Gives the asynchronous defaults a frame to take effect before the popup decides on its
    // buttons.
    kit.world.Step();
    PopupWin* win = kit.Win(100, 0, 0, false);
    // Fatal on purpose: if Continue were visible from the start, finding it after 1.6 s would say
    // nothing about the delay.
    ASSERT_FALSE(win->buttonContinue->gameObject().activeSelf());
    EXPECT_TRUE(win->buttonDoubleCoin->gameObject().activeSelf());
    kit.world.RunFor(1.6f);
    EXPECT_TRUE(win->buttonContinue->gameObject().activeSelf());
    // With the ad button gone, Continue takes its place in the row at x 24.
    win->HideButtonWatchAds();
    EXPECT_FALSE(win->buttonDoubleCoin->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(win->buttonContinue->transform().localPosition.x, 24);
    EXPECT_EQ(win->buttonContinue->transform().localPosition.z, 0);
}

TEST(WinPopup, TheContinueLabelIsGreatOnceEveryLevelOfTheRestaurantWasPlayed) {
    struct Case {
        const char* what;
        std::vector<int> stars;  // of levels 1, 2, ...
        const char* key;
    };
    // Two conditions lead to the "great" key: no recorded level below three stars, or a record for
    // the whole restaurant. {3, 1} meets neither, {3, 3} meets the first. The last row meets the
    // second, and its 0 shows that a level played without a star still counts as played.
    const Case cases[] = {
        {"a level unplayed, one short of three stars", {3, 1}, "win_button_countinue"},
        {"a level unplayed, all three stars", {3, 3}, "win_button_great"},
        {"every level played, whatever the stars", {1, 2, 1, 0, 3, 1}, "win_button_great"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayingLevel kit;
        // Index 0 holds level 1, hence the + 1. The records come before the popup, which chooses
        // its key while opening.
        for (std::size_t i = 0; i < c.stars.size(); ++i) LevelRig::Record(static_cast<int>(i) + 1, c.stars[i]);
        PopupWin* win = kit.Win(10, 0, 0, false);
        EXPECT_EQ(win->keyContinue, c.key);
        // The key the popup chose and the key on the label are separate values, so both are
        // compared.
        EXPECT_EQ(PlayingLevel::Key(win->buttonContinueText), c.key);
    }
}

TEST(LosePopup, TheLayoutShowsHowFarTheLevelGot) {
    struct Case {
        const char* what;
        int level, reached, required;
        bool replay;
        float fillOfWidth;  // the fill's x as a share of the bar's width
    };
    // The fill slides left by the missing share: 30 of 40 leaves a quarter, so x is -0.25 of the
    // width. 45 of 40 is held at 0 instead of sliding an eighth to the right.
    const Case cases[] = {
        {"short of the target", kTimeCoin, 30, 40, true, -0.25f},
        {"past it", kTimeCoin, 45, 40, true, 0},
        {"the bonus level", kBonus, 75, 100, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayingLevel kit(c.level == kBonus ? kBonus : kTimeCoin);
        PopupLose* lose = kit.Lose(c.level, c.reached, c.required, "", nullptr);
        ASSERT_NE(lose, nullptr);
        EXPECT_EQ(lose->buttonReplay->gameObject().activeSelf(), c.replay);
        EXPECT_EQ(lose->bonus->activeSelf(), c.level == kBonus);
        EXPECT_EQ(lose->normal->activeSelf(), c.level != kBonus);
        // The bonus layout shows the coins reached without a target, so the bar and the progress
        // text are not compared.
        if (c.level == kBonus) {
            EXPECT_EQ(lose->coinBonus->text, "75");
            continue;
        }
        const float w = lose->missionRequiresBG->size().x;
        // With a width of 0 the expected offsets would be 0 as well, and the comparison below
        // would prove nothing.
        ASSERT_GT(w, 0);
        EXPECT_NEAR(lose->missionCompletedBG->transform().localPosition.x, c.fillOfWidth * w, 1e-3f);
        // Unlike the fill, the text is not capped: the second row reads "45 / 40".
        EXPECT_EQ(lose->progress->text, std::to_string(c.reached) + " / " + std::to_string(c.required));
    }
}

TEST(LosePopup, ReplayCreditsTheCarriedCoinsFirstAndBackToMapLeavesThem) {
    struct Case {
        const char* button;
        std::int64_t walletGain, carriedAfter;
    };
    // In both rows the wallet gain and the coins still carried add up to the 200 set below, so
    // coins are neither lost nor counted twice.
    for (auto c : {Case{"replay", 200, 0}, Case{"map", 0, 200}}) {
        SCOPED_TRACE(c.button);
        PlayingLevel kit;
        UserDatabaseController::SetUserTempSecondaryCurrency(200);
        const std::int64_t wallet = UserDatabaseController::UserAssetSecondaryCurrency();
        std::vector<std::string> steps;
        // Stays -1 if the replay action does not run, which then fails the comparison with the
        // wallet plus 200.
        std::int64_t walletAtAction = -1;
        PopupLose* lose = kit.Lose(kTimeCoin, 1, 2, "Burn", &steps);
        // The action is copied before it is replaced, and the wrapper calls the copy. The step is
        // still recorded, and the wallet is noted just before it.
        auto action = lose->actionReplay;
        lose->actionReplay = [&, action] {
            walletAtAction = UserDatabaseController::UserAssetSecondaryCurrency();
            action();
        };
        const bool replay = std::string(c.button) == "replay";
        kit.world.RunFor(0.5f);  // shown
        ASSERT_TRUE(kit.Tap(replay ? lose->buttonReplay : lose->buttonBackToMap));
        if (replay) ExpectInterstitialTraces();
        // Compares the entire list, so a second callback run by the same tap would fail too.
        EXPECT_EQ(steps, std::vector<std::string>{c.button});
        if (std::string(c.button) == "replay") {
            EXPECT_EQ(walletAtAction, wallet + 200) << "credited before the restart";
        }
        EXPECT_EQ(UserDatabaseController::UserAssetSecondaryCurrency(), wallet + c.walletGain);
        EXPECT_EQ(UserDatabaseController::UserTempSecondaryCurrency(), c.carriedAfter);
    }
}

TEST(LosePopup, ReplayWithoutStockedLivesStartsAgainOnlyWhileInfiniteLivesRun) {
    struct Case {
        const char* what;
        int infiniteMinutes;
        std::vector<std::string> steps;  // what the replay button ran
    };
    for (const auto& c : {Case{"infinite lives", 30, {"replay"}}, Case{"none", 0, {"map"}}}) {
        SCOPED_TRACE(c.what);
        PlayingLevel kit;
        auto* lives = LevelRig::Lives();
        while (lives->lives > 0) lives->ConsumeLife();
        // Given after the loop, so that emptying the stock does not depend on what ConsumeLife
        // does while infinite lives run.
        if (c.infiniteMinutes > 0) lives->GiveInifinite(c.infiniteMinutes);
        std::vector<std::string> steps;
        PopupLose* lose = kit.Lose(kTimeCoin, 1, 2, "", &steps);
        kit.world.RunFor(0.5f);  // shown
        ASSERT_TRUE(kit.Tap(lose->buttonReplay));
        ExpectInterstitialTraces();
        EXPECT_EQ(steps, c.steps);
        // The callbacks here just record a name, so the scene change awaited below has to come
        // from somewhere other than the map callback.
        if (c.infiniteMinutes == 0) {
            EXPECT_TRUE(kit.RunUntilOnTheMap()) << "no life: back to the map";
        }
    }
}

TEST(LosePopup, TheUpgradeHintFollowsTheCheapestAdviceTheWalletAffords) {
    // Foods: buns at level 1 (next step 40), patty at level 2 of 2 (no next step), cheese at level 1 (next 90);
    // machines: the plate at level 1 (next 60).
    auto setUp = [](LevelRig& kit) {
        auto& r = kit.menu->restaurantDatas.front();
        r.foodData[0].upgrade = {{0, 5, 2, 3}, {40, 6, 0, 0}};
        r.foodData[1].upgrade = {{0, 5, 1, 1}, {70, 6, 0, 0}};
        r.foodData[2].upgrade = {{0, 5, 1, 3}, {90, 6, 0, 0}, {0, 0, 0, 0}};
        r.machineData[0].upgrade.resize(2);
        r.machineData[0].upgrade[0].recommendPriority = 1;
        r.machineData[0].upgrade[0].levelRecommend = 2;
        r.machineData[0].upgrade[1].price = 60;
        // One entry means there is no next step, so this machine gives no advice and the plate is
        // the one machine expected below.
        r.machineData[1].upgrade.resize(1);
        // Puts the patty at the end of its two entries, which is why it is missing from the
        // expected names.
        UserDatabaseController::SetUserAssetFood("Burgers", 2);
        LevelRig::Record(1, 1);
    };
    PlayingLevel kit;
    setUp(kit);
    // The update takes a difference, so subtracting the balance empties the wallet.
    UserDatabaseController::UpdateUserAssetSecondaryCurrency(-UserDatabaseController::UserAssetSecondaryCurrency());
    PopupLose* lose = kit.Lose(kTimeCoin, 1, 2, "", nullptr);
    auto foods = lose->CheckFoodUnlocked();
    auto machines = lose->CheckMachineUnlocked();
    std::vector<std::string> names;
    for (auto& f : foods) names.push_back(f.itemName);
    EXPECT_EQ(names, (std::vector<std::string>{"BurgerBuns", "Cheese"}));
    ASSERT_EQ(machines.size(), 1u);
    // The foods go in first and the plate last, so picking the plate shows that the ranking
    // decides and not the order of the list.
    std::vector<ItemRecommendPriority> all = foods;
    all.insert(all.end(), machines.begin(), machines.end());
    const ItemRecommendPriority* first = PopupLose::FirstRecommendation(all);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->itemName, "BurgerPlate") << "level 2 first, then priority";

    struct Case {
        const char* what;
        std::int64_t coins;
        bool hint;
    };
    // The plate's next step costs 60, so 60 is just enough and 59 is one short. Both rows use the
    // same popup, so the second also checks that a hint already showing is taken away.
    for (auto c : {Case{"enough coins", 60, true}, Case{"too few", 59, false}}) {
        SCOPED_TRACE(c.what);
        const std::int64_t wallet = UserDatabaseController::UserAssetSecondaryCurrency();
        // Turns a target balance into a difference: going from 60 to 59 adds -1.
        UserDatabaseController::UpdateUserAssetSecondaryCurrency(c.coins - wallet);
        lose->ShowRecommendUpgradeTooltip();
        EXPECT_EQ(lose->toolTipGO->activeSelf(), c.hint);
    }
}

TEST(LosePopup, NothingLeftToUpgradeShowsNoHint) {
    PlayingLevel kit;
    auto& r = kit.menu->restaurantDatas.front();
    // A single entry leaves the first level without a next step.
    for (auto& f : r.foodData) f.upgrade.resize(1);
    for (auto& m : r.machineData) m.upgrade.resize(1);
    LevelRig::Record(1, 1);
    // Ample coins, so the hint can stay hidden for want of an upgrade and not for want of money.
    UserDatabaseController::UpdateUserAssetSecondaryCurrency(100000);
    PopupLose* lose = kit.Lose(kTimeCoin, 1, 2, "", nullptr);
    EXPECT_FALSE(lose->toolTipGO->activeSelf());
}

}  // namespace

namespace {

TEST(WinPopup, TheVipBannerShowsAFifthOfTheCoinsAndTwiceThatAfterTheAd) {
    PlayingLevel kit;
    auto* iap = LevelRig::Resolve<Panterra::Shop::IAPManager>();
    ASSERT_NE(iap, nullptr);
    ASSERT_TRUE(iap->IsInitialized());
    iap->PurchaseVip("com.panterra.sub1m", "$9.99", {});
    // A frame for the purchase to go through before its result is asserted.
    kit.world.Step();
    ASSERT_TRUE(GlobalFunction::IsVipSubscription());
    PopupWin* win = kit.Win(1230, 70, 0, false);
    kit.world.RunFor(0.4f);
    EXPECT_TRUE(win->vipBanner->activeSelf());
    // The combo coins count as well: (1230 + 70) / 5 = 260. After the ad both amounts double, and
    // 2600 / 5 = 520.
    EXPECT_EQ(win->vipBonusText->text, "+260");
    win->UpdateUIWithDoubleCoinByAds(1230, 70);
    EXPECT_EQ(win->vipBonusText->text, "+520");
}

TEST(LosePopup, UpgradeCreditsTheCarriedCoinsAndOpensTheRestaurantsBoardInTheLevel) {
    PlayingLevel kit;
    UserDatabaseController::SetUserTempSecondaryCurrency(150);
    const std::int64_t wallet = UserDatabaseController::UserAssetSecondaryCurrency();
    PopupLose* lose = kit.Lose(kTimeCoin, 1, 2, "", nullptr);
    ASSERT_TRUE(lose->buttonUpgrade->gameObject().activeSelf()) << "NewYork from the fifth map level";
    kit.world.RunFor(0.5f);  // shown
    ASSERT_TRUE(kit.Tap(lose->buttonUpgrade));
    // Checked before waiting for the board, so the credit has to happen during the tap.
    EXPECT_EQ(UserDatabaseController::UserAssetSecondaryCurrency(), wallet + 150);
    EXPECT_EQ(UserDatabaseController::UserTempSecondaryCurrency(), 0);
    auto& board = kit.Popups()->menuFallback.Upgrade;  // no menu controller in a level: the opening runs here
    auto shown = [&] {
        Engine::WaitForWorkers();  // the two lists come from workers: the same frames however busy the machine
        // The reference is tested before it is followed, because the board may not exist yet in
        // the first frames.
        return board.IsLive() && board->gameObject().activeSelf();
    };
    ASSERT_TRUE(kit.world.RunUntil(shown, 3));
}

}  // namespace

namespace {

TEST(WinPopup, ConnectOffersTheRewardBeforeTheFirstLinkAndLinksAtOnceAfterIt) {
    PlayingLevel rig;
    Platform::Social::SocialSettings social;
    social.cloudDir = rig.world.dataDir() / "cloud";
    social.dataDir = rig.world.dataDir();
    // Comes before the instance is fetched and the manager is created, so that both work with
    // these directories.
    Platform::Social::Configure(social);
    auto* fb = Platform::Social::LocalInstance();
    fb->Controls().nextLogin = Platform::Social::LoginScript::Cancel;  // the link's own steps are tested elsewhere
    Engine::GameObject::Create("Facebook")->AddComponent<FacebookManager>();
    auto logins = [fb] {
        int n = 0;
        for (const auto& r : fb->Requests()) n += r.kind == "login";
        return n;
    };
    // Counts the reward popups directly under the popup root. An object marked as destroyed can
    // still hang there, so those are left out.
    auto offers = [&rig] {
        auto& root = rig.Popups()->transform();
        int n = 0;
        for (std::size_t i = 0; i < root.childCount(); ++i) {
            auto& g = root.GetChild(i)->gameObject();
            n += !g.IsDestroyed() && g.GetComponent<PopupLoginFacebookReward>() != nullptr;
        }
        return n;
    };

    PopupWin* win = rig.Win(100, 0, 0, false);
    ASSERT_TRUE(win && win->leaderboard);
    rig.world.RunFor(1);
    win->leaderboard->onConnect();
    rig.world.Step();
    EXPECT_EQ(offers(), 1) << "never linked: the reward offer";
    EXPECT_EQ(logins(), 0);

    // This stored value alone changes between the two calls, so it decides between the offer and
    // the direct link.
    Engine::PlayerPrefs::SetInt("first_login_with_facebook", 1);
    win->leaderboard->onConnect();
    rig.world.RunFor(1);
    // The first offer is still open, which keeps the count at 1; a second one would make it 2.
    EXPECT_EQ(offers(), 1) << "linked before: no second offer";
    EXPECT_EQ(logins(), 1) << "the link starts at once";
    // The scripted cancel ends the link with this warning, so it belongs to a normal run of the
    // test.
    rig.world.ExpectLogged(Engine::LogLevel::Warning, "Facebook account link failed");
}

}  // namespace
