/*
 * Checks how a level is picked, loaded, replaced and left, and that its kitchen and popups answer
 * to taps. The tier choice and mission split are called directly on plain data. The other tests
 * start a level in a kit: the start hands back a filled data handle at once, while the scenes load
 * over later frames, so what is checked before the wait for play differs from what is checked
 * after it. Cases that must not share a player's record build a fresh kit each, while the tests of
 * repeated starts keep one kit on purpose.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "foundation/button/BaseButton.h"
#include "kitchen/tray/TrayContainer.h"
#include "level/Customer.h"
#include "level/PopupPauseInGame.h"
#include "tests/level/kit/LevelKit.h"

namespace {

using namespace LevelKit;
using Panterra::UserData::UserDatabaseController;

// Key and value become one string, so a single comparison covers both, an empty tier included, and
// a failure prints readable text.
std::string TierText(const std::optional<GD::StringIntSerialize>& t) {
    return t ? t->key + ":" + std::to_string(t->value) : "none";
}

TEST(LevelStarter, ChoosesTheTierByTheRecordAndSplitsItsMissions) {
    const GD::LevelData level = LevelKit::Level(7, {"Time", 90}, {"Like", 5}, {{"Burn", 1}});
    struct Case {
        const char* name;
        std::optional<RestaurantLevel> record;
        int tier;  // -1: none
    };
    auto record = [](int star, bool shift) {
        RestaurantLevel r;
        r.star = star;
        r.isShift = shift;
        return r;
    };
    // The star count serves as the index of the next tier: none gives 0 and two give 2. Three
    // stars have no tier left and fall back to the first. The shift flag overrides the stars, so
    // the same three stars lead to tier 1, where the ticket is.
    const std::vector<Case> cases{
        {"no record", std::nullopt, 0},
        {"no star yet", record(0, false), 0},
        {"two stars", record(2, false), 2},
        {"three stars", record(3, false), 0},
        {"shift: the ticket's tier", record(3, true), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GD::LevelMission* chosen = LevelStarter::ChooseMission(level, c.record ? &*c.record : nullptr);
        ASSERT_NE(chosen, nullptr);
        // Addresses are compared, not contents: the choice points into the level's own list, so
        // the level data must outlive it.
        EXPECT_EQ(chosen, &level.levelMission[static_cast<std::size_t>(c.tier)]);
    }
    GD::LevelData noTicket = level;
    // Every tier's reward is overwritten, so the search for a ticket finds none anywhere.
    for (auto& m : noTicket.levelMission) m.reward = {{"Diamond", 1}};
    const RestaurantLevel shift = record(3, true);
    // A shift level with no ticket plays its first tier; beyond a short mission list nothing plays.
    EXPECT_EQ(LevelStarter::ChooseMission(noTicket, &shift), &noTicket.levelMission[0]);
    GD::LevelData shortList = level;
    // Two stars ask for index 2 in a list of one. The answer is null and not the first tier, so
    // callers have to check it.
    shortList.levelMission.resize(1);
    const RestaurantLevel twoStars = record(2, false);
    EXPECT_EQ(LevelStarter::ChooseMission(shortList, &twoStars), nullptr);

    GD::LevelMission mixed;
    // Time and Customer compete for the first tier, Coin and Dish for the second, and in each pair
    // the later entry replaces the earlier. Bonus and the unknown key leave no trace in the
    // result.
    mixed.mission = {{"Time", 60}, {"Coin", 10}, {"Customer", 8}, {"Bonus", 0}, {"Nonsense", 4}, {"Dish", 3}};
    auto tiers = LevelStarter::SplitTiers(mixed);
    EXPECT_EQ(TierText(tiers.missionTier1), "Customer:8");  // the later entry of a tier wins
    EXPECT_EQ(TierText(tiers.missionTier2), "Dish:3");
    EXPECT_EQ(TierText(tiers.missionTier3), "none");
}

TEST(LevelStarter, WithNoLifeAndNoInfiniteTimeItLoadsNothingAndSaysWhy) {
    LevelRig kit;
    LivesManager* lives = kit.Lives();
    ASSERT_NE(lives, nullptr);
    lives->lives = 0;
    lives->remainingSecondsWithInfiniteLives = 0;
    // Cleared first, so the warning found below can only come from this start.
    Engine::LogSink::ClearRecords();
    EXPECT_EQ(kit.Start(kCustomerCoin), nullptr);
    EXPECT_TRUE(Engine::LogSink::Contains(Engine::LogLevel::Warning, "no life left"));
    // Thirty frames are run so that a load begun late would show up too, not just one begun inside
    // the call.
    kit.world.Steps(30);
    EXPECT_FALSE(kit.loader->IsScreenShowing());
    EXPECT_EQ(kit.Handle(), nullptr);
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("gameplay"), nullptr);

    lives->remainingSecondsWithInfiniteLives = 60;  // infinite lives: plays with 0 lives
    EXPECT_NE(kit.Start(kCustomerCoin), nullptr);
    EXPECT_TRUE(kit.RunUntilPlaying());
}

// The second target tells which tier was taken: 5 + 10 × 0 is 5 with no record, 5 + 10 × 1 is 15
// for the shift, and 5 + 10 × 2 is 25 for two stars.
TEST(LevelStarter, StartsTheTierTheRecordCallsForWithItsSplit) {
    struct Case {
        const char* name;
        int star;
        bool shift;
        bool hasRecord;
        int tier2Target;  // Like 5 + 10 per tier
    };
    for (const Case& c : {Case{"no record", 0, false, false, 5}, Case{"shift", 3, true, true, 15},
                          Case{"two stars", 2, false, true, 25}}) {
        SCOPED_TRACE(c.name);
        LevelRig kit;
        // The record must exist before the start, which reads it to choose the tier. Its last
        // argument is the lose streak that shows up as the attempt once the level plays.
        if (c.hasRecord) LevelRig::Record(kTimeLike, c.star, c.shift, 1);
        GD::GameplayDataHandle* handle = kit.Start(kTimeLike);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->gameObject().name, "GameplayDataHandle");
        EXPECT_EQ(handle->restaurant, GD::ERestaurant::BurgerTruck);
        EXPECT_EQ(handle->coinPerDish, 5);
        EXPECT_EQ(handle->coinPerLike, 3);
        EXPECT_EQ(handle->EMissionTier1, GD::EMission::Time);
        EXPECT_EQ(handle->EMissionTier2, GD::EMission::Like);
        EXPECT_EQ(handle->MissionTier1.value, 90);
        EXPECT_EQ(handle->MissionTier2.value, c.tier2Target);
        EXPECT_EQ(TierText(handle->MissionTier3), "Leave:2");
        EXPECT_EQ(UserDatabaseController::UserAssetCurrentRestaurant(), "BurgerTruck");
        ASSERT_TRUE(kit.RunUntilPlaying());
        EXPECT_EQ(handle->attempt, c.hasRecord ? 1 : 0);  // the record's lose streak reached the worker
        EXPECT_EQ(handle->ProductData.size(), 4u);
    }
}

TEST(LevelStarter, TheGrantsAreInThePlayerDataWhenTheLevelActivates) {
    LevelRig kit;
    // The player must lack the food beforehand, or the check at activation would prove nothing.
    ASSERT_FALSE(UserDatabaseController::UserAssetHasFood("Cheese"));
    bool grantedAtActivation = false;
    // Subscribed before the start and sampled inside the callback, because a grant made just after
    // activation would look the same by the time the level plays. The name filter skips the other
    // scenes that load.
    Engine::SceneManager::sceneLoaded.Subscribe([&](Engine::Scene& s, Engine::LoadSceneMode) {
        if (s.name() == "gameplay")
            grantedAtActivation = UserDatabaseController::UserAssetHasFood("Cheese") &&
                                  UserDatabaseController::UserAssetHasMachine("BurgerFryer");
    });
    ASSERT_NE(kit.Start(kCustomerDish), nullptr);
    ASSERT_TRUE(kit.RunUntilPlaying());
    EXPECT_TRUE(grantedAtActivation);
}

TEST(LevelStarter, ASecondStartFindsNoCachedServiceOfTheOldLevelAndTheNewControllerResolves) {
    LevelRig kit;
    ASSERT_NE(kit.Start(kCustomerCoin), nullptr);
    ASSERT_TRUE(kit.RunUntilPlaying());
    // This reference follows the old controller's life: still true after the second start, false
    // once the new level has replaced it.
    Engine::Ref<GameplayController> first = LevelRig::Level();

    ASSERT_NE(kit.Start(kTimeCoin), nullptr);
    // The old level is still on screen until the load activates, but its table entries are gone.
    EXPECT_TRUE(first);
    EXPECT_FALSE(ServiceLocator::Instance().ContainsCache<GameplayController>());
    EXPECT_FALSE(ServiceLocator::Instance().ContainsCache<CustomerController>());
    ASSERT_TRUE(kit.RunUntilPlaying());
    EXPECT_FALSE(first);
    ASSERT_NE(LevelRig::Level(), nullptr);
    EXPECT_EQ(LevelRig::Level()->DataHandle()->LevelData.level, kTimeCoin);
}

// Objects of a component type alive in every scene, the persistent one included.
template <class T>
int Alive() {
    // Inactive objects are counted as well, so a leftover that was merely switched off still
    // shows.
    int n = 0;
    for (auto& scene : Engine::World::Current().Scenes())
        for (auto* root : scene->GetRootGameObjects())
            n += static_cast<int>(root->GetComponentsInChildren<T>(true).size());
    return n;
}

TEST(LevelKit, TwoStartsInARowLeaveOneHandleOneBoosterServiceAndOnePool) {
    LevelRig kit;
    for (int level : {kCustomerCoin, kTimeLike}) {
        ASSERT_NE(kit.Start(level), nullptr);
        ASSERT_TRUE(kit.RunUntilPlaying());
    }
    EXPECT_EQ(Alive<GD::GameplayDataHandle>(), 1);
    EXPECT_EQ(Alive<BoosterController>(), 1);
    EXPECT_EQ(Alive<Pool>(), 1);
    EXPECT_EQ(kit.Handle()->LevelData.level, kTimeLike);

    kit.BackToMap();
    // The count is 1 although two levels were started, so going from one level to the next did not
    // pass through the map. The loading screen must be gone too before leftovers are counted.
    ASSERT_TRUE(kit.world.RunUntil([&] { return kit.menuLoads == 1 && !kit.loader->IsScreenShowing(); }));
    EXPECT_EQ(Alive<GD::GameplayDataHandle>(), 0);
    EXPECT_EQ(Alive<BoosterController>(), 0);
    // The pool outlives the level, unlike the handle and the booster service.
    EXPECT_EQ(Alive<Pool>(), 1);
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("gameplay"), nullptr);
    EXPECT_EQ(Engine::SceneManager::GetSceneByName("BurgerTruck"), nullptr);
}

TEST(LevelKit, ALevelOfEachMissionKindStartsRunsItsOpeningAndPlaysItsFirstCustomer) {
    for (int level : {kCustomerCoin, kTimeLike, kCustomerDish, kTimeCoin, kCustomerLike, kTimeDish, kBonus}) {
        SCOPED_TRACE("level " + std::to_string(level));
        LevelRig kit;
        ASSERT_NE(kit.Start(level), nullptr);
        ASSERT_TRUE(kit.RunUntilPlaying());
        ASSERT_NE(Engine::SceneManager::GetSceneByName("BurgerTruck"), nullptr);
        EXPECT_EQ(LevelRig::Level()->GameState, Panterra::Controller::EGameplayState::Playing);
        EXPECT_EQ(LevelRig::Level()->DataHandle(), kit.Handle());
        ASSERT_TRUE(kit.world.RunUntil([&] { return kit.Handle()->TotalCustomerSpawned >= 1; }, 6));
        kit.world.Step();
        auto present = LevelRig::Spawner()->ListTotalCustomer.Alive();
        ASSERT_EQ(present.size(), 1u);
        // The scene's customer template, taken from the long-lived pool, walks in to its stand.
        Engine::Ref<Customer> first = present.front();
        EXPECT_EQ(first->gameObject().tag, "Customer");
        // The reference is tested before each read, since the customer could be destroyed while
        // the wait runs.
        ASSERT_TRUE(kit.world.RunUntil([&] { return first && first->customerState == ECustomerState::Standing; }, 10));
        EXPECT_TRUE(LevelRig::Spawner()->ListStandingCustomer.Contains(first.Get()));
        EXPECT_TRUE(LevelRig::Level()->GameplayUI()->pauseButton->interactable);  // the opening is over
    }
}

}  // namespace

TEST(LevelKit, AFingerPlaysTheKitchenAndThePopupsAtTheirScreenPoints) {
    using Brasswick::Panterra::Core::KitchenLayout;
    LevelRig kit;
    ASSERT_NE(kit.Start(kCustomerCoin), nullptr);
    ASSERT_TRUE(kit.RunUntilPlaying(60));
    kit.world.RunFor(0.5f);
    auto food = [](const std::string& machine, int tray) {
        return LevelRig::Find(KitchenLayout::TrayPath(machine, tray))->GetComponent<TrayContainer>()->Food();
    };
    ASSERT_TRUE(kit.Tap(KitchenLayout::DispenserPath("Buns")));
    EXPECT_NE(food("Plate", 0), nullptr) << "a bun on the first plate";
    ASSERT_TRUE(kit.Tap(KitchenLayout::DispenserPath("Patties")));
    EXPECT_NE(food("Grill", 0), nullptr) << "a patty on the grill";

    // A tap aimed at something a touchable object covers is refused, and fails the test.
    EXPECT_NONFATAL_FAILURE(kit.Tap(KitchenLayout::TrayPath("Plate", 1) + "/Food"),
                            "would hit Kitchen/Machines/Plate/Tray1");
    // The macro passes only if the statement produces exactly one non-fatal failure containing
    // this text, so the kit has to name the reason as well as refuse the tap.
    EXPECT_NONFATAL_FAILURE(kit.Tap("Kitchen/NoSuchThing"), "no object at Kitchen/NoSuchThing");

    // The canvas's buttons and the popups' take taps the same way.
    ASSERT_TRUE(kit.Tap("GameplayUI/PauseButton"));
    kit.world.RunFor(0.5f);
    auto* pause = LevelRig::Level()->PauseInGame.Get();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->gameObject().activeSelf());
    EXPECT_EQ(LevelRig::Level()->GameState, Panterra::Controller::EGameplayState::NotPlaying);
    // Popup buttons are tapped by reference, while the canvas button above is found by its path;
    // both go through the same check of what lies under the finger.
    ASSERT_TRUE(kit.Tap(pause->buttonContinue));
    kit.world.RunFor(0.5f);
    EXPECT_EQ(LevelRig::Level()->GameState, Panterra::Controller::EGameplayState::Playing);
}
