// The start-level popup on its real template, opened through the catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/MenuController.h"
#include "data/gamedata/RestaurantData.h"
#include "data/userdata/Country.h"
#include "data/userdata/UserDatabaseController.h"
#include "data/userdata/UserGameProgress.h"
#include "engine/base/Clock.h"
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/assets/AddressableManager.h"
#include "foundation/button/BaseButton.h"
#include "foundation/popup/PopupNotification.h"
#include "level/BoosterController.h"
#include "level/TextBox.h"
#include "level/UpgradeAdvice.h"
#include "map/BonusLevelHandle.h"
#include "map/GoalBoard.h"
#include "map/PopupReplayStartLevel.h"
#include "map/PopupStartLevel.h"
#include "platform/ads/AdMediation.h"
#include "retention/ClaimRewardPopup.h"
#include "shop/PopupDiamondIBShop.h"
#include "tests/app/popup/CatalogueFixture.h"

using namespace PopupTesting;
using Panterra::GameData::ERestaurant;
using Panterra::GameData::EStateLevel;
using Panterra::UserData::UserDatabaseController;
using Mission = PopupController::Mission;
namespace GD = Panterra::GameData;

namespace {

// Opens the popup through the controller and counts the calls of its three actions. The callbacks
// capture the fixture, so the counters add up over several openings within one test.
class StartLevel : public ::testing::Test, public CatalogueRig {
protected:
    // Opens the normal layout for one restaurant and runs two frames so that the popup has
    // settled. An opening after the first one reuses the same popup object, and the tests rely on
    // this when they look for what an earlier layout left behind.
    PopupStartLevel* Normal(int level, EStateLevel s, int ticket, Mission t1 = {"Time", 90}, Mission t2 = {"Coin", 100},
                            Mission t3 = {}) {
        controller->ShowStartLevel(
            level, menu, "start_level_title_text", {level}, "start_level_goals_text", {std::string("Goals")},
            ERestaurant::DonutTruck, s, ticket, t1, t2, t3, [this] { ++upgrades; }, [this] { ++starts; },
            [this] { ++exits; });
        world.Steps(2);
        return menu->StartLevel.Get();
    }
    // Asks for the object's own switch, not for those of its parents, so a part under a hidden
    // parent can still count as on. An empty reference counts as off.
    static bool On(const Engine::Ref<Engine::GameObject>& g) { return g && g->activeSelf(); }
    template <class C>
    static bool On(const Engine::Ref<C>& c) {
        return c && c->gameObject().activeSelf();
    }
    int upgrades = 0, starts = 0, exits = 0;
};

TEST_F(StartLevel, TheTicketMarkerAndTheRewardGroupFollowTheDifficultyAndTheTicketTier) {
    struct Case {
        int s, t;
        const char* marker;  // "" for none
        const char* group;   // "" when the groups stay as the previous opening left them
    };
    // The difficulty picks the group: 3 is Easy, 4 is Normal, 5 is Hard, and 6 leaves the groups
    // alone. The marker needs both numbers. With ticket tier 5 the difficulties 3, 4 and 5 give
    // TicketHard, TicketHard2 and TicketHard3, while difficulty 4 with tier 3 gives none.
    const Case cases[] = {{3, 5, "TicketHard", "Easy"},      {4, 3, "", "Normal"},
                          {5, 5, "TicketHard3", "Hard"},     {3, 3, "TicketEasy", "Easy"},
                          {4, 4, "TicketNormal2", "Normal"}, {3, -1, "", "Easy"},
                          {6, 5, "TicketHard3", ""},         {4, 5, "TicketHard2", "Normal"}};
    const char* markers[] = {"TicketEasy", "TicketNormal", "TicketNormal2", "TicketHard", "TicketHard2", "TicketHard3"};
    for (const Case& c : cases) {
        // Starting from a known group makes the row with difficulty 6 meaningful: no group is
        // chosen there, so the Normal one must still be on.
        auto* popup = Normal(1, EStateLevel::Normal, -1);  // leaves the Normal group on
        popup = Normal(1, static_cast<EStateLevel>(c.s), c.t);
        ASSERT_NE(popup, nullptr);
        // The names of the markers that are on are joined together. Two at once would give
        // something like "TicketEasyTicketHard", which matches no row, so a marker left over from
        // another opening fails the test.
        std::string shown;
        for (const char* m : markers)
            if (popup->rewardLevel->FindChild(m)->activeSelf()) shown += m;
        EXPECT_EQ(shown, c.marker) << "s=" << c.s << " T=" << c.t;
        const std::string group = std::string(c.group).empty() ? "Normal" : c.group;
        EXPECT_EQ(On(popup->groupRewardEasy), group == "Easy") << "s=" << c.s;
        EXPECT_EQ(On(popup->groupRewardNormal), group == "Normal") << "s=" << c.s;
        EXPECT_EQ(On(popup->groupRewardHard), group == "Hard") << "s=" << c.s;
    }
}

TEST_F(StartLevel, EachLayoutShowsItsPartsAndFindAJobKeepsThePreviousRestaurant) {
    // The 100 minutes left serve the waiting layout, the one opening in this test that is given
    // the handle.
    auto* handle = Engine::GameObject::Create("Bonus")->AddComponent<BonusLevelHandle>();
    handle->minuteRemain.Value(100);
    // A column can stand for several parts that belong together: goals also covers the booster
    // content, find covers both the button and its panel, and wait covers the countdown and its
    // speed-up button.
    struct Row {
        const char* layout;
        bool start, find, reward, content, goals, main, bonus, wait;
    };
    const Row rows[] = {{"extra shift", true, false, false, true, true, true, false, false},
                        {"bonus ready", true, false, false, true, true, false, true, false},
                        {"bonus waiting", false, false, false, true, false, false, true, true},
                        {"find a job", false, true, false, false, false, true, false, false}};
    for (const Row& r : rows) {
        // The normal opening comes first in each row. It turns the reward part on, which the later
        // layouts must turn off, and it selects the donut truck, which the job layout must leave
        // in place because its call names no restaurant.
        auto* popup = Normal(4, EStateLevel::Easy, -1);
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(On(popup->rewardLevel));
        const std::string name = r.layout;
        // The layouts are overloads told apart by their arguments. A level number first means the
        // extra shift or the job layout, the menu first means the bonus that is ready, and the
        // title first means the bonus still waiting, which also takes the handle.
        if (name == "extra shift")
            controller->ShowStartLevel(5, menu, "start_level_title_text", {5}, "start_level_goals_text", {1},
                                       ERestaurant::BurgerTruck, {"Time", 60}, {"Dish", 9}, {"Burn", 0}, {}, {}, {});
        else if (name == "bonus ready")
            controller->ShowStartLevel(menu, "start_level_title_bonus_level", "start_level_limit_text",
                                       ERestaurant::BurgerTruck, {}, {}, {});
        else if (name == "bonus waiting")
            controller->ShowStartLevel("start_level_title_bonus_level", menu, ERestaurant::BurgerTruck, handle, {}, {},
                                       {});
        else
            controller->ShowStartLevel(
                6, menu, "start_level_title_text", {6}, "start_level_goals_text", {1}, [] {}, [] {});
        world.Steps(2);
        SCOPED_TRACE(name);
        EXPECT_EQ(On(popup->buttonStart), r.start);
        EXPECT_TRUE(On(popup->buttonExit));
        EXPECT_EQ(On(popup->buttonFindAJob), r.find);
        EXPECT_EQ(On(popup->findAJob), r.find);
        EXPECT_EQ(On(popup->rewardLevel), r.reward);
        EXPECT_EQ(On(popup->popupContent), r.content);
        EXPECT_EQ(On(popup->goals), r.goals);
        EXPECT_EQ(On(popup->boosterContent), r.goals);
        EXPECT_EQ(On(popup->mainMissionTag), r.main);
        EXPECT_EQ(On(popup->bonusLevelTag), r.bonus);
        EXPECT_EQ(On(popup->bonusWait), r.wait);
        EXPECT_EQ(On(popup->buttonSpeedUpBonusWait), r.wait);
        EXPECT_FALSE(On(popup->upgradeTooltip));
        EXPECT_EQ(On(popup->imageExtraShift), name == "extra shift");
        EXPECT_EQ(On(popup->imageBonusLevel), name == "bonus ready");
        EXPECT_EQ(On(popup->imageBonusLevelWait), name == "bonus waiting");
        const bool bonus = name.starts_with("bonus");
        EXPECT_EQ(popup->isBonusLevel, bonus);
        // In the bonus layouts the level field holds the restaurant's number instead of a level.
        // The other two keep the number they were opened with, 5 for the extra shift and 6 for the
        // job layout.
        EXPECT_EQ(popup->level, bonus ? static_cast<int>(ERestaurant::BurgerTruck) : name == "find a job" ? 6 : 5);
        EXPECT_EQ(popup->currentRestaurantSelected,
                  name == "find a job" ? ERestaurant::DonutTruck : ERestaurant::BurgerTruck);
        // Closing through the exit button and waiting half a second lets the popup finish before
        // the next row opens it again.
        popup->buttonExit->ButtonCall();
        world.RunFor(0.5f);
    }
}

TEST_F(StartLevel, GoalBoardsShowTheMissionsAndTheBonusBoardsTheirThree) {
    // The three missions go to the tier 1, main and tier 3 boards in that order. A board is hidden
    // when its mission is empty or, like the customer limit, has no board of its own.
    auto* popup = Normal(2, EStateLevel::Easy, -1, {"Customer", 12}, {"Coin", 150}, {});
    EXPECT_FALSE(On(popup->missionTier1Tag)) << "a customer limit has no board";
    EXPECT_FALSE(On(popup->missionTier3Tag)) << "no tier 3";
    EXPECT_EQ(popup->mainMissionTag->mission, GD::EMission::Coin);
    EXPECT_EQ(popup->mainMissionTag->amount->text, "150");
    // A mission with the amount 0 is still a mission: the "Burn" goal shows its board, unlike the
    // empty one in the opening before.
    popup = Normal(2, EStateLevel::Easy, -1, {"Time", 90}, {"Like", 5}, {"Burn", 0});
    EXPECT_TRUE(On(popup->missionTier1Tag));
    EXPECT_EQ(popup->missionTier1Tag->mission, GD::EMission::Time);
    EXPECT_TRUE(On(popup->missionTier3Tag));
    EXPECT_EQ(popup->missionTier3Tag->mission, GD::EMission::Burn);
    // No mission is passed to the bonus layout, so its three boards must come from the popup
    // itself and replace the goals of the previous opening.
    controller->ShowStartLevel(menu, "start_level_title_bonus_level", "start_level_limit_text", ERestaurant::DonutTruck,
                               {}, {}, {});
    EXPECT_EQ(popup->bonusLevelTag->mission, GD::EMission::Leave);
    EXPECT_EQ(popup->missionTier3Tag->mission, GD::EMission::Burn);
    EXPECT_EQ(popup->missionTier1Tag->mission, GD::EMission::Trash);
}

TEST_F(StartLevel, ATapOnAGoalBoardOpensItsTooltipAndClosesTheOthers) {
    auto* popup = Normal(2, EStateLevel::Easy, -1, {"Time", 90}, {"Coin", 150}, {"Burn", 0});
    world.RunFor(0.5f);
    GoalBoard* main = popup->mainMissionTag.Get();
    GoalBoard* tier1 = popup->missionTier1Tag.Get();
    // Looks at the tooltip's own object, since the board stays visible whether or not its tooltip
    // is open.
    auto open = [](GoalBoard* b) { return b->textBox->gameObject().activeSelf(); };
    main->ButtonCall();
    EXPECT_TRUE(open(main));
    // The language key is the common prefix followed by the mission's name, and the amount travels
    // as a parameter, so one text serves different amounts.
    EXPECT_EQ(main->textBox->keyContent, "start_level_goal_Coin");
    EXPECT_EQ(Engine::FormatList("{0}", main->textBox->contentMultilanguageParams), "150");
    tier1->ButtonCall();
    EXPECT_TRUE(open(tier1));
    EXPECT_FALSE(open(main)) << "opening one closes the others";
    tier1->ButtonCall();
    EXPECT_FALSE(open(tier1)) << "a tap on an open board closes it";
    // The tooltip is opened once more so that disabling the popup has something to close.
    main->ButtonCall();
    popup->gameObject().SetActive(false);
    EXPECT_FALSE(open(main)) << "disabling the popup closes the tooltips";
}

TEST_F(StartLevel, TheBonusCountdownPricesTheWaitAndTheSpeedUpChargesThePriceShown) {
    // The samples fit 0.18 diamonds a minute, rounded down: 100 minutes give 18, 240 give 43.2 and
    // so 43, and 5 give 0.9 and so 0.
    EXPECT_EQ(PopupStartLevel::SpeedUpPrice(100), 18);
    EXPECT_EQ(PopupStartLevel::SpeedUpPrice(5), 0);
    EXPECT_EQ(PopupStartLevel::SpeedUpPrice(240), 43);
    auto* handle = Engine::GameObject::Create("Bonus")->AddComponent<BonusLevelHandle>();
    handle->minuteRemain.Value(100);
    controller->ShowStartLevel(
        "start_level_title_bonus_level", menu, ERestaurant::DonutTruck, handle, {}, [this] { ++starts; },
        [this] { ++exits; });
    world.Steps(2);
    auto* popup = menu->StartLevel.Get();
    EXPECT_EQ(popup->speedUpPrice, 18);
    // No frame runs between the change and the check, so the popup has to listen to the value
    // itself rather than look at it once a frame.
    handle->minuteRemain.Value(50);
    EXPECT_EQ(popup->speedUpPrice, 9) << "the price follows every change";

    // Too few diamonds: the shop, nothing charged.
    const auto diamonds = UserDatabaseController::UserAssetPrimaryCurrency();
    // The call takes a difference, not a new total. Taking away the whole balance and adding 5
    // leaves 5 diamonds, fewer than the price of 9.
    UserDatabaseController::UpdateUserAssetPrimaryCurrency(-diamonds + 5);
    // The 123 is a marker. The refused purchase must not end the wait, and the 0 expected later
    // shows that the paid one cleared the stored time.
    UserDatabaseController::SetBonusLevelLastPlayedTime(123);
    popup->buttonSpeedUpBonusWait->ButtonCall();
    world.Steps(2);
    EXPECT_TRUE(controller->DiamondIBShop.IsLive());
    EXPECT_EQ(UserDatabaseController::UserAssetPrimaryCurrency(), 5);
    EXPECT_EQ(handle->minuteRemain.Value(), 50);

    // The balance rises from 5 to 25, enough for the 9 shown, so 16 remain.
    UserDatabaseController::UpdateUserAssetPrimaryCurrency(20);
    popup->buttonSpeedUpBonusWait->ButtonCall();
    EXPECT_EQ(UserDatabaseController::UserAssetPrimaryCurrency(), 25 - 9);
    EXPECT_EQ(UserDatabaseController::UserAssetBonusLevelLastPlayedTime(), 0);
    EXPECT_EQ(handle->minuteRemain.Value(), 0);
    world.Steps(2);
    // One event in total: the refused tap must not have reported any spending.
    EXPECT_EQ(Events("panterra_gem_spend").size(), 1u);
    // Once the wait is at 0 the open popup changes into the ready layout by itself, without being
    // opened again.
    EXPECT_TRUE(On(popup->buttonStart));
    EXPECT_TRUE(On(popup->goals));
    EXPECT_FALSE(On(popup->bonusWait));
    EXPECT_TRUE(On(popup->imageBonusLevel));
    EXPECT_EQ(popup->bonusLevelTag->mission, GD::EMission::Leave);
    popup->buttonStart->ButtonCall();
    EXPECT_EQ(starts, 1) << "Play is bound once the wait ends";

    // The exit stops following the countdown.
    popup->buttonExit->ButtonCall();
    EXPECT_EQ(exits, 1);
    // After the exit the price must stay at 9 although the countdown moves. A subscription left in
    // place would go on changing a popup that is closed.
    handle->minuteRemain.Value(200);
    EXPECT_EQ(popup->speedUpPrice, 9);
}

TEST_F(StartLevel, WithoutAnUnlockedBoosterTheOfferStaysHiddenAndTheRowAsItIs) {
    auto* popup = Normal(3, EStateLevel::Easy, -1);
    const Engine::Vector3 start = popup->buttonStart->transform().localPosition;
    EXPECT_FALSE(On(popup->buttonWatchAdStart));
    EXPECT_FALSE(On(popup->_giveBoosterShadow));
    EXPECT_FALSE(On(popup->closeBoosterAnim));
    // Here 90 is the start button's place when no offer is arranged. With the offer on screen the
    // same button stands at -45.
    EXPECT_EQ(start.x, 90);
    popup->buttonStart->ButtonCall();
    EXPECT_EQ(starts, 1);
    popup->buttonExit->ButtonCall();
    EXPECT_EQ(exits, 1);
}

TEST_F(StartLevel, TheDailyHintMayShowAgainOnAnotherDay) {
    const int today = Engine::Clock::Now().Day();
    struct Case {
        int stored;
        int countAfter;
    };
    // The stored value is a day of the month, so the other two rows need days that differ from
    // today whatever the date. On the 15th they are 31 and 14, on the 1st 31 and 2, and on the
    // 31st 1 and 30.
    const Case cases[] = {{today, 1}, {today == 31 ? 1 : 31, 0}, {today == 1 ? 2 : today - 1, 0}};
    for (const Case& c : cases) {
        Engine::PlayerPrefs::SetInt(PopupStartLevel::keyTime, c.stored);
        Engine::PlayerPrefs::SetInt(PopupStartLevel::keyCount, 1);
        // A new popup is built for each row, so the answer comes from the stored keys and not from
        // what the previous popup remembers. In the first row there is none to destroy.
        if (menu->StartLevel) Engine::Destroy(&menu->StartLevel->gameObject());
        world.Step();
        auto* popup = Normal(1, EStateLevel::Easy, -1);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(PopupStartLevel::keyCount), c.countAfter) << "stored " << c.stored;
        // The hint may play while the count is 0. A stored day equal to today keeps the count at 1
        // and holds the hint back.
        EXPECT_EQ(popup->CheckFirstTimeAnim(), c.countAfter == 0);
    }
}

