// The director in a playing kit level: what the skip control resumes for each kind of tutorial, and how
// customer arrivals are held and given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/render/PlayLog.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/PopupPauseInGame.h"
#include "platform/backend/Analytics.h"
#include "platform/backend/RemoteConfig.h"
#include "tests/level/kit/LevelKit.h"
#include "tests/tutorial/OverlayKit.h"
#include "tests/tutorial/StepKit.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialData.h"

using namespace LevelKit;
using Panterra::Controller::EGameplayState;
using Panterra::UserData::UserDatabaseController;

namespace {

// Starts a real level and waits until it is playing before the director is looked up, so a test
// begins with a level under way. The constructor uses EXPECT because ASSERT returns from its
// function, which GoogleTest does not support in a constructor; a failed start is reported, but
// the test body still runs.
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
        // The bare step is shown directly, without the checks that choose a tutorial, so the name
        // the skip goes by is filled in here. The level and the arrivals are held by separate
        // calls, and the table below expects them to come back separately too.
        director->currentTutorialName = id;
        director->PauseGamePlay();
        Engine::Run(director->PauseCustomerSpawn());
        director->ShowTutorial(StepKit::kBare, nullptr);
        world.RunFor(0.2f);
    }
    // Taps the control's place on the screen instead of calling its handler, so the overlay has to
    // be up for the tap to land.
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
    // Both states are held before the tap, so Playing or CanSpawn in a row is the skip's doing.
    // The two feature/combo rows differ in the popup alone: while it is open, the same id resumes
    // nothing.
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
        // Set once the step is up. It has to run exactly once in every row, even where the level
        // stays held, so going on does not depend on resuming.
        kit.director->_callback = [&] { ++continued; };
        // Without this check the CanSpawn row would also pass if arrivals had never been held.
        ASSERT_EQ(kit.Spawner()->SpawnState, ECustomerControllerSpawnState::CannotSpawn);
        if (c.pauseOpen) {
            // Opened after the step, beneath the overlay's canvas, which sorts above the popups;
            // the skip control can therefore still be tapped while the pause popup is open.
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
    // With the limit of 4 set below, one customer leaves 4 - 1 = 3 places, so three asks. Four
    // customers leave none, and five give -1, which has to count as none as well.
    for (const Case c : {Case{1, 3}, Case{4, 0}, Case{5, 0}}) {
        SCOPED_TRACE(c.current);
        TutorialLevel kit;
        Engine::Run(kit.director->PauseCustomerSpawn());
        kit.world.Steps(1);
        // The list's size is read as the number of asks further down, so it has to start empty.
        ASSERT_TRUE(kit.Spawner()->ListCustomerFillingTimer().empty());
        kit.Handle()->CustomerMax = 4;
        kit.Level()->CurrentCustomer = c.current;
        kit.director->ResumeCustomerSpawn();
        EXPECT_EQ(kit.Spawner()->SpawnState, ECustomerControllerSpawnState::CanSpawn);
        EXPECT_EQ(kit.Spawner()->ListCustomerFillingTimer().size(), c.asks);
    }
}

TEST(TutorialInLevel, AScriptedCustomerStandsAtTheStandOfItsKeyWithItsFixedOrderAndEndlessPatience) {
    TutorialLevel kit;
    Engine::Run(kit.director->PauseCustomerSpawn());
    kit.world.Steps(1);
    ASSERT_FALSE(kit.Handle()->ProductData.empty());
    // One dish id comes from the level's own products and the other is meant to match none, so the
    // table can show what becomes of an order the level cannot serve.
    const int known = kit.Handle()->ProductData.front().id;
    constexpr int kUnknown = 987654;
    CustomerController* spawner = kit.Spawner();
    // An earlier random choice reshuffled the list: the stand is found by its key, not its place.
    std::reverse(spawner->CustomerStands.begin(), spawner->CustomerStands.end());
    // Customers who came before the pause may hold stands; clearing the marks leaves only those
    // made by the scripted customers.
    for (auto& s : spawner->CustomerStands) s.value = 0;
    Root::Scripts::TutorialData step;

    struct Case {
        int stand;
        std::vector<int> order;
        std::size_t items;
        bool sad;
    };
    // Stands are numbered from 0 here while their keys start at 1, so stand 0 is key 1. Unknown
    // dishes are dropped from the order: {known, kUnknown} keeps 1 item, and {kUnknown} keeps 0
    // but still yields a customer.
    const Case cases[] = {{0, {known, known}, 2, false}, {1, {known, kUnknown}, 1, true}, {2, {kUnknown}, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stand);
        // Read afresh for each row, since every customer created moves all four: the queue goes
        // down by one and the three totals go up by one.
        const int queue = spawner->queueCustomerSpawn, total = spawner->totalCustomerSpawned,
                  counter = spawner->customerSpawnedCounter, handled = kit.Handle()->TotalCustomerSpawned;
        Customer* customer = step.CreateCustomerSetPosition(c.stand, c.order, c.sad);
        ASSERT_NE(customer, nullptr);
        EXPECT_EQ(customer->FoodOrder.size(), c.items);
        EXPECT_EQ(customer->OrdersLeft, static_cast<int>(c.items));
        EXPECT_EQ(spawner->queueCustomerSpawn, queue - 1);
        EXPECT_EQ(spawner->totalCustomerSpawned, total + 1);
        EXPECT_EQ(spawner->customerSpawnedCounter, counter + 1);
        EXPECT_EQ(kit.Handle()->TotalCustomerSpawned, handled + 1);
        // The sad customer starts just under half of the 10,000,000 the others get, half being
        // 5,000,000.
        EXPECT_FLOAT_EQ(customer->WaitTimeLeft(), c.sad ? 4'999'999.0f : 10'000'000.0f);
        for (const auto& s : spawner->CustomerStands)
            if (s.key == c.stand + 1) {
                EXPECT_EQ(s.value, 1) << "the stand it stands at is the one marked taken";
            }
    }
    const auto free = std::count_if(spawner->CustomerStands.begin(), spawner->CustomerStands.end(),
                                    [](const auto& s) { return s.value == 0; });
    // Keys 1 to 3 are now taken and one stand is left, so the next call has a single possible
    // answer, whatever order the list is in.
    EXPECT_EQ(free, 1);
    EXPECT_EQ(spawner->GetCustomerStandPosition()->key, 4) << "no later customer is sent onto a scripted one";

    // Stand 4 would be key 5, which no stand has: the result is null and an error is logged, with
    // no other stand used in its place.
    EXPECT_EQ(step.CreateCustomerSetPosition(4, {known}, false), nullptr);
    kit.world.ExpectLogged(Engine::LogLevel::Error, "no customer stand 4");

    // Released, each may leave with the level's patience, half of it left.
    kit.director->SetTotalWaitTimeToDefault(true);
    const float pool = kit.Handle()->LevelMission.orderTimePool;
    // With a pool of 0 the half-patience check below would hold for a customer with no time left.
    ASSERT_GT(pool, 0);
    Engine::Transform& container = spawner->customerContainer->transform();
    int released = 0;
    for (std::size_t i = 0; i < container.childCount(); ++i) {
        auto* customer = container.GetChild(i)->gameObject().GetComponent<Customer>();
        if (!customer || !customer->gameObject().activeInHierarchy()) continue;
        // Counted so that the loop cannot pass by finding nobody. Three scripted customers are
        // certain, and any who arrived before the pause add to them, hence at least 3.
        ++released;
        EXPECT_TRUE(customer->IsCanLeave);
        EXPECT_FLOAT_EQ(customer->TotalWaitTime(), pool);
        EXPECT_FLOAT_EQ(customer->WaitTimeLeft(), pool * 0.5f);
    }
    EXPECT_GE(released, 3);
}

