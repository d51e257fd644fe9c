// The director in a playing kit level: what the skip control resumes for each kind of tutorial, and how
// customer arrivals are held and given back.
#include <gtest/gtest.h>

#include <string>

#include "data/userdata/UserDatabaseController.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/PopupPauseInGame.h"
#include "tests/level/kit/LevelKit.h"
#include "tests/tutorial/OverlayKit.h"
#include "tests/tutorial/StepKit.h"
#include "tutorial/TutorialController.h"

using namespace LevelKit;
using Panterra::Controller::EGameplayState;
using Panterra::UserData::UserDatabaseController;

namespace {

struct TutorialLevel : LevelRig {
    StepKit::Steps steps{world};
    VeloraModule::Tutorial::TutorialController* director = nullptr;
    TutorialLevel() {
        EXPECT_NE(Start(kTimeCoin), nullptr);
        EXPECT_TRUE(RunUntilPlaying(60));
        world.RunFor(0.5f);
        director = Resolve<VeloraModule::Tutorial::TutorialController>();
    }
    // A step up as a level tutorial's first step leaves it: the level and the arrivals held.
    void ShowHeldStep(const std::string& id) {
        director->currentTutorialName = id;
        director->PauseGamePlay();
        Engine::Run(director->PauseCustomerSpawn());
        director->ShowTutorial(StepKit::kBare, nullptr);
        world.RunFor(0.2f);
    }
    void TapSkip() { UiTestKit::Tap(world, UiTestKit::ScreenOf(&director->skipBtn->gameObject())); }
};

}  // namespace

TEST(TutorialInLevel, TheSkipControlResumesTheLevelOnlyWhereNothingElseTakesItOn) {
    struct Case {
        const char* id;
        bool pauseOpen;
        EGameplayState state;
        ECustomerControllerSpawnState spawn;
    };
    const Case cases[] = {
        {"feature/combo", false, EGameplayState::Playing, ECustomerControllerSpawnState::CanSpawn},
        // The second-chance offer stands behind it: nothing resumes.
        {"booster/secondchance", false, EGameplayState::NotPlaying, ECustomerControllerSpawnState::CannotSpawn},
        // The loss goes on through the continuation: playing again, but the clocks stay held.
        {"lose/burn", false, EGameplayState::Playing, ECustomerControllerSpawnState::CannotSpawn},
        {"feature/combo", true, EGameplayState::NotPlaying, ECustomerControllerSpawnState::CannotSpawn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.pauseOpen ? " under the pause popup" : ""));
        TutorialLevel kit;
        int continued = 0;
        kit.ShowHeldStep(c.id);
        kit.director->_callback = [&] { ++continued; };
        ASSERT_EQ(kit.Spawner()->SpawnState, ECustomerControllerSpawnState::CannotSpawn);
        if (c.pauseOpen) {
            kit.Popups()->ShowPauseInGame("BurgerTruck", "pause_game_title", {4}, {}, {});
            kit.world.RunFor(0.5f);
        }
        kit.TapSkip();
        EXPECT_EQ(kit.Level()->GameState, c.state);
        EXPECT_EQ(kit.Spawner()->SpawnState, c.spawn);
        EXPECT_EQ(continued, 1);
        EXPECT_TRUE(UserDatabaseController::IsTutorialStepFinish(c.id));
        EXPECT_FALSE(kit.director->isTutorialPlaying);
        EXPECT_TRUE(kit.director->currentTutorialName.empty());
    }
}

TEST(TutorialInLevel, ResumingArrivalsAsksTheSpawnerOncePerFreePlace) {
    struct Case {
        int current;
        std::size_t asks;
    };
    for (const Case c : {Case{1, 3}, Case{4, 0}, Case{5, 0}}) {
        SCOPED_TRACE(c.current);
        TutorialLevel kit;
        Engine::Run(kit.director->PauseCustomerSpawn());
        kit.world.Steps(1);
        ASSERT_TRUE(kit.Spawner()->ListCustomerFillingTimer().empty());
        kit.Handle()->CustomerMax = 4;
        kit.Level()->CurrentCustomer = c.current;
        kit.director->ResumeCustomerSpawn();
        EXPECT_EQ(kit.Spawner()->SpawnState, ECustomerControllerSpawnState::CanSpawn);
        EXPECT_EQ(kit.Spawner()->ListCustomerFillingTimer().size(), c.asks);
    }
}