// A restaurant of one food and one machine, each with two upgrade rows.
class Advice : public StartLevel {
protected:
    // Builds the smallest data for which upgrade advice has something to choose from, then moves
    // the player out of New York, where the upgrade button and the tooltip follow an extra rule
    // tested separately.
    Advice() {
        data = Engine::GameObject::Create("MenuData")->AddComponent<Panterra::Controller::MenuController>();
        GD::RestaurantData d;
        d.name = "Donut Truck";
        d.type = "DonutTruck";
        GD::FoodData food;
        food.name = "Donut";
        food.type = "Donut";
        food.levelUnlock = 1;
        food.upgrade.resize(2);
        // The second row carries the price of going from level 1 to level 2, 10 for the food here
        // and 40 for the machine. Two rows also make level 2 the top level that the fullness test
        // relies on.
        food.upgrade[1].price = 10;
        GD::MachineData machine;
        machine.name = "Fryer";
        machine.type = "DonutFryer";
        machine.levelUnlock = 1;
        machine.upgrade.resize(2);
        machine.upgrade[1].price = 40;
        d.foodData = {food};
        d.machineData = {machine};
        data->restaurantDatas = {d};
        // A second country, a copy of the first under another name.
        auto& countries = UserDatabaseController::UserDataProgress()->countries;
        ::Country italy = countries.front();
        italy.countryName = "Italy";
        italy.id = countries.front().id + 1;
        countries.push_back(italy);
        UserDatabaseController::SetUserAssetCurrentCountry("Italy");
        // The limit of 6 lies above the unlock level 1 of both items, so neither is held back
        // unless a test changes one of the two numbers.
        UserDatabaseController::SetNextLevelMap(6);
    }
    // The update adds to the balance, so the wanted total is turned into a difference: with 5
    // coins in hand, a request for 50 adds 45.
    void Coins(std::int64_t n) {
        UserDatabaseController::UpdateUserAssetSecondaryCurrency(n -
                                                                 UserDatabaseController::UserAssetSecondaryCurrency());
    }
    // The old record is removed first, so calling this repeatedly never leaves two for the same
    // restaurant. A record without levels stands for a restaurant that is known but has not been
    // played.
    void Record(bool withLevels) {
        auto& saved = UserDatabaseController::UserCountryRestaurantData();
        std::erase_if(saved, [](const Restaurant& r) { return r.name == "DonutTruck"; });
        Restaurant r("DonutTruck");
        if (withLevels) r.levels.push_back(RestaurantLevel{});
        saved.push_back(r);
    }
    // The upgrade check's two workers done and their result taken on the main loop.
    void Checked() {
        // The wait has to come before the frames. A result that arrived after them would not have
        // been taken over by the main loop yet.
        Engine::WaitForWorkers();
        world.Steps(2);
    }
    Panterra::Controller::MenuController* data = nullptr;
};

