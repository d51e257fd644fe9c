// The start-up stand-in and the road map, in one process: "boot" wakes the long-lived set, registers the
// player and loads New York's data, then the menu scene makes New York's road of 110 level buttons; a
// button opens the start-level popup whose start loads its level, and the way back to the map comes back
// to the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "app/Loader.h"
#include "app/RestaurantScenes.h"
#include "app/ScriptedPlayer.h"
#include "app/StartController.h"
#include "data/BridgeDataHandle.h"
#include "data/MenuController.h"
#include "data/userdata/MainPlayerData.h"
#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Enum.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/PlayLog.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupController.h"
#include "level/BoosterController.h"
#include "level/GameplayController.h"
#include "level/PopupWin.h"
#include "map/CountryMenu.h"
#include "map/LevelButtonContainer.h"
#include "map/MapLevelHandle.h"
#include "map/PopupStartLevel.h"
#include "map/RealMenuController.h"
#include "map/UserInfoUi.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/BackendSettings.h"
#include "retention/AvatarSaga.h"
#include "retention/LivesController.h"
#include "retention/LivesManager.h"
#include "retention/PopupGetMoreLife.h"
#include "tests/platform/backend/TestBackend.h"

namespace {

using Panterra::Controller::GameplayController;
using Panterra::Controller::MenuController;

using UDB = Panterra::UserData::UserDatabaseController;

// The road's level container once the menu has made the road, else null.
LevelButtonContainer* Road() {
    // Looks the road up afresh on every call and returns null while there is no menu or no road
    // yet. Each load of the menu makes a new road, so call this again after a load and do not keep
    // the old pointer.
    auto* menu = FindService<RealMenuController>();
    if (!menu || !menu->CountryMenu.IsLive()) return nullptr;
    return menu->CountryMenu->levelButtonContainer.Get();
}
// Levels count from 1 and the vector from 0, so level 110 is at index 109. The road must exist,
// because Road() is not checked for null here; a level outside the road makes at() throw.
MapLevelHandle* Button(int level) { return Road()->mapLevelButton.at(static_cast<std::size_t>(level - 1)).Get(); }

enum class Look { Hidden, Locked, ToPlay, Stars1 };
// The first match wins, so the order matters: a hidden root decides before the images under it are
// read, and a lock decides before the star. A button that is shown with neither lock nor first
// star is the level to play.
Look LookOf(int level) {
    MapLevelHandle* b = Button(level);
    if (!b->root->gameObject().activeSelf()) return Look::Hidden;
    if (b->imgLevelLock->gameObject().activeSelf()) return Look::Locked;
    if (b->listImgLevel[0]->gameObject().activeSelf()) return Look::Stars1;
    return Look::ToPlay;
}
// The looks of levels first..last, as one string ("T" to play, "L" locked, "1" one star, "." hidden).
std::string Looks(int first, int last) {
    // Builds one character per level by picking an index into "LT1.", so a failed comparison
    // prints the whole stretch of road at once. Both ends are included: levels 3 to 110 give 108
    // characters.
    std::string out;
    for (int l = first; l <= last; ++l)
        out += "LT1."[LookOf(l) == Look::Locked   ? 0
                      : LookOf(l) == Look::ToPlay ? 1
                      : LookOf(l) == Look::Stars1 ? 2
                                                  : 3];
    return out;
}
// Counts the lines of the play log that hold the quoted event name. A log that cannot be opened
// counts as zero.
int RoadReadyLines() {
    int n = 0;
    std::ifstream in(Engine::PlayLog::File());
    for (std::string line; std::getline(in, line);) n += line.find("\"road-ready\"") != std::string::npos;
    return n;
}

// A world booted the way panterra boots without options, run until the menu shows its buttons.
struct Booted {
    Engine::TestWorld world;

    Booted() { Boot(); }

    // What panterra does before its first frame: the backend stand-in in the data folder, the shipped
    // restaurant scenes, then "boot".
    void Boot() {
        // Boot is also called after a restart of the world. The same data folder is given to the
        // backend each time, which is how a second boot finds the player that the first one saved.
        TestBackend::ConfigureIn(world.dataDir());
        Panterra::App::RestaurantScenes::Register();
        Engine::SceneManager::LoadNow("boot");
    }

