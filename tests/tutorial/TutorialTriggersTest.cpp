// The director's triggers in kit levels: the calendar run on a scene load, the map's hand-over to the
// special offers, and the in-level moments (a loss, a burn, a sub-goal loss, the second chance). Step assets
// are the test steps, mapped under the game's keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/userdata/UserDatabaseController.h"
#include "engine/assets/Addressables.h"
#include "engine/base/Log.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "foundation/assets/AddressableManager.h"
#include "foundation/language/LanguageTextManager.h"
#include "kitchen/KitchenLayout.h"
#include "kitchen/tray/TrayContainer.h"
#include "level/GameplayController.h"
#include "level/GameplayDataHandle.h"
#include "level/PopupConfirmBuySupportBooster.h"
#include "platform/backend/Analytics.h"
#include "shop/OfferScheduler.h"
#include "tests/level/kit/LevelKit.h"
#include "tests/tutorial/StepKit.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialData.h"
#include "tutorial/TutorialFocus.h"

using namespace LevelKit;
using Brasswick::Panterra::Core::KitchenLayout;
using Panterra::Controller::EGameplayState;
using Panterra::UserData::UserDatabaseController;
using Root::Scripts::TutorialData;

namespace {

const char* kTriggerStep = "tutorial_fixtures/step_trigger";

// A kit level with tutorials on; `keys` get the trigger test step (every other key has no step).
struct TriggerLevel : LevelRig {
    StepKit::Steps steps{world};
    VeloraModule::Tutorial::TutorialController* director = nullptr;
    // The switch and the keys are set before any level starts, because the director already looks
    // for a due tutorial when the scene loads.
    explicit TriggerLevel(const std::vector<std::string>& keys) {
        TurnTutorialsOn();
        for (const auto& key : keys) Engine::Addressables::Map(key, kTriggerStep);
        director = Resolve<VeloraModule::Tutorial::TutorialController>();
    }
    // False if the level does not load or is not playing within 60 s. The extra half second gives
    // a tutorial chosen on load the time to fetch its step and show it.
    bool Play(int level) {
        if (!Start(level)) return false;
        const bool playing = RunUntilPlaying(60);
        world.RunFor(0.5f);
        return playing;
    }
    // The step asset of `key`, as the cache holds it (the one the director shows).
    const TutorialData* Step(const std::string& key) {
        // Loading the key again yields the same cached object, so a test can read the positions a
        // trigger wrote into it. The local share ends on return, so the pointer is good only while
        // the cache holds the asset; it is null if the load takes longer than 1 s.
        std::shared_ptr<const TutorialData> out;
        // The key is taken by value so that the coroutine keeps its own copy across the co_await.
        auto load = [](std::string k, std::shared_ptr<const TutorialData>& o) -> Engine::Task<> {
            auto l = AddressableManager::LoadAsset<TutorialData>(k);
            o = co_await l;
        };
        Engine::Run(load(key, out));
        world.RunUntil([&] { return out != nullptr; }, 1);
        return out.get();
    }
    // The tests read this count as the sign that a row was chosen: 0 means its step was never
    // asked for, 1 that it was asked for once.
    static int Loads(const std::string& key) { return Engine::Addressables::LoadCount(key); }
    static std::vector<std::string> OfferViews() {
        std::vector<std::string> sources;
        for (const auto& e : Platform::Backend::Analytics::RecentEvents())
            if (e.name == "offer_view")
                if (const auto* v = e.Find("source"); v && std::get_if<std::string>(v))
                    sources.push_back(std::get<std::string>(*v));
        return sources;
    }
};

// How many log lines named the missing step of `key` (consumed).
std::size_t MissingStepWarnings(const std::string& key) {
    // The key goes into the pattern unescaped, which lets a test pass \".*\" to take every such
    // line. Counting removes the lines, so a second call for a key returns 0 unless it was logged
    // again in between.
    return Engine::ConsumeLoggedMatching(Engine::LogLevel::Info, ".*no tutorial step asset '" + key + "'.*");
}

}  // namespace