TEST_F(Advice, TheTooltipShowsOnlyWhenTheFirstRecommendationIsAffordableForAPlayedRestaurant) {
    struct Case {
        const char* what;
        std::int64_t coins;
        int records;  // 0 none, 1 without levels, 2 with levels
        bool shown;
    };
    // The first three rows fail one condition each: too few coins for the price of 10, no record,
    // or a record without levels. The last row meets them together.
    const Case cases[] = {{"5 coins for a price of 10", 5, 2, false},
                          {"no restaurant record", 50, 0, false},
                          {"a record without levels", 50, 1, false},
                          {"affordable and played", 50, 2, true}};
    for (const Case& c : cases) {
        Coins(c.coins);
        if (c.records == 0)
            std::erase_if(UserDatabaseController::UserCountryRestaurantData(),
                          [](const Restaurant& r) { return r.name == "DonutTruck"; });
        else Record(c.records == 2);
        auto* popup = Normal(3, EStateLevel::Easy, -1);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(popup->upgradeTooltip->activeSelf(), c.shown);
        // With the tooltip open the board shrinks to 0.95 and the popup moves 79 to the right to
        // make room. Without it both must return to their plain values, so nothing is left from an
        // earlier opening.
        const float scale = c.shown ? 0.95f : 1.0f;
        EXPECT_EQ(popup->board->transform().localScale, (Engine::Vector3{scale, scale, 0}));
        EXPECT_EQ(popup->transform().localPosition, (c.shown ? Engine::Vector3{79, 0, 0} : Engine::Vector3{0, 0, 0}));
        // The recommendations are listed even when the tooltip stays hidden. The food at 10 stands
        // first, so the coins are measured against it and not against the machine at 40.
        ASSERT_EQ(popup->listItemRecommend.size(), 2u);
        EXPECT_EQ(popup->listItemRecommend[0].priceUpgrade, 10);
    }
    // The player owned neither item by set-up. Working out the advice is what creates the entries,
    // so opening the popup also changes the user data.
    EXPECT_TRUE(UserDatabaseController::UserAssetHasFood("Donut")) << "a missing entry is made at level 1";
    EXPECT_TRUE(UserDatabaseController::UserAssetHasMachine("DonutFryer"));
}

