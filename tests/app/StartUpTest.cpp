// The start-up stand-in and the menu, in one process: "boot" wakes the long-lived set, registers the
// player and loads New York's data, then the menu shows a button per level; a button starts its level
// through the loader, and the way back to the map comes back to the menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/LevelMenu.h"
#include "app/Loader.h"
#include "app/MenuLevelButton.h"
#include "app/RestaurantScenes.h"
#include "app/ScriptedPlayer.h"
#include "app/StartController.h"
#include "data/BridgeDataHandle.h"
#include "data/MenuController.h"
#include "data/userdata/MainPlayerData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/language/LanguageTextManager.h"
#include "foundation/popup/PopupController.h"
#include "level/BoosterController.h"
#include "level/GameplayController.h"
#include "platform/backend/BackendServices.h"
#include "platform/backend/BackendSettings.h"
#include "retention/LivesManager.h"
#include "retention/PopupGetMoreLife.h"
#include "tests/platform/backend/TestBackend.h"

namespace {

using Panterra::Controller::GameplayController;
using Panterra::Controller::MenuController;

LevelMenu* Menu() {
    for (auto* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (auto* menu = root->GetComponentInChildren<LevelMenu>()) return menu;
    return nullptr;
}

// A world booted the way panterra boots without options, run until the menu shows its buttons.
struct Booted {
    Engine::TestWorld world;

    Booted() { Boot(); }

    // What panterra does before its first frame: the backend stand-in in the data folder, the shipped
    // restaurant scenes, then "boot".
    void Boot() {
        TestBackend::ConfigureIn(world.dataDir());
        Panterra::App::RestaurantScenes::Register();
        Engine::SceneManager::LoadNow("boot");
    }

    // Steps until the menu has made its buttons; the loader's worker is waited for every frame, as the
    // executable's frame loop does.
    bool RunUntilMenu(float seconds = 30) {
        return world.RunUntil(
            [] {
                Engine::WaitForWorkers();
                auto* loader = FindService<Loader>();
                LevelMenu* menu = Menu();
                return Engine::SceneManager::GetActiveScene().name() == "menu" && menu && menu->ButtonCount() > 0 &&
                       loader && !loader->IsScreenShowing();
            },
            seconds);
    }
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

TEST(StartUp, BootsIntoTheMenuWithAButtonPerNewYorkLevelAndTheServicesAwake) {
    Booted boot;
    ASSERT_TRUE(boot.RunUntilMenu());
    EXPECT_TRUE(StartController::IsReady());

    ASSERT_NE(Panterra::UserData::MainPlayerData::currentPlayer, nullptr) << "no player registered";
    auto* menu = FindService<MenuController>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsDataLoaded());
    ASSERT_EQ(menu->restaurantDatas.size(), 4u);
    EXPECT_NE(FindService<PopupController>(), nullptr);
    EXPECT_NE(FindService<Quillmoor::Common::LivesManager>(), nullptr);
    // The road map's scene brings these two; the stand-in menu does too.
    EXPECT_NE(FindService<BoosterController>(), nullptr);
    EXPECT_NE(FindService<BridgeDataHandle>(), nullptr);

    // One button per level, 1 to 110, each naming its restaurant.
    LevelMenu* levels = Menu();
    ASSERT_EQ(levels->ButtonCount(), 110u);
    struct Expect {
        int level;
        const char* restaurant;
    };
    for (Expect e : {Expect{1, "DonutTruck"},
                     {10, "DonutTruck"},
                     {11, "BurgerTruck"},
                     {32, "BreakfastDinnerTruck"},
                     {71, "SteakGrillTruck"},
                     {110, "SteakGrillTruck"}}) {
        Engine::Transform* t = levels->container->transform().Find("Level" + std::to_string(e.level));
        ASSERT_NE(t, nullptr) << e.level;
        auto* button = t->gameObject().GetComponent<MenuLevelButton>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->restaurant, e.restaurant);
        EXPECT_EQ(button->level, e.level);
        EXPECT_TRUE(t->gameObject().activeInHierarchy());
    }
}

TEST(StartUp, AMenuButtonStartsItsLevelAndTheWayBackToTheMapShowsTheMenuAgain) {
    Booted boot;
    ASSERT_TRUE(boot.RunUntilMenu());
    Engine::Transform* first = Menu()->container->transform().Find("Level11");
    ASSERT_NE(first, nullptr);
    first->gameObject().GetComponent<MenuLevelButton>()->Release();
    ASSERT_TRUE(boot.RunUntilPlaying());
    EXPECT_NE(Engine::SceneManager::GetSceneByName("BurgerTruck"), nullptr);
    auto* level = FindCache<GameplayController>();
    ASSERT_NE(level, nullptr);

    auto* popups = FindService<PopupController>();
    ASSERT_NE(popups, nullptr);
    popups->BackToMap({}, FindService<BridgeDataHandle>(), level, FindService<BoosterController>());
    ASSERT_TRUE(boot.RunUntilMenu());
    EXPECT_TRUE(FindService<MenuController>()->IsDataLoaded());
    EXPECT_EQ(Menu()->ButtonCount(), 110u);
    // The menu scene brought them back after the level's way out destroyed them.
    EXPECT_NE(FindService<BoosterController>(), nullptr);
    EXPECT_NE(FindService<BridgeDataHandle>(), nullptr);
}

TEST(StartUp, TheNextStartLoadsThePlayerSavedByTheLastOne) {
    Booted boot;
    ASSERT_TRUE(boot.RunUntilMenu());
    ASSERT_NE(Panterra::UserData::MainPlayerData::currentPlayer, nullptr);
    const std::string id = Panterra::UserData::MainPlayerData::currentPlayer->ID();
    Engine::Application::RaiseQuit();  // the quit event saves the player, as at the end of a run

    boot.world.Restart();
    boot.Boot();
    ASSERT_TRUE(boot.RunUntilMenu());
    ASSERT_NE(Panterra::UserData::MainPlayerData::currentPlayer, nullptr);
    EXPECT_EQ(Panterra::UserData::MainPlayerData::currentPlayer->ID(), id);
}

namespace {

PopupGetMoreLife* GetMoreLives() {
    auto* popups = FindService<PopupController>();
    auto* popup = popups ? popups->menuFallback.GetMoreLife.Get() : nullptr;
    return popup && popup->gameObject().activeSelf() ? popup : nullptr;
}

TEST(StartUp, TheMenuShowsTheLivesAndTheirCountdownAsTheLivesManagerHasThem) {
    Booted boot;
    ASSERT_TRUE(boot.RunUntilMenu());
    auto* lives = FindService<Quillmoor::Common::LivesManager>();
    LevelMenu* menu = Menu();
    ASSERT_TRUE(menu->livesText && menu->livesTime);
    auto* time = menu->livesTime->GetComponent<Engine::Text>();
    struct Case {
        const char* what;
        std::function<void()> set;
    };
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
        EXPECT_EQ(menu->livesText->text, "\u2665 " + lives->LivesText());
        if (lives->HasMaxLives() && !lives->HasInfiniteLives()) {
            EXPECT_EQ(menu->livesTime->languageId, "full_live_title");
            EXPECT_EQ(time->text, "Full");
        } else {
            EXPECT_EQ(time->text, lives->RemainingTimeString());
        }
    }
    EXPECT_EQ(menu->livesText->text, "\u2665 \u221e");
}

TEST(StartUp, WithNoLifeALevelTapOpensTheGetMoreLivesPopupWhoseExitOrTheBackKeyClosesIt) {
    Booted boot;
    ASSERT_TRUE(boot.RunUntilMenu());
    auto* lives = FindService<Quillmoor::Common::LivesManager>();
    while (lives->lives > 0) lives->ConsumeLife();
    Engine::GameObject& button = Menu()->container->transform().Find("Level1")->gameObject();
    for (const char* way : {"exit button", "back key"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(Panterra::App::ScriptedPlayer::TapObject(button));
        boot.world.RunFor(0.6f);
        PopupGetMoreLife* popup = GetMoreLives();
        ASSERT_NE(popup, nullptr) << "the tap opened the get-more-lives popup";
        EXPECT_EQ(FindCache<GameplayController>(), nullptr) << "no level started";
        EXPECT_EQ(popup->textDescription->languageId, "get_more_live_description");
        EXPECT_NE(popup->textDescription->GetComponent<Engine::Text>()->text.find("30"), std::string::npos)
            << "a life every 30 minutes";
        EXPECT_EQ(popup->displayTime->text, lives->RemainingTimeString());
        EXPECT_FALSE(popup->buttonRefill->gameObject().activeSelf());
        EXPECT_FALSE(popup->buttonWatchAd->gameObject().activeSelf());
        if (std::string(way) == "exit button")
            ASSERT_TRUE(Panterra::App::ScriptedPlayer::TapObject(popup->buttonExit->gameObject()));
        else Engine::InputSimulator::KeyPress(Engine::KeyCode::Escape);
        boot.world.RunFor(0.6f);
        EXPECT_EQ(GetMoreLives(), nullptr);
        EXPECT_TRUE(FindService<PopupController>()->stackPopup.empty());
    }
}

TEST(StartUp, TheBackKeyOnTheMenuWithNoPopupAsksWhetherToQuit) {
    Booted boot;
    ASSERT_TRUE(boot.RunUntilMenu());
    auto* popups = FindService<PopupController>();
    ASSERT_TRUE(popups->stackPopup.empty());
    Engine::InputSimulator::KeyPress(Engine::KeyCode::Escape);
    boot.world.RunFor(0.6f);
    ASSERT_EQ(popups->stackPopup.size(), 1u) << "the quit confirmation";
    Engine::InputSimulator::KeyPress(Engine::KeyCode::Escape);
    boot.world.RunFor(0.6f);
    EXPECT_TRUE(popups->stackPopup.empty()) << "a second back key closes it";
    EXPECT_FALSE(Engine::Application::quitRequested());
}

}  // namespace