TEST(TutorialOnLoad, AFirstLevelStartsTheOnboardingOnlyOnceTheLoadingScreenIsGoneAndLogsItsStart) {
    const std::string key = "tutorial/restaurant/donut_step2";
    TriggerLevel kit({key});
    ASSERT_NE(kit.Start(kCustomerCoin), nullptr);
    int heldFrames = 0;
    // The cap of 600 frames keeps a loading screen that never closes from hanging the run; the
    // wait for the level to play then reports the failure.
    while (kit.loader->IsScreenShowing() && heldFrames < 600) {
        kit.world.Step();
        ++heldFrames;
        ASSERT_EQ(TriggerLevel::Loads(key), 0) << "nothing is shown behind the loading screen";
    }
    // If the loading screen had never been seen, the check inside the loop would not have run and
    // would prove nothing.
    ASSERT_GT(heldFrames, 0);
    ASSERT_TRUE(kit.RunUntilPlaying(60));
    kit.world.RunFor(0.5f);
    // The same key that stood at 0 behind the loading screen is now at 1, so the start was put off
    // and neither lost nor doubled.
    EXPECT_EQ(TriggerLevel::Loads(key), 1);
    EXPECT_TRUE(kit.director->isTutorialPlaying);
    EXPECT_EQ(kit.director->currentTutorialName, "new_restaurant/donut");
    EXPECT_TRUE(UserDatabaseController::IsTutorialStarted());
    EXPECT_FALSE(UserDatabaseController::IsTutorialStepFinish("new_restaurant/donut"));
    const auto views = TriggerLevel::OfferViews();
    EXPECT_EQ(std::count(views.begin(), views.end(), "tutorial_start1"), 1);
    // Rows before it that hold have no step: passed over, each said once.
    MissingStepWarnings(".*");
}

TEST(TutorialOnLoad, TheBonusLevelShowsItsTutorialWithoutTouchingTheRecordOrTryingTheRest) {
    // The onboarding step is mapped as well, so a count of 0 for it means its row was not tried,
    // not that its asset was missing.
    TriggerLevel kit({"tutorial/feature/bonus", "tutorial/restaurant/donut_step2"});
    ASSERT_TRUE(kit.Play(kBonus));
    EXPECT_EQ(TriggerLevel::Loads("tutorial/feature/bonus"), 1);
    EXPECT_EQ(TriggerLevel::Loads("tutorial/restaurant/donut_step2"), 0) << "the onboarding row is not tried";
    EXPECT_TRUE(kit.director->isPlayBonus);
    EXPECT_TRUE(kit.director->currentTutorialName.empty());
    EXPECT_FALSE(UserDatabaseController::IsTutorialStarted()) << "no id stored";
}

TEST(TutorialOnLoad, WithoutStepAssetsNoRowStartsEachMissingKeyIsSaidOnceAndTheLevelPlaysOn) {
    TriggerLevel kit({});
    ASSERT_TRUE(kit.Play(kTimeLike));  // the combo, onboarding, burger and time rows all hold here
    // Each passed over as if it did not hold: the next is tried, none starts.
    for (const char* key : {"tutorial/feature/combo_step1", "tutorial/restaurant/donut_step2",
                            "tutorial/restaurant/burger_step1", "tutorial/sub_mission/time"})
        EXPECT_EQ(MissingStepWarnings(key), 1u) << key;
    // The loop above consumed the first warnings, so a count of 0 after this second check means
    // nothing was logged anew.
    kit.director->CheckTutorial("gameplay");  // the same level's check again
    kit.world.RunFor(0.5f);
    EXPECT_EQ(MissingStepWarnings("tutorial/feature/combo_step1"), 0u) << "said once per key";
    EXPECT_FALSE(kit.director->isTutorialPlaying);
    EXPECT_FALSE(UserDatabaseController::IsTutorialStarted());
    EXPECT_EQ(LevelRig::Level()->GameState, EGameplayState::Playing);
    kit.world.RunFor(5);
    EXPECT_GT(LevelRig::Spawner()->ListStandingCustomer.Count(), 0u) << "customers arrive as before";
    MissingStepWarnings(".*");
}