TEST_F(Advice, NewYorkBelowLimitFiveHasNeitherTooltipNorUpgradeButton) {
    UserDatabaseController::SetUserAssetCurrentCountry("NewYork");
    UserDatabaseController::SetNextLevelMap(4);
    // Coins and a played record are both provided, so the country together with the limit of 4 is
    // what must hide the tooltip and the button.
    Coins(500);
    Record(true);
    auto* popup = Normal(3, EStateLevel::Easy, -1);
    Checked();
    EXPECT_FALSE(popup->upgradeTooltip->activeSelf());
    EXPECT_FALSE(On(popup->buttonUpgrade));
}

TEST_F(Advice, TheUpgradeButtonFollowsTheCheckEvenInLayoutsThatHideIt) {
    Coins(0);
    UserDatabaseController::SetNextLevelMap(3);
    auto* popup = Normal(3, EStateLevel::Easy, -1);
    // This layout turns the button off while it opens. The result of the upgrade check arrives
    // afterwards on the main loop and sets the button again, whatever the layout chose.
    controller->ShowStartLevel(
        6, menu, "start_level_title_text", {6}, "start_level_goals_text", {1}, [] {}, [] {});
    EXPECT_FALSE(On(popup->buttonUpgrade)) << "hidden at once";
    Checked();
    EXPECT_TRUE(On(popup->buttonUpgrade)) << "outside New York at limit 3, not full: the check's result decides";
    EXPECT_FALSE(popup->isFull);
}