    // Steps until the menu has made its buttons; the loader's worker is waited for every frame, as the
    // executable's frame loop does.
    bool RunUntilMenu(float seconds = 30) {
        // The scene's name alone is not enough, since the scene becomes active before its buttons
        // are made. The last button must be resolved as well, and the loading screen gone, so that
        // the tests can read and tap any button. The null checks come first because the loader and
        // the road do not exist during the first frames.
        return world.RunUntil(
            [] {
                Engine::WaitForWorkers();
                auto* loader = FindService<Loader>();
                LevelButtonContainer* road = Road();
                return Engine::SceneManager::GetActiveScene().name() == "menu" && road &&
                       !road->mapLevelButton.empty() && road->mapLevelButton.back()->IsResolved() && loader &&
                       !loader->IsScreenShowing();
            },
            seconds);
    }
    // Playing means that a GameplayController can be found and that the loading screen no longer
    // covers it. Returns false when that has not happened within the given seconds.
    bool RunUntilPlaying(float seconds = 60) {
        return world.RunUntil(
            [] {
                Engine::WaitForWorkers();
                auto* loader = FindService<Loader>();
                return loader && !loader->IsScreenShowing() && FindCache<GameplayController>();
            },
            seconds);
    }
};

}  // namespace

TEST(StartUp, BootsIntoNewYorksRoadWithAButtonPerLevelAndTheServicesAwake) {
    Booted boot;
    ASSERT_TRUE(boot.RunUntilMenu());
    EXPECT_TRUE(StartController::IsReady());

    ASSERT_NE(Panterra::UserData::MainPlayerData::currentPlayer, nullptr) << "no player registered";
    auto* menu = FindService<MenuController>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsDataLoaded());
    // The four trucks of New York, which are the ones named in the table of levels below.
    ASSERT_EQ(menu->restaurantDatas.size(), 4u);
    EXPECT_NE(FindService<PopupController>(), nullptr);
    EXPECT_NE(FindService<Quillmoor::Common::LivesManager>(), nullptr);
    // The road map's scene brings these two.
    EXPECT_NE(FindService<BoosterController>(), nullptr);
    EXPECT_NE(FindService<BridgeDataHandle>(), nullptr);

    // One button per level, 1 to 110, each naming its restaurant.
    LevelButtonContainer* road = Road();
    ASSERT_EQ(road->mapLevelButton.size(), 110u);
    struct Expect {
        int level;
        const char* restaurant;
    };
    // The levels are picked at the edges: 10 and 11 lie on both sides of a change of truck, 32 and
    // 71 are the first levels of theirs, and 1 and 110 are the ends of the road.
    for (Expect e : {Expect{1, "DonutTruck"},
                     {10, "DonutTruck"},
                     {11, "BurgerTruck"},
                     {32, "BreakfastDinnerTruck"},
                     {71, "SteakGrillTruck"},
                     {110, "SteakGrillTruck"}}) {
        MapLevelHandle* button = Button(e.level);
        ASSERT_NE(button, nullptr) << e.level;
        EXPECT_EQ(Engine::EnumName(button->restaurant), e.restaurant);
        EXPECT_EQ(button->level, e.level);
    }
    // A new player's road: level 1 to play with the marker on it, level 2 locked, the rest hidden.
    EXPECT_EQ(Looks(1, 3), "TL.");
    EXPECT_EQ(Looks(3, 110), std::string(108, '.'));
    // The marker has to be live before it is read. Being a child of level 1's root shows which
    // button it sits on, without comparing positions.
    ASSERT_TRUE(road->unlockObject.IsLive());
    EXPECT_TRUE(road->unlockObject->gameObject().activeSelf());
    EXPECT_TRUE(road->unlockObject->transform().IsChildOf(&Button(1)->root->transform()));
    EXPECT_EQ(RoadReadyLines(), 1) << "the road's start-up says once that its buttons are set";
}