TEST(TutorialOnLoad, TheMapHandsTheContinuationToTheSpecialOffersOnceNoTutorialPlaysAfterALevel) {
    const std::string lives = "tutorial/feature/live_step1";  // what the continuation shows with 4 lives
    TriggerLevel kit({lives});
    ASSERT_TRUE(kit.Play(kCustomerDish));
    // Takes the lives from 5 to 4, the highest number at which the continuation still offers the
    // lives tutorial. Its step's load count then tells whether the continuation has run.
    kit.Lives()->ConsumeLife();  // 4 lives: the continuation offers the lives tutorial
    ASSERT_EQ(kit.Lives()->lives, 4);
    ASSERT_EQ(kit.director->lastSceneName, "gameplay");

    kit.director->CheckTutorial("menu");
    kit.world.RunFor(0.3f);
    EXPECT_EQ(TriggerLevel::Loads(lives), 0) << "no special-offer controller: nothing";

    Engine::GameObject::Create("Offers")->AddComponent<SpecialOfferController>();
    // Set by hand to stand for a tutorial on screen. The offer has to wait while the flag is up
    // and take its turn once it is cleared, without another call to CheckTutorial.
    kit.director->isTutorialPlaying = true;
    kit.director->CheckTutorial("menu");
    kit.world.RunFor(0.5f);
    EXPECT_EQ(TriggerLevel::Loads(lives), 0) << "the offer waits for the tutorial on screen";
    kit.director->isTutorialPlaying = false;
    kit.world.RunFor(0.3f);
    EXPECT_EQ(TriggerLevel::Loads(lives), 1) << "then its turn runs the continuation";
    EXPECT_EQ(kit.director->lastSceneName, "gameplay") << "a menu load leaves it";

    // From elsewhere the turn is Initialized's, at once, with a tutorial up or not.
    UserDatabaseController::SetUserAssetCurrentCountry("Paris");  // outside New York it is the lives check
    kit.director->CheckTutorial("worldmap");
    kit.world.Step();
    // Any scene but the menu is remembered as the last one; the menu checks before and after this
    // leave the name alone, and it decides which path the next menu load takes.
    EXPECT_EQ(kit.director->lastSceneName, "worldmap");
    // Takes down the lives tutorial shown above without marking it done, so it is still due. The
    // name is cleared next, so finding it again at the end means the check set it anew.
    kit.director->SkipTutorial("");  // "feature/live" stays not done
    kit.director->currentTutorialName.clear();
    // Up again on purpose: on the way from a level this flag made the offer wait, while from the
    // world map it must not.
    kit.director->isTutorialPlaying = true;
    kit.director->CheckTutorial("menu");
    kit.world.RunFor(0.1f);
    EXPECT_EQ(kit.director->lastSceneName, "worldmap");
    EXPECT_EQ(kit.director->currentTutorialName, "feature/live") << "the lives check ran without waiting";
}

TEST(TutorialInLevelTriggers, ALostLevelShowsTheFirstDueLoseTutorialAndGoesOnOnlyWhenItIsDismissed) {
    struct Case {
        int level;
        const char* tier2;
        const char* id;  // "" for none due
    };
    // Level 5 gives each kind its own tutorial, except Time, which has none. The two Coin rows
    // differ only in the level: at 6, lose/first is due and is taken ahead of lose/coin.
    const Case cases[] = {{5, "Coin", "lose/coin"},
                          {6, "Coin", "lose/first"},
                          {5, "Like", "lose/like"},
                          {5, "Dish", "lose/dish"},
                          {5, "Time", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.tier2);
        // All four steps are mapped for every row, so the choice comes from the level and the
        // kind, not from which assets exist.
        TriggerLevel kit({"tutorial/lose/first", "tutorial/lose/coin", "tutorial/lose/like", "tutorial/lose/dish"});
        // The same level is played for every row; what was lost is passed to the trigger as
        // arguments.
        ASSERT_TRUE(kit.Play(kCustomerCoin));
        int lost = 0;
        kit.director->CheckShowTutorialLose(c.level, c.tier2, [&] { ++lost; });
        kit.world.RunFor(0.2f);
        if (std::string(c.id).empty()) {
            EXPECT_EQ(lost, 1) << "none due: the loss goes on at once";
            EXPECT_FALSE(kit.director->isTutorialPlaying);
            // With nothing due there is no step to dismiss, so the checks below do not apply.
            continue;
        }
        EXPECT_EQ(kit.director->currentTutorialName, c.id);
        EXPECT_EQ(TriggerLevel::Loads(std::string("tutorial/") + c.id), 1);
        EXPECT_EQ(lost, 0) << "the loss waits on the step";
        // Ends the tutorial by its id without a tap. This is the moment the held loss goes on, so
        // the count moves from 0 to 1 here and not earlier.
        kit.director->SkipTutorial(c.id);
        EXPECT_EQ(lost, 1);
        EXPECT_TRUE(UserDatabaseController::IsTutorialStepFinish(c.id));
    }
}