TEST_F(Advice, FullMeansEveryItemAtItsTopLevelAndUnlockedWithinTheLimit) {
    const auto* d = UpgradeAdvice::Restaurant("DonutTruck");
    ASSERT_NE(d, nullptr);
    auto foods = UpgradeAdvice::FoodList(d);
    auto machines = UpgradeAdvice::MachineList(d);
    // Level 2 is the top level because each item was given two upgrade rows.
    UserDatabaseController::SetUserAssetFood("Donut", 2);
    UserDatabaseController::SetUserAssetMachine("DonutFryer", 2);
    EXPECT_TRUE(UpgradeAdvice::IsFull(foods, machines)) << "both at their top level";
    EXPECT_FALSE(UpgradeAdvice::UpgradeButtonShows(true));
    EXPECT_FALSE(UpgradeAdvice::IsFull(std::nullopt, machines)) << "a missing list counts as not full";
    // The local list is changed, not the stored data. The food is still at its top level, but an
    // unlock level of 9 lies above the limit of 6, and that alone makes the restaurant not full.
    foods->front().levelUnlock = 9;
    EXPECT_FALSE(UpgradeAdvice::IsFull(foods, machines)) << "a food unlocked above the limit";
    foods->front().levelUnlock = 1;
    // The food stays at level 2 and the machine drops to 1: a single item below its top level is
    // enough.
    UserDatabaseController::SetUserAssetMachine("DonutFryer", 1);
    EXPECT_FALSE(UpgradeAdvice::IsFull(foods, machines));
    UserDatabaseController::SetUserAssetCurrentCountry("NewYork");
    UserDatabaseController::SetNextLevelMap(4);
    EXPECT_FALSE(UpgradeAdvice::UpgradeButtonShows(false)) << "New York at limit 4";
    // New York starts showing the button at a limit of 5. The limit of 4 just above is the last
    // value that hides it.
    UserDatabaseController::SetNextLevelMap(5);
    EXPECT_TRUE(UpgradeAdvice::UpgradeButtonShows(false));
    // A restaurant that was not found arrives as null and must give an empty list instead of a
    // failure.
    EXPECT_EQ(UpgradeAdvice::FoodCandidates(nullptr).size(), 0u);
}