// A level record of New York, written through the facade's list of the country's restaurants.
void Record(const char* restaurant, int level, int star, const char* state) {
    // Taken by reference, so the changes below go into the player's own list, which the quit event
    // then saves. A player has to be registered by then, so the tests call this after the menu has
    // come up.
    auto& restaurants = UDB::UserCountryRestaurantData();
    auto type = Engine::EnumParse<Panterra::GameData::ERestaurant>(restaurant);
    auto it = std::find_if(restaurants.begin(), restaurants.end(),
                           [&](const Restaurant& r) { return r.id == static_cast<int>(*type); });
    // A restaurant that the player has no entry for yet is added with its numeric id, since the
    // search above goes by id and not by name.
    if (it == restaurants.end()) {
        Restaurant r(restaurant);
        r.id = static_cast<int>(*type);
        restaurants.push_back(r);
        // push_back may move the elements and so invalidates the iterator; it is taken again from
        // the end, where the new entry is.
        it = restaurants.end() - 1;
    }
    RestaurantLevel record;
    record.id = level;
    record.star = star;
    record.state = state;
    // Any earlier record of this level goes first, so a level has at most one and a repeated call
    // replaces its stars and state.
    std::erase_if(it->levels, [level](const RestaurantLevel& l) { return l.id == level; });
    it->levels.push_back(record);
}

// Boots, lets `progress` write the player's progress, saves it as the end of a run does, and boots again.
void BootWith(Booted& boot, const std::function<void()>& progress) {
    // The first boot has to reach the menu before the progress is written, because it is the boot
    // that registers the player whom the progress belongs to.
    ASSERT_TRUE(boot.RunUntilMenu());
    progress();
    // The quit event has to come before the restart: it saves the player, and progress not saved
    // by then would be absent from the second boot.
    Engine::Application::RaiseQuit();
    boot.world.Restart();
    boot.Boot();
    ASSERT_TRUE(boot.RunUntilMenu());
}

TEST(StartUp, APlayerPastLevelOneSeesItsStarTheLevelToPlayAndTheLockedLevelsUpToTheRevealedEnd) {
    Booted boot;
    BootWith(boot, [] {
        Record("DonutTruck", 1, 1, "Easy");
        UDB::SetNextLevelMap(2);
        UDB::SetUserAssetCurrentMapLevelUnlock(10);
        UDB::AddTutorialStep("start/first_level");
    });
    LevelButtonContainer* road = Road();
    ASSERT_EQ(road->mapLevelButton.size(), 110u);
    // Level 1 has its star, level 2 is the next to play, and levels 3 to 10 are the eight locked
    // ones up to the revealed end of 10. From level 11 on the road is hidden.
    EXPECT_EQ(Looks(1, 10), "1TLLLLLLLL");
    EXPECT_EQ(Looks(11, 110), std::string(100, '.'));
    EXPECT_TRUE(road->unlockObject->transform().IsChildOf(&Button(2)->root->transform()));
    ASSERT_TRUE(road->avatar.IsLive());
    // A run starts with the avatar's last rest at level 1, so it jumps on to level 2 first.
    boot.world.RunFor(3);
    // The avatar is compared with the parent of the button and not with the button itself, as that
    // is the slot where it comes to rest.
    EXPECT_FLOAT_EQ(road->avatar->transform().position().x, Button(2)->transform().parent()->position().x)
        << "the avatar rests on level 2";
}