TEST(TutorialInLevelTriggers, TheFirstBurnPointsAtTheTrayAndOnlyACountedTapThrowsTheFoodAway) {
    const std::string key = "tutorial/feature/throw_trash";
    TriggerLevel kit({key});
    ASSERT_TRUE(kit.Play(kCustomerCoin));  // no sub-goal: a burn is no loss
    LevelRig::Handle()->restaurant = GD::ERestaurant::DonutTruck;
    // Starts a patty cooking and leaves it, so the burn comes from the kitchen itself and not from
    // a direct call to the trigger.
    ASSERT_TRUE(kit.Tap(KitchenLayout::DispenserPath("Patties")));
    ASSERT_TRUE(kit.world.RunUntil([&] { return kit.director->currentTutorialName == "feature/throw_trash"; }, 15));
    // The name is set as soon as the tutorial is chosen, while its step still has to load, so the
    // two are waited for one after the other.
    ASSERT_TRUE(
        kit.world.RunUntil([&] { return TriggerLevel::Loads(key) == 1 && kit.director->isTutorialPlaying; }, 1));
    kit.world.RunFor(0.1f);
    EXPECT_TRUE(UserDatabaseController::IsTutorialStarted());
    EXPECT_EQ(LevelRig::Level()->GameState, EGameplayState::NotPlaying) << "the step holds the level";
    EXPECT_EQ(LevelRig::Spawner()->SpawnState, ECustomerControllerSpawnState::CannotSpawn);

    const TutorialData* step = kit.Step(key);
    ASSERT_NE(step, nullptr);
    // The patty may lie on either of the two grill trays, so the burned one is found by the food
    // it holds.
    TrayContainer* burned = nullptr;
    for (int i = 0; i < 2; ++i)
        if (auto* tray = LevelRig::Find(KitchenLayout::TrayPath("Grill", i))->GetComponent<TrayContainer>();
            tray->Food())
            burned = tray;
    ASSERT_NE(burned, nullptr);
    // The trigger writes the tray's place into the shared step, which is why the step from the
    // cache is compared with the tray itself.
    const Engine::Vector3 at = burned->transform().position();
    EXPECT_FLOAT_EQ(step->highLightPosition.x, at.x);
    EXPECT_FLOAT_EQ(step->highLightPosition.y, at.y);
    EXPECT_FLOAT_EQ(step->messagePosition.x, 207);
    EXPECT_FLOAT_EQ(step->messagePosition.y, -134);

    // The frame's action without a tap the frame counted: nothing.
    auto& data = const_cast<TutorialData&>(*step);
    // Invoking the event directly goes round the frame's button and its click counter, so no tap
    // has been counted and the action must leave both the tutorial and the food alone.
    data.highLightClickEvent.Invoke(data);
    kit.world.Step();
    EXPECT_TRUE(kit.director->isTutorialPlaying);
    EXPECT_NE(burned->Food(), nullptr);

    // A real tap reaches the counter before the button's action, so the same action now finds a
    // counted tap and throws the food away.
    ASSERT_TRUE(kit.Tap(kit.director->mainFocus));
    kit.world.RunFor(1);
    EXPECT_EQ(burned->Food(), nullptr) << "the burned patty went to the bin";
    EXPECT_FALSE(kit.director->isTutorialPlaying);
    EXPECT_TRUE(UserDatabaseController::IsTutorialStepFinish("feature/throw_trash"));
    EXPECT_EQ(LevelRig::Level()->GameState, EGameplayState::Playing);
    EXPECT_EQ(LevelRig::Spawner()->SpawnState, ECustomerControllerSpawnState::CanSpawn);

    // Done: the next burn shows nothing and the tray keeps its food for the player.
    ASSERT_TRUE(kit.Tap(KitchenLayout::DispenserPath("Patties")));
    kit.world.RunFor(12);
    EXPECT_FALSE(kit.director->isTutorialPlaying);
    // Still the 1 from the first burn: a finished tutorial does not even ask for its step again.
    EXPECT_EQ(TriggerLevel::Loads(key), 1);
    MissingStepWarnings(".*");
}