// Outside New York every booster is unlocked; the offer gives one booster a run.
class Offer : public Advice {
protected:
    Offer() {
        Engine::Instantiate(Engine::Prefab{"prefabs/BoosterController"});
        // One free booster a run. After a first reward the next opening must therefore hide the
        // offer.
        SetRemote({{"FREE_BOOSTER_WATCH_ADS", std::int64_t(1)}});
        world.Steps(2);
    }
    // Both keys matter: the day must be today's and the count 1. A count left from another day
    // does not hold the hint back, so checking one key would not be enough.
    static bool HintKeysStored() {
        return Engine::PlayerPrefs::GetInt(PopupStartLevel::keyTime) == Engine::Clock::Now().Day() &&
               Engine::PlayerPrefs::GetInt(PopupStartLevel::keyCount) == 1;
    }
    // Deletes the keys instead of writing zeros, because some checks ask whether a key exists at
    // all.
    static void ForgetHint() {
        Engine::PlayerPrefs::DeleteKey(PopupStartLevel::keyTime);
        Engine::PlayerPrefs::DeleteKey(PopupStartLevel::keyCount);
    }
};

TEST_F(Offer, ARewardGivesOneBoosterOfTheListThroughTheClaimPopupAndTheRunsLimitHidesTheOffer) {
    using Platform::Ads::AdFormat;
    using Platform::Ads::AdMediation;
    auto* popup = Normal(3, EStateLevel::Easy, -1);
    world.RunFor(0.5f);
    ASSERT_TRUE(On(popup->buttonWatchAdStart));
    ASSERT_FALSE(popup->_listBoosterUnlock.empty());
    // The offer's button needs room in the row, so the start button moves from 90 to -45, takes a
    // narrower picture and has the upgrade button to its left at -240.
    EXPECT_EQ(popup->buttonStart->transform().localPosition, (Engine::Vector3{-45, -291.7f, 0}));
    EXPECT_EQ(popup->buttonUpgrade->transform().localPosition, (Engine::Vector3{-240, -291.7f, 0}));
    EXPECT_EQ(popup->buttonStart->GetComponent<Engine::Image>()->sprite, "button_narrow");
    EXPECT_FALSE(On(popup->_giveBoosterShadow)) << "the hint waits for its tutorial step";
    EXPECT_TRUE(On(popup->buttonWatchAnim));

    // The keys are cleared after the opening and before the tap, so finding them later proves that
    // the claim stored them and not an earlier step.
    ForgetHint();
    ASSERT_TRUE(ads->IsRewardedAdReady());
    popup->buttonWatchAdStart->ButtonCall();
    world.RunFor(2);
    EXPECT_EQ(data->startLevelFreeBoosterCount, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf()) << "the popup hides for the claim";
    const auto claims = Under<ClaimRewardPopup>();
    ASSERT_EQ(claims.size(), 1u);
    ClaimRewardPopup* claim = claims.front();
    EXPECT_FALSE(claim->IsClaimCoin);
    EXPECT_EQ(claim->value, 1);
    ASSERT_TRUE(claim->boost.has_value());
    // Any booster of the unlocked list may be drawn, so the name is turned back into its enum
    // value and looked up in that list instead of being compared with a fixed one.
    const auto drawn = Engine::EnumParse<GD::EBooster>(claim->boost->boosterName);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_NE(std::find(popup->_listBoosterUnlock.begin(), popup->_listBoosterUnlock.end(), *drawn),
              popup->_listBoosterUnlock.end());
    EXPECT_EQ(claim->boost->boosterValue, 1);
    EXPECT_TRUE(claim->isClaimBooster);
    ASSERT_TRUE(claim->actionStart);
    // The level begins through the claim popup's action here, not through the start button, and it
    // reaches the same callback.
    claim->actionStart();
    EXPECT_EQ(starts, 1) << "the claim starts the level";
    EXPECT_TRUE(HintKeysStored());

    // One a run: hidden at the next opening.
    popup = Normal(3, EStateLevel::Easy, -1);
    EXPECT_FALSE(On(popup->buttonWatchAdStart));
    EXPECT_EQ(popup->buttonStart->transform().localPosition.x, -45) << "the row keeps its arrangement";
}