TEST(StartUp, AFinishedShiftRangeGetsOneMarkedLevelThatTheNextEntryShows) {
    Booted boot;
    ASSERT_TRUE(boot.RunUntilMenu());
    const auto& donuts = FindService<MenuController>()->restaurantDatas.front();
    ASSERT_EQ(donuts.type, "DonutTruck");
    ASSERT_FALSE(donuts.shiftLevelRange.empty());
    // Copied and not referenced, because the range is still needed after the menu has been loaded
    // again, when the data it came from may have been replaced.
    const auto range = donuts.shiftLevelRange.front();
    // Three stars at "Hard" on every level from the first to the last of the range is what makes
    // the range finished.
    for (int l = range.minLevel; l <= range.maxLevel; ++l) Record("DonutTruck", l, 3, "Hard");
    // The next level and the revealed end both move just past the range: a range that ends at 5
    // gives 6 for both.
    UDB::SetNextLevelMap(range.maxLevel + 1);
    UDB::SetUserAssetCurrentMapLevelUnlock(range.maxLevel + 1);
    // Goes through every restaurant of the country and not just DonutTruck, so a mark set in the
    // wrong place would be counted too.
    auto marked = [&] {
        std::vector<int> out;
        for (const auto& r : UDB::UserCountryRestaurantData())
            for (const auto& l : r.levels)
                if (l.isShift) out.push_back(l.id);
        return out;
    };
    ASSERT_TRUE(marked().empty());
    FindService<Loader>()->LoadMenu();
    // One step lets the load begin. Without it the wait below could take the menu that is still
    // standing for the new one and return at once.
    boot.world.Step();
    ASSERT_TRUE(boot.RunUntilMenu());
    const auto once = marked();
    ASSERT_EQ(once.size(), 1u) << "one level of the range is marked";
    EXPECT_GE(once[0], range.minLevel);
    // The last level of a range is not marked unless it is the only one: a range of 3 to 6 allows
    // 3, 4 or 5, while a range of 4 to 4 allows just 4.
    EXPECT_LE(once[0], range.minLevel == range.maxLevel ? range.maxLevel : range.maxLevel - 1);
    EXPECT_FALSE(Button(once[0])->imgLevelExtraShift->gameObject().activeSelf()) << "shown from the next entry";

    FindService<Loader>()->LoadMenu();
    boot.world.Step();
    ASSERT_TRUE(boot.RunUntilMenu());
    // The second entry must neither move the mark nor add another, so the whole list is compared
    // and not just its first element.
    EXPECT_EQ(marked(), once) << "the mark stays";
    EXPECT_TRUE(Button(once[0])->imgLevelExtraShift->gameObject().activeSelf());
}

TEST(StartUp, ARoadButtonOpensTheStartPopupWhoseStartPlaysTheLevelAndTheWayBackShowsItsStar) {
    Booted boot;
    ASSERT_TRUE(boot.RunUntilMenu());
    auto* realMenu = FindService<RealMenuController>();
    // Calls the button's handler directly. The popup's start button further down is tapped through
    // the input instead, so that press also has to reach the button on the screen.
    Button(1)->ButtonCall();
    boot.world.RunFor(0.5f);
    ASSERT_TRUE(realMenu->StartLevel.IsLive()) << "the start-level popup opened";
    PopupStartLevel* popup = realMenu->StartLevel.Get();
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(popup->level, 1);
    ASSERT_TRUE(popup->buttonStart.IsLive());
    EXPECT_TRUE(popup->buttonStart->gameObject().activeSelf());
    ASSERT_TRUE(Panterra::App::ScriptedPlayer::TapObject(popup->buttonStart->gameObject()));
    ASSERT_TRUE(boot.RunUntilPlaying());
    EXPECT_NE(Engine::SceneManager::GetSceneByName("DonutTruck"), nullptr);
    auto* level = FindCache<GameplayController>();
    ASSERT_NE(level, nullptr);
    // Wins the level without playing it, since this test is about the way in and out. The win
    // popup is waited for because the way back starts from a level that has ended.
    level->PassLevel();
    ASSERT_TRUE(boot.world.RunUntil([level] { return level->Win.IsLive(); }, 10));

    auto* popups = FindService<PopupController>();
    ASSERT_NE(popups, nullptr);
    // Leaving destroys the level's scene, so level and realMenu must not be used after this call.
    // The checks below look up the road and the services again.
    popups->BackToMap({}, FindService<BridgeDataHandle>(), level, FindService<BoosterController>());
    ASSERT_TRUE(boot.RunUntilMenu());
    EXPECT_TRUE(FindService<MenuController>()->IsDataLoaded());
    EXPECT_EQ(Road()->mapLevelButton.size(), 110u);
    // The menu scene brought them back after the level's way out destroyed them.
    EXPECT_NE(FindService<BoosterController>(), nullptr);
    EXPECT_NE(FindService<BridgeDataHandle>(), nullptr);
    // Level 1 won: one star, level 2 to play; the revealed end (2) keeps level 3 hidden.
    EXPECT_EQ(Looks(1, 3), "1T.");
    EXPECT_TRUE(Road()->unlockObject->transform().IsChildOf(&Button(2)->root->transform()));
    // The avatar starts where it rested, on level 1, and jumps on to level 2.
    auto avatarX = [] { return Road()->avatar->transform().position().x; };
    // The x of a level's slot on the road, looked up on each call so that it belongs to the road
    // that stands now.
    auto slotX = [](int level) { return Button(level)->transform().parent()->position().x; };
    // Has to be read before any more time runs, because the avatar jumps on to level 2 during the
    // three seconds that follow.
    EXPECT_FLOAT_EQ(avatarX(), slotX(1));
    boot.world.RunFor(3);
    EXPECT_FLOAT_EQ(avatarX(), slotX(2));

    // Once the revealed end is raised, the next entry shows the levels up to it locked.
    UDB::SetUserAssetCurrentMapLevelUnlock(31);
    FindService<Loader>()->LoadMenu();
    boot.world.Step();
    ASSERT_TRUE(boot.RunUntilMenu());
    // Level 3 was hidden while the revealed end was 2; with the end at 31 it is shown with a lock.
    EXPECT_EQ(Looks(1, 3), "1TL");
    // Levels 3 to 31 are 29 locks, and level 32, the first one past the end, must still be hidden.
    EXPECT_EQ(Looks(3, 31), std::string(29, 'L'));
    EXPECT_EQ(LookOf(32), Look::Hidden);
}