TEST(TutorialInLevel, EndingATutorialRecordsItsIdOnceLogsItAndReportsOnlyTheOnboardingsEnd) {
    TutorialLevel kit;
    EXPECT_FALSE(UserDatabaseController::IsTutorialStarted());
    kit.director->SkipTutorial("");  // SkipUI with no tutorial named
    EXPECT_FALSE(UserDatabaseController::IsTutorialStarted()) << "an empty id is never stored";
    kit.director->SkipTutorial("feature/combo");
    kit.director->SkipTutorial("new_restaurant/donut");
    EXPECT_TRUE(UserDatabaseController::IsTutorialStepFinish("feature/combo"));
    EXPECT_TRUE(UserDatabaseController::IsTutorialStepFinish("new_restaurant/donut"));
    std::vector<std::string> sources;
    // An event's source can hold other types than a string, so those are skipped before the value
    // is read.
    for (const auto& e : Platform::Backend::Analytics::RecentEvents())
        if (e.name == "offer_view")
            if (const auto* v = e.Find("source"); v && std::get_if<std::string>(v))
                sources.push_back(std::get<std::string>(*v));
    // Two tutorials with an id were ended, but only the onboarding's end sends this event.
    EXPECT_EQ(std::count(sources.begin(), sources.end(), "tutorial_end"), 1);

    const std::string log = Engine::Assets::ReadFile(Engine::PlayLog::File()).value_or("");
    EXPECT_NE(log.find(R"("event":"tutorial-end","id":"new_restaurant/donut")"), std::string::npos) << log;
}

TEST(TutorialInLevel, TheMapOffersContinuationOffersTheLivesTutorialOnlyWithFourLivesOrFewer) {
    // The two sides of the limit: 4 lives bring the offer and 5 do not.
    for (int lives : {4, 5}) {
        SCOPED_TRACE(lives);
        TutorialLevel kit;
        kit.director->lastSceneName = "gameplay";  // back from a level: not the New York entry check
        kit.Lives()->lives = lives;
        ASSERT_NE(FindService<Quillmoor::Common::LivesManager>(), nullptr);
        EXPECT_FALSE(kit.director->TutorialState("TUTORIAL_LIFE")) << "no value reads false";
        Platform::Backend::RemoteConfig::DefaultInstance().SetDefaultsAsync({{"TUTORIAL_LIFE", "true"}});
        ASSERT_TRUE(kit.director->TutorialState("TUTORIAL_LIFE")) << "read again at every call";
        kit.director->callbackAction();
        kit.world.RunFor(0.2f);
        if (lives == 4) {
            // The step asset is authored with the lives tutorial's scripts; here its load fails, the overlay
            // goes down and the id stays started, so the offer comes again.
            kit.world.ExpectLogged(Engine::LogLevel::Error, "could not be loaded");
            kit.world.ExpectLogged(Engine::LogLevel::Error, "tutorial/feature/live_step1");
            EXPECT_EQ(kit.director->currentTutorialName, "feature/live");
            EXPECT_TRUE(UserDatabaseController::IsTutorialStarted());
            EXPECT_FALSE(UserDatabaseController::IsTutorialStepFinish("feature/live"));
        } else {
            EXPECT_TRUE(kit.director->currentTutorialName.empty());
            EXPECT_FALSE(UserDatabaseController::IsTutorialStarted());
        }
        // Holds for both rows: with 4 lives the step was asked for and failed, with 5 nothing was
        // asked for, and neither may leave the director marked as playing.
        EXPECT_FALSE(kit.director->isTutorialPlaying);
    }
}