TEST_F(Offer, WithNoAdReadyATapChangesNothingAndAFailedDisplayShowsTheNoticeThatStoresTheDay) {
    using Platform::Ads::AdFormat;
    using Platform::Ads::AdMediation;
    using Platform::Ads::WatchOutcome;
    auto& controls = AdMediation::Controls(AdFormat::Rewarded);
    auto* popup = Normal(3, EStateLevel::Easy, -1);
    world.RunFor(0.5f);
    ASSERT_TRUE(On(popup->buttonWatchAdStart));

    // Used up once without a reward, and the reload fails: no ad is ready.
    controls.outcome = WatchOutcome::HideOnly;
    controls.fill = false;
    popup->buttonWatchAdStart->ButtonCall();
    world.RunFor(2);
    ASSERT_FALSE(ads->IsRewardedAdReady());
    ForgetHint();
    popup = Normal(3, EStateLevel::Easy, -1);
    world.RunFor(0.5f);
    popup->buttonWatchAdStart->ButtonCall();
    world.Steps(3);
    // The notice may not exist yet, so whether it is live is asked before its object is touched.
    EXPECT_FALSE(controller->Notification.IsLive() && controller->Notification->gameObject().activeSelf());
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(PopupStartLevel::keyCount));
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(data->startLevelFreeBoosterCount, 0);

    // A display failure: the error notice; the day is stored on its OK.
    controls.fill = true;
    controls.outcome = WatchOutcome::DisplayFailure;
    // The earlier load failed, so a new one is asked for by hand once ads can be filled again.
    ads->LoadRewardedAd();
    world.RunFor(1);
    ASSERT_TRUE(ads->IsRewardedAdReady());
    popup->buttonWatchAdStart->ButtonCall();
    world.RunFor(1);
    ASSERT_TRUE(controller->Notification.IsLive());
    EXPECT_TRUE(controller->Notification->gameObject().activeSelf());
    // Showing the notice must not store the day yet; its OK button does. The failed display also
    // uses up none of the run's free boosters.
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(PopupStartLevel::keyCount));
    controller->Notification->buttonOk->ButtonCall();
    EXPECT_TRUE(HintKeysStored());
    EXPECT_EQ(data->startLevelFreeBoosterCount, 0);
}

TEST_F(Offer, ExitCancelsTheTicksInTheNormalLayoutAndKeepsThemInTheReadyBonusLayout) {
    auto* boosters = FindService<BoosterController>();
    ASSERT_NE(boosters, nullptr);
    struct Case {
        const char* layout;
        bool ticksKept;
    };
    // The bonus layout that is ready keeps the tick on exit, while the other two set it back to 0.
    for (const Case c : {Case{"normal", false}, Case{"extra shift", false}, Case{"bonus ready", true}}) {
        SCOPED_TRACE(c.layout);
        const std::string name = c.layout;
        if (name == "normal") Normal(3, EStateLevel::Easy, -1);
        else if (name == "extra shift")
            controller->ShowStartLevel(3, menu, "start_level_title_text", {3}, "start_level_goals_text", {1},
                                       ERestaurant::DonutTruck, {"Time", 60}, {"Dish", 9}, {}, {}, {},
                                       [this] { ++exits; });
        else
            controller->ShowStartLevel(menu, "start_level_title_bonus_level", "start_level_limit_text",
                                       ERestaurant::DonutTruck, {}, {}, [this] { ++exits; });
        world.RunFor(0.5f);
        boosters->SetBoosterIsSelectedValue(GD::EBooster::DoubleCoin, 1);
        auto* popup = menu->StartLevel.Get();
        popup->buttonExit->ButtonCall();
        EXPECT_EQ(boosters->GetBoosterIsSelectedValue(GD::EBooster::DoubleCoin), c.ticksKept ? 1 : 0);
        EXPECT_FALSE(On(popup->groupRewardEasy)) << "the reward objects are turned off";
        world.RunFor(0.5f);
        EXPECT_FALSE(popup->gameObject().activeSelf());
        // Clears a tick that a layout kept, so no selection passes into another round.
        boosters->ResetBoosterIsSelectedValue();
    }
    // The exit action ran once for each of the three layouts, including the normal one, which
    // binds it through the fixture.
    EXPECT_EQ(exits, 3);
}