TEST(StartUp, TheNextStartLoadsThePlayerSavedByTheLastOne) {
    Booted boot;
    ASSERT_TRUE(boot.RunUntilMenu());
    ASSERT_NE(Panterra::UserData::MainPlayerData::currentPlayer, nullptr);
    // Copied as a string, because the player object itself is replaced when the world restarts and
    // the next boot loads the saved one.
    const std::string id = Panterra::UserData::MainPlayerData::currentPlayer->ID();
    Engine::Application::RaiseQuit();  // the quit event saves the player, as at the end of a run

    boot.world.Restart();
    boot.Boot();
    ASSERT_TRUE(boot.RunUntilMenu());
    ASSERT_NE(Panterra::UserData::MainPlayerData::currentPlayer, nullptr);
    EXPECT_EQ(Panterra::UserData::MainPlayerData::currentPlayer->ID(), id);
}

namespace {

// A popup that exists but is switched off counts as closed and gives null, so the tests can use
// the same call to see that it opened and that it went away.
PopupGetMoreLife* GetMoreLives() {
    auto* menu = FindService<RealMenuController>();
    auto* popup = menu ? menu->GetMoreLife.Get() : nullptr;
    return popup && popup->gameObject().activeSelf() ? popup : nullptr;
}

TEST(StartUp, TheRoadsUserBarShowsTheLivesAndTheirCountdownAsTheLivesManagerHasThem) {
    Booted boot;
    ASSERT_TRUE(boot.RunUntilMenu());
    auto* lives = FindService<Quillmoor::Common::LivesManager>();
    auto* realMenu = FindService<RealMenuController>();
    // Each reference is checked before the next one is read through it, as the life bar hangs on
    // the user bar and that on the menu.
    ASSERT_TRUE(realMenu->userInfo.IsLive() && realMenu->userInfo->lifeController.IsLive());
    LivesController* bar = realMenu->userInfo->lifeController.Get();
    ASSERT_TRUE(bar->TimeToNextLifeText.IsLive() && bar->infinity.IsLive());
    ASSERT_EQ(bar->iconHealthActive.size(), 5u);
    // Counts the hearts that are switched on. Five icons are there in all, so a full bar gives 5
    // and two used lives give 3.
    auto hearts = [bar] {
        int n = 0;
        for (auto& h : bar->iconHealthActive) n += h->activeSelf();
        return n;
    };
    struct Case {
        const char* what;
        std::function<void()> set;
    };
    // The cases run in this order on one world and build on each other. Infinite lives are given
    // when two lives are already used, so that case shows that the hearts then follow the maximum
    // and not the number left.
    for (const Case& c : {Case{"full", [] {}},
                          Case{"two used",
                               [lives] {
                                   lives->ConsumeLife();
                                   lives->ConsumeLife();
                               }},
                          Case{"infinite", [lives] { lives->GiveInifinite(90); }}}) {
        SCOPED_TRACE(c.what);
        c.set();
        boot.world.RunFor(1.5f);
        const bool infinite = lives->HasInfiniteLives();
        // With infinite lives all hearts are lit whatever the count says; otherwise there is one
        // for each life left.
        EXPECT_EQ(hearts(), infinite ? lives->MaxLives() : lives->lives);
        EXPECT_EQ(bar->infinity->activeSelf(), infinite);
        auto* time = bar->TimeToNextLifeText.Get();
        // A full bar shows a translated label, so both its language id and its text are checked.
        // In the other two cases the text has to be exactly what the manager gives as its
        // remaining time, for infinite lives as well.
        if (lives->HasMaxLives() && !infinite) {
            EXPECT_EQ(time->GetComponent<LanguageTextManager>()->languageId, "full_live_title");
            EXPECT_EQ(time->text, "Full");
        } else {
            EXPECT_EQ(time->text, lives->RemainingTimeString());
        }
    }
    EXPECT_TRUE(bar->infinity->activeSelf());
}

TEST(StartUp, WithNoLifeALevelTapOpensTheGetMoreLivesPopupWhoseExitOrTheBackKeyClosesIt) {
    Booted boot;
    ASSERT_TRUE(boot.RunUntilMenu());
    // All lives are used up one by one before the first tap, so that the tap on level 1 cannot
    // lead to the start popup.
    auto* lives = FindService<Quillmoor::Common::LivesManager>();
    while (lives->lives > 0) lives->ConsumeLife();
    // One reference serves both rounds, because the menu is not loaded again in between. The
    // second round also shows that the popup can be opened again after it was closed.
    Engine::GameObject& button = Button(1)->root->gameObject();
    for (const char* way : {"exit button", "back key"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(Panterra::App::ScriptedPlayer::TapObject(button));
        boot.world.RunFor(0.6f);
        PopupGetMoreLife* popup = GetMoreLives();
        ASSERT_NE(popup, nullptr) << "the tap opened the get-more-lives popup";
        EXPECT_EQ(FindCache<GameplayController>(), nullptr) << "no level started";
        EXPECT_FALSE(FindService<RealMenuController>()->StartLevel.IsLive()) << "no start-level popup";
        EXPECT_EQ(popup->textDescription->languageId, "get_more_live_description");
        // Looks for the number in the finished text and not just for the language id, so a
        // placeholder that was never filled in would fail here.
        EXPECT_NE(popup->textDescription->GetComponent<Engine::Text>()->text.find("30"), std::string::npos)
            << "a life every 30 minutes";
        EXPECT_EQ(popup->displayTime->text, lives->RemainingTimeString());
        EXPECT_FALSE(popup->buttonRefill->gameObject().activeSelf());
        EXPECT_FALSE(popup->buttonWatchAd->gameObject().activeSelf());
        // way is a plain character pointer, so it is turned into a string first; == on two
        // pointers would compare addresses and not the words.
        if (std::string(way) == "exit button")
            ASSERT_TRUE(Panterra::App::ScriptedPlayer::TapObject(popup->buttonExit->gameObject()));
        else Engine::InputSimulator::KeyPress(Engine::KeyCode::Escape);
        boot.world.RunFor(0.6f);
        EXPECT_EQ(GetMoreLives(), nullptr);
        // The popup must have left the stack as well as the screen, because a leftover entry would
        // take the next back key.
        EXPECT_TRUE(FindService<PopupController>()->stackPopup.empty());
    }
}

TEST(StartUp, TheBackKeyOnTheMenuWithNoPopupAsksWhetherToQuit) {
    Booted boot;
    ASSERT_TRUE(boot.RunUntilMenu());
    auto* popups = FindService<PopupController>();
    // The stack has to be empty at the start, as the back key closes an open popup and asks about
    // quitting only when there is none.
    ASSERT_TRUE(popups->stackPopup.empty());
    Engine::InputSimulator::KeyPress(Engine::KeyCode::Escape);
    boot.world.RunFor(0.6f);
    ASSERT_EQ(popups->stackPopup.size(), 1u) << "the quit confirmation";
    Engine::InputSimulator::KeyPress(Engine::KeyCode::Escape);
    boot.world.RunFor(0.6f);
    EXPECT_TRUE(popups->stackPopup.empty()) << "a second back key closes it";
    // Closing the question with the back key counts as a no: the popup goes away and no quit is
    // requested.
    EXPECT_FALSE(Engine::Application::quitRequested());
}

}  // namespace