TEST(TutorialInLevelTriggers, ASubGoalLossShowsItsStepAtThePlaceAndEndsTheLevelOnlyThroughTheSkip) {
    using Trigger = void (VeloraModule::Tutorial::TutorialController::*)(Engine::Vector3, std::function<void()>);
    struct Case {
        Trigger trigger;
        const char* key;
        const char* caption;
        const char* name;
        float raise;
    };
    using VeloraModule::Tutorial::TutorialController;
    // The three triggers share one signature, so a member pointer lets a single body test them
    // all. The raise is added to the y of 2 passed in: burn and trash point at 2, angry at 2 + 1.9
    // = 3.9.
    const Case cases[] = {
        {&TutorialController::CheckShowTutorialLoseBurn, "tutorial/lose/burn", "tutorial_lose_burn", "lose/burn", 0},
        {&TutorialController::CheckShowTutorialLoseTrash, "tutorial/lose/trash", "tutorial_lose_trash", "lose/trash",
         0},
        {&TutorialController::CheckShowTutorialLoseAngry, "tutorial/lose/angry", "tutorial_lose_angry", "lose/angry",
         1.9f},
    };
    for (const Case& c : cases) {
        for (bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (on ? " on" : " off"));
            TriggerLevel kit({c.key});
            // The constructor has switched tutorials on, so the off case undoes that before the
            // level starts. The step stays mapped, which leaves the switch as the only reason for
            // it not to show.
            if (!on) LevelRig::TurnTutorialsOff();
            ASSERT_TRUE(kit.Play(kCustomerCoin));
            int ended = 0;
            (kit.director->*c.trigger)({1, 2, 0}, [&] { ++ended; });
            kit.world.RunFor(0.2f);
            if (!on) {
                EXPECT_EQ(ended, 1) << "switched off: the level ends at once";
                EXPECT_FALSE(kit.director->isTutorialPlaying);
                // No step is up in this case, so there is no position, caption or skip to check.
                continue;
            }
            EXPECT_EQ(ended, 0);
            EXPECT_EQ(kit.director->currentTutorialName, c.name);
            EXPECT_FALSE(UserDatabaseController::IsTutorialStarted()) << "never stored as started";
            const TutorialData* step = kit.Step(c.key);
            ASSERT_NE(step, nullptr);
            // The frame and the hand have to be raised together, or the hand would point beside
            // the highlighted place.
            EXPECT_FLOAT_EQ(step->highLightPosition.y, 2 + c.raise);
            EXPECT_FLOAT_EQ(step->handPosition.y, 2 + c.raise);
            EXPECT_EQ(kit.director->mainFocus->text->languageId, c.caption);
            ASSERT_TRUE(kit.Tap(kit.director->skipBtn));
            EXPECT_EQ(ended, 1) << "the skip ends the level through the continuation";
            EXPECT_FALSE(kit.director->isTutorialPlaying);
        }
    }
}

TEST(TutorialInLevelTriggers, TheSecondChanceOfferOpensFirstAndItsTutorialFollowsOnlyWithABoosterInStock) {
    const std::string key = "tutorial/booster/secondchance";
    for (int stock : {1, 0}) {
        SCOPED_TRACE(stock);
        TriggerLevel kit({key});
        LevelRig::PlaceInNewYork(200, 200);  // every booster unlocked
        ASSERT_TRUE(kit.Play(kCustomerCoin));
        // Passes the change and not the total: with 3 in stock and 1 wanted it passes -2.
        UserDatabaseController::SetUserAssetBooster(
            "SecondChance", stock - UserDatabaseController::UserAssetBoosterValue("SecondChance"));
        int offered = 0;
        kit.director->CheckCallTutorialSecondChance([&] { ++offered; });
        // Checked before the world takes a step, so the offer has to open within the call itself.
        EXPECT_EQ(offered, 1) << "the offer first";
        // Stops short of the 0.3 s delay; the next run brings the time to 0.55 s, well past it.
        kit.world.RunFor(0.25f);
        EXPECT_EQ(TriggerLevel::Loads(key), 0) << "0.3 s later";
        kit.world.RunFor(0.3f);
        // The stock doubles as the expected count: one booster, one load; none, no load.
        EXPECT_EQ(TriggerLevel::Loads(key), stock);
        EXPECT_EQ(kit.director->isTutorialPlaying, stock == 1);
        EXPECT_EQ(kit.director->currentTutorialName, stock == 1 ? "booster/secondchance" : "");
        EXPECT_FALSE(UserDatabaseController::IsTutorialStarted()) << "shown, not stored";
    }
}