TEST_F(Offer, PlayTakesTheTickedBoostersAndOnANormalLevelReleasesTheCachedAssets) {
    auto* boosters = FindService<BoosterController>();
    ASSERT_NE(boosters, nullptr);
    // The prefab of another popup is loaded merely as a witness: whether it is still cached after
    // Play tells if the cache was released.
    const std::string key = "prefabs/popup/PopupReplayStartLevel";
    // The extra shift goes first and must leave the asset cached. The normal level then has to
    // drop it.
    for (const bool normal : {false, true}) {
        SCOPED_TRACE(normal ? "normal" : "extra shift");
        Engine::Run(AddressableManager::LoadAsset<Engine::Prefab>(key));
        world.Steps(3);
        ASSERT_TRUE(AddressableManager::IsCached(key));
        if (normal) Normal(3, EStateLevel::Easy, -1);
        else
            controller->ShowStartLevel(3, menu, "start_level_title_text", {3}, "start_level_goals_text", {1},
                                       ERestaurant::DonutTruck, {"Time", 60}, {"Dish", 9}, {}, {}, [this] { ++starts; },
                                       {});
        world.RunFor(0.5f);
        boosters->SetBoosterIsSelectedValue(GD::EBooster::DoubleCoin, 1);
        menu->StartLevel->buttonStart->ButtonCall();
        // The value moves from 1, ticked, to 2 when Play is pressed. An exit handles the same
        // value differently and can set it to 0.
        EXPECT_EQ(boosters->GetBoosterIsSelectedValue(GD::EBooster::DoubleCoin), 2) << "ticked: in use";
        EXPECT_EQ(AddressableManager::IsCached(key), !normal);
        boosters->ResetBoosterIsSelectedValue();
    }
    EXPECT_EQ(starts, 2);
}

TEST_F(Offer, TheDailyHintPulsesUntilItsCloseButtonStoresTheDay) {
    // The hint waits for this tutorial step. Without it the shadow stays off, as the test of the
    // reward shows.
    UserDatabaseController::SetTutorialStepFinish("feature/give_avoidburn");
    ForgetHint();
    auto* popup = Normal(3, EStateLevel::Easy, -1);  // two frames after the pulse began
    ASSERT_TRUE(On(popup->_giveBoosterShadow));
    EXPECT_TRUE(On(popup->closeBoosterAnim));
    EXPECT_FALSE(On(popup->buttonWatchAnim));
    // The opening already ran two frames of 1/60 s. Taking them off leaves about 0.667 s, so the
    // check falls at 0.7 s after the pulse began, its widest point.
    world.RunFor(0.7f - 2.0f / 60);
    EXPECT_NEAR(popup->buttonWatchAdStart->transform().localScale.x, 1.1f, 0.01f) << "out to 1.1 in 0.7 s";
    world.RunFor(0.7f);
    EXPECT_NEAR(popup->buttonWatchAdStart->transform().localScale.x, 1.0f, 0.01f) << "and back";
    popup->closeBoosterAnim->ButtonCall();
    EXPECT_TRUE(HintKeysStored());
    EXPECT_FALSE(On(popup->_giveBoosterShadow));
    EXPECT_TRUE(On(popup->buttonWatchAnim));
    // If the pulse still ran, the button would be well above its normal size 0.4 s later. The
    // exact 1.0 shows that it was stopped and the size put back.
    world.RunFor(0.4f);
    EXPECT_EQ(popup->buttonWatchAdStart->transform().localScale.x, 1.0f) << "the pulse stops";
    popup = Normal(3, EStateLevel::Easy, -1);
    EXPECT_FALSE(On(popup->_giveBoosterShadow)) << "dismissed today: hidden today";
}

// Here the notice does not end the action, unlike the double-coin button of the win popup: the ad
// is still asked for, plays and uses up the free booster.
TEST_F(Offer, OfflineTheNoticeOpensAndTheAdIsAskedForAllTheSame) {
    auto* popup = Normal(3, EStateLevel::Easy, -1);
    world.RunFor(0.5f);
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(ads->IsRewardedAdReady());
    popup->buttonWatchAdStart->ButtonCall();
    world.Steps(2);
    ASSERT_TRUE(controller->Notification.IsLive());
    EXPECT_TRUE(controller->Notification->gameObject().activeSelf());
    world.RunFor(2);
    EXPECT_EQ(data->startLevelFreeBoosterCount, 1) << "the ad played and rewarded";
    // The network state belongs to the application and not to this fixture, so it is put back for
    // the tests that follow.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(Advice, APopupDestroyedBeforeTheCheckEndsRunsNothing) {
    auto* popup = Normal(3, EStateLevel::Easy, -1);
    // Starts a check and destroys the popup while its result is still to come. The result must
    // find the popup gone and leave it alone, and the raw pointer must not be used after this
    // point.
    popup->ShowHideUpgradeButton();
    Engine::Destroy(&popup->gameObject());
    Checked();
    EXPECT_FALSE(menu->StartLevel.IsLive());
}

TEST_F(StartLevel, TheReplayPopupShowsItsTitleMissionAndValueAndBindsNothing) {
    // The popup is made straight from its prefab here, not opened through the controller, so
    // nothing else could bind its buttons.
    auto* object = Engine::Instantiate(Engine::Prefab{"prefabs/popup/PopupReplayStartLevel"});
    auto* replay = object->GetComponent<PopupReplayStartLevel>();
    ASSERT_NE(replay, nullptr);
    int runs = 0;
    replay->Initialized(
        "Level 4", "mission_dish", 12, [&] { ++runs; }, [&] { ++runs; }, [&] { ++runs; });
    EXPECT_EQ(replay->titleLevel->text, "Level 4");
    EXPECT_EQ(replay->iconMission->sprite, "mission_dish");
    EXPECT_EQ(replay->valueMission->text, "12");
    replay->buttonStartLevel->ButtonCall();
    replay->buttonUpgrade->ButtonCall();
    // The three callbacks share one counter, so 0 means that neither button reached any of them.
    EXPECT_EQ(runs, 0);
}

}  // namespace