TEST(TutorialInLevelTriggers, FoodBurnedInABurnLevelHoldsTheEndBehindItsStepUntilTheSkip) {
    TriggerLevel kit({"tutorial/lose/burn"});
    LevelRig::PlaceInNewYork(12, 12);
    ASSERT_TRUE(kit.Play(kCustomerDish));  // a Burn sub-goal
    ASSERT_TRUE(kit.Tap(KitchenLayout::DispenserPath("Patties")));
    ASSERT_TRUE(kit.world.RunUntil([&] { return kit.director->currentTutorialName == "lose/burn"; }, 15));
    kit.world.RunFor(0.2f);
    // The popup may not exist yet or may exist and be closed; either way the level has not reached
    // its end.
    auto* offer = LevelRig::Popups()->ConfirmBuySupportBooster.Get();
    EXPECT_FALSE(offer && offer->gameObject().activeInHierarchy()) << "the level has not ended yet";
    EXPECT_EQ(kit.director->mainFocus->text->languageId, "tutorial_lose_burn");
    const TutorialData* step = kit.Step("tutorial/lose/burn");
    ASSERT_NE(step, nullptr);
    // The first patty goes to the first grill tray, so the highlight is compared with tray 0.
    const Engine::Vector3 tray = LevelRig::Find(KitchenLayout::TrayPath("Grill", 0))->transform().position();
    EXPECT_FLOAT_EQ(step->highLightPosition.x, tray.x);
    ASSERT_TRUE(kit.Tap(kit.director->skipBtn));
    // The offer does not have to be open on the frame of the tap, so it gets up to 5 s to appear.
    EXPECT_TRUE(kit.world.RunUntil(
        [] {
            auto* o = LevelRig::Popups()->ConfirmBuySupportBooster.Get();
            return o && o->gameObject().activeInHierarchy();
        },
        5))
        << "the skip ends the level: the second-chance offer";
}

TEST(TutorialInLevelTriggers, ALossWhoseStepFailsToLoadStillGoesOn) {
    using VeloraModule::Tutorial::TutorialController;
    // A plain function wraps each trigger because their arguments differ: one takes a level and a
    // kind, the other a place.
    struct Case {
        const char* key;
        std::function<void(TutorialController&, std::function<void()>)> trigger;
    };
    const Case cases[] = {
        {"tutorial/lose/coin", [](TutorialController& d, auto cb) { d.CheckShowTutorialLose(5, "Coin", cb); }},
        {"tutorial/lose/trash",
         [](TutorialController& d, auto cb) {
             d.CheckShowTutorialLoseTrash({0, 0, 0}, cb);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TriggerLevel kit({c.key});
        ASSERT_TRUE(kit.Play(kCustomerCoin));
        // The key is mapped, so its row is chosen as usual and only the load fails. That differs
        // from a key without a step, whose row is passed over: here the loss is already waiting on
        // the step, and the failure has to release it.
        Engine::Addressables::Fail(c.key, "a broken step file");
        int lost = 0;
        c.trigger(*kit.director, [&] { ++lost; });
        kit.world.RunFor(0.3f);
        // Two errors are expected, one giving the cause of the failed load and one from the
        // tutorial naming the step that did not load.
        kit.world.ExpectLogged(Engine::LogLevel::Error, "could not be loaded: a broken step file");
        kit.world.ExpectLogged(Engine::LogLevel::Error, std::string("the tutorial step '") + c.key + "' did not load");
        EXPECT_EQ(lost, 1) << "the player is not left on a finished level";
        EXPECT_FALSE(kit.director->isTutorialPlaying);
    }
}
