/*
 * Checks the stations that fill their own trays: how one clock serves several trays, when a new
 * clock starts, and how boosters, pausing and a cook time of zero change it. Records and boosters
 * are set before Open, because stations such as the shaker spawn as soon as the level begins.
 * Tests then advance the world to just before or after a clock's end and look at food states,
 * timers, pictures and sounds. Food removed or handed over is what triggers a refill.
 */
#include <algorithm>

#include "engine/core/Time.h"
#include "kitchen/machine/AutoRefillMachine.h"
#include "kitchen/machine/AutoSpawnMachineMultipleClock.h"
#include "kitchen/machine/MachineChangeSprOnCookSpawnFood.h"
#include "kitchen/machine/MilkShakerMachine.h"
#include "kitchen/tray/TrayRavioli.h"
#include "tests/kitchen/machine/SelfSpawningKitchen.h"

namespace KitchenTesting {
namespace {

using Machines::AutoSpawnMachineOneClock;
using Machines::ClickSpawnMachineOneClock;

class SelfSpawningTest : public SelfSpawningKitchen {};

// The three shakes share one clock, so they must all turn from fresh to cooked together.
TEST_F(SelfSpawningTest, AOneClockStationFillsEveryOpenSlotUnderOneClockAndCooksThemTogether) {
    Open();
    auto* shaker = Station<AutoSpawnMachineOneClock>("Shaker");
    auto foods = FoodsOn("Shaker");
    ASSERT_EQ(foods.size(), 3u);
    for (FoodBase* f : foods) EXPECT_EQ(StateOf(f), GD::EFoodState::Fresh);
    EXPECT_EQ(shaker->countFood.Value(), 3);
    EXPECT_EQ(shaker->Clock().RunCount(), 1u) << "one clock for the whole fill";
    EXPECT_TRUE(ClockShown("Shaker"));
    EXPECT_EQ(Playing(Part<AnimationController>(KitchenLayout::MachinePath("Shaker"))), "shake_lv1");
    Heard();

    // 3.9 s is just short of the shaker's 4 s and 4.1 s just past it. By then the shorter clocks
    // of the other stations are over too, so the level's timer list is empty.
    world.RunFor(3.9f);
    EXPECT_EQ(StateOf(foods[0]), GD::EFoodState::Fresh);
    world.RunFor(0.2f);
    for (FoodBase* f : foods) EXPECT_EQ(StateOf(f), GD::EFoodState::Cooked);
    EXPECT_FALSE(ClockShown("Shaker"));
    EXPECT_EQ(level->ListTimer.Count(), 0u);
    // Called for its side effect: VoiceOrder returns the names that the latest call to Heard
    // stored.
    Heard();
    const auto& order = VoiceOrder();
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(order.end() - 3, order.end()),
              (std::vector<std::string>{"FoodFinish", "ReceiveItem", "SmoothieDone"}));
    EXPECT_EQ(Playing(Part<AnimationController>(KitchenLayout::MachinePath("Shaker"))), "idle_lv1");
}

TEST_F(SelfSpawningTest, ASlotOfZeroLocksEveryTrayPlacesNothingAndStillRunsTheClockOnce) {
    Record("MilkShaker", {0}, 4, 0);
    // With the coca's record gone, its clock cannot add to what this test observes.
    std::erase_if(data->MachineData, [](const GD::MachineData& m) { return m.type == "Coca"; });  // the other clock
    Open();
    auto* shaker = Station<AutoSpawnMachineOneClock>("Shaker");
    EXPECT_TRUE(FoodsOn("Shaker").empty());
    for (auto& t : shaker->listTray) EXPECT_FALSE(t->IsUnlocked);
    EXPECT_EQ(shaker->countFood.Value(), 0);
    EXPECT_EQ(shaker->Clock().RunCount(), 1u);
    world.RunFor(4.1f);
    ASSERT_NE(sound->HandedOut("SmoothieDone"), nullptr);
    EXPECT_EQ(sound->HandedOut("SmoothieDone")->size(), 1u);
    // Longer than another full 4 s run, so a clock that repeated would show up as a second sound.
    world.RunFor(5);
    EXPECT_EQ(sound->HandedOut("SmoothieDone")->size(), 1u) << "it runs once";
}

TEST_F(SelfSpawningTest, AHandOverRefillsTheVacatedTrayAndStartsAClockOnlyWhenNoneRuns) {
    Open();
    auto* shaker = Station<AutoSpawnMachineOneClock>("Shaker");
    world.RunFor(4.1f);
    // Two shakes are ordered so that both hand-overs below have an order to fill.
    AddCustomer("Thirsty", 5, {{"MilkShake"}, {"MilkShake"}});
    auto* first = dynamic_cast<TrayGive*>(Tray("Shaker", 0));
    first->Release();
    world.RunFor(0.1f);
    FoodBase* refill = FoodOn("Shaker", 0);
    ASSERT_NE(refill, nullptr);
    EXPECT_EQ(StateOf(refill), GD::EFoodState::Fresh);
    EXPECT_EQ(shaker->countFood.Value(), 3);
    EXPECT_TRUE(shaker->CurrentTime()->IsPlaying()) << "no clock ran: a new one";
    VeloraModule::Timer::Timer* clock = shaker->CurrentTime();

    world.RunFor(1.0f);
    dynamic_cast<TrayGive*>(Tray("Shaker", 1))->Release();
    world.RunFor(0.1f);
    EXPECT_EQ(StateOf(FoodOn("Shaker", 1)), GD::EFoodState::Fresh);
    EXPECT_EQ(shaker->CurrentTime(), clock) << "the running clock takes the second refill too";
    // The clock started with the first refill and needs 4 s; 1.0 + 0.1 + 3.0 s have now passed
    // since it was seen running. The second shake cooks with it although it has been there only
    // about 3 s.
    world.RunFor(3.0f);
    EXPECT_EQ(StateOf(FoodOn("Shaker", 0)), GD::EFoodState::Cooked);
    EXPECT_EQ(StateOf(FoodOn("Shaker", 1)), GD::EFoodState::Cooked);
}

TEST_F(SelfSpawningTest, InstantCookCompletesAtTheFirstTickAndNeverShowsTheClock) {
    // Switched on before Open so that the first automatic fill already uses it.
    booster->IsUsingInstantCook.Value(true);
    Open();
    EXPECT_FALSE(ClockShown("Shaker"));
    Heard();
    world.Step();
    for (FoodBase* f : FoodsOn("Shaker")) EXPECT_EQ(StateOf(f), GD::EFoodState::Cooked);
    EXPECT_EQ(sound->HandedOut("FoodFinish")->size(), 2u + 2u + 1u) << "the shaker and the coca twice, the mill once";
    EXPECT_EQ(sound->HandedOut("SmoothieDone"), nullptr);

    auto* oven = Station<ClickSpawnMachineOneClock>("Oven");
    oven->SpawnFood();
    EXPECT_FALSE(ClockShown("Oven"));
    world.Step();
    EXPECT_EQ(FoodsOn("Oven").size(), 3u);
    EXPECT_EQ(level->ListTimer.Count(), 0u);
}

TEST_F(SelfSpawningTest, ACookTimeOfZeroLeavesNoClockInTheLevelsList) {
    // With no cook time each of the three spawns starts a run of its own instead of joining a
    // running clock, which also means three finishing sounds.
    Record("MilkShaker", {3}, 0, 0);
    Open();
    auto* shaker = Station<AutoSpawnMachineOneClock>("Shaker");
    EXPECT_EQ(shaker->Clock().RunCount(), 3u) << "every nested spawn found no clock running";
    world.Step();
    world.Step();
    for (FoodBase* f : FoodsOn("Shaker")) EXPECT_EQ(StateOf(f), GD::EFoodState::Cooked);
    // The count falls from 3 to 1, so RunCount is not a running total of all starts.
    EXPECT_EQ(shaker->Clock().RunCount(), 1u);
    EXPECT_FALSE(level->ListTimer.Contains(shaker->CurrentTime()));
    EXPECT_EQ(sound->HandedOut("SmoothieDone")->size(), 3u);
}

TEST_F(SelfSpawningTest, SpeedUpShortensClickClocksOnlyAndAPausedLevelHoldsEveryClock) {
    level->OnSpeedUp();
    Open();
    auto* oven = Station<ClickSpawnMachineOneClock>("Oven");
    oven->SpawnFood();
    // The oven's clock is cut from 2 s to 0.5 s, so 0.2 s remain after 0.3 s. The fill still
    // divides by the full 2 s: 1 - 0.2 / 2 = 0.9.
    world.RunFor(0.3f);
    auto* fill = Part<Engine::Image>(KitchenLayout::MachinePath("Oven") + "/Clock/Fill");
    EXPECT_NEAR(fill->fillAmount, 1 - 0.2f / 2, 0.02f) << "the fill divides by the cook time";
    world.RunFor(0.25f);
    EXPECT_EQ(FoodsOn("Oven").size(), 3u);
    EXPECT_EQ(StateOf(FoodsOn("Shaker")[0]), GD::EFoodState::Fresh) << "the auto clock keeps its 4 s";

    oven->listTray[0]->RemoveFood(oven->listTray[0]->Food());
    oven->SpawnFood();
    // The 5 s of pause would have been enough for the oven and the shaker, so nothing may change
    // here. Afterwards the oven needs its 0.5 s, and the shaker gets 0.55 + 0.6 + 3.5 = 4.65 s of
    // running time, past its 4 s.
    level->DoPause(false);
    world.RunFor(5);
    EXPECT_EQ(oven->listTray[0]->Food(), nullptr);
    EXPECT_EQ(StateOf(FoodsOn("Shaker")[0]), GD::EFoodState::Fresh);
    level->DoContinue();
    world.RunFor(0.6f);
    EXPECT_NE(oven->listTray[0]->Food(), nullptr);
    world.RunFor(3.5f);
    EXPECT_EQ(StateOf(FoodsOn("Shaker")[0]), GD::EFoodState::Cooked);
}

TEST_F(SelfSpawningTest, AClickStationBakesOnItsButtonFillsOnlyEmptyTraysAndShowsItsBakingPicture) {
    Open();
    auto* oven = Station<Machines::MachineChangeSprOnCookSpawnFood>("Oven");
    auto* picture = oven->GetComponent<Engine::Image>();
    EXPECT_EQ(picture->sprite, "oven_1");
    // Occupies the middle tray before baking, so the bake must fill the other two and leave this
    // croissant alone.
    FoodBase* kept = Spawn("Croissant");
    kept->Move(oven->listTray[1].Get(), oven, nullptr);

    oven->GetComponent<Panterra::Utility::BaseButton>()->Release();  // the button the layout put there
    EXPECT_TRUE(oven->IsCanNotSpawn());
    EXPECT_EQ(picture->sprite, "oven_baking_1");
    EXPECT_TRUE(ClockShown("Oven"));
    EXPECT_TRUE(Find(KitchenLayout::MachinePath("Oven") + "/Smoke")->activeSelf());
    world.RunFor(1.0f);
    VeloraModule::Timer::Timer* clock = oven->CurrentTime();
    oven->SpawnFood();
    EXPECT_EQ(oven->CurrentTime(), clock) << "a tap while it bakes is ignored";
    // 2.1 s after the button the bake is done. Had the second call restarted the 2 s clock, it
    // would end only at 3 s and the trays would still lack their croissants.
    world.RunFor(1.1f);
    EXPECT_FALSE(oven->IsCanNotSpawn());
    EXPECT_EQ(FoodsOn("Oven").size(), 3u);
    EXPECT_EQ(oven->listTray[1]->Food(), kept);
    EXPECT_EQ(picture->sprite, "oven_1");
    EXPECT_FALSE(ClockShown("Oven"));
    EXPECT_FLOAT_EQ(Part<Engine::Image>(KitchenLayout::MachinePath("Oven") + "/Clock/Fill")->fillAmount, 0);
}

TEST_F(SelfSpawningTest, TheRavioliMillRefillsOnEveryRemovalAndItsTraysHandTheirDoughOn) {
    // The dough is raised to level 2 while the mill stays at level 1, so the rack picture and the
    // skeleton's animation name show different levels.
    OwnFood("RavioliDough", 2);
    Open();
    auto* mill = Station<Machines::AutoRefillMachine>("Mill");
    auto* skeleton = Part(KitchenLayout::MachinePath("Mill") + "/Skeleton");
    EXPECT_EQ(mill->listTray[0]->GetComponent<Engine::Image>()->sprite, "rack_dough_2") << "by the food's level";
    EXPECT_EQ(Playing(skeleton), "flourmill_lv1");
    world.RunFor(1.1f);
    ASSERT_EQ(FoodsOn("Mill").size(), 2u);
    EXPECT_EQ(Playing(skeleton), "flourmill_lv1_idle");

    auto* rack = dynamic_cast<TrayRavioli*>(mill->listTray[0].Get());
    // Kept for comparison: the pan must receive another object, and this one must be destroyed.
    FoodBase* dough = rack->Food();
    rack->Release();
    EXPECT_NE(FoodOn("Pan", 0), nullptr);
    EXPECT_NE(FoodOn("Pan", 0), dough) << "a copy went";
    EXPECT_TRUE(dough->gameObject().IsDestroyed());
    EXPECT_EQ(rack->Food(), nullptr);
    EXPECT_EQ(Playing(skeleton), "flourmill_lv1");
    VeloraModule::Timer::Timer* clock = mill->CurrentTime();
    EXPECT_TRUE(clock->IsPlaying());

    world.RunFor(0.5f);
    auto* second = dynamic_cast<TrayRavioli*>(mill->listTray[1].Get());
    second->Release();
    EXPECT_EQ(Playing(skeleton), "flourmill_lv1") << "the run plays again";
    EXPECT_EQ(mill->CurrentTime(), clock) << "but the clock is not restarted";
    // 1.1 s after the first removal the mill's 1 s clock is over. It fills both trays, even though
    // the second was emptied only 0.6 s ago.
    world.RunFor(0.6f);
    EXPECT_EQ(FoodsOn("Mill").size(), 2u);
    // The pan has 2 slots and the two earlier releases filled them, so the dough has nowhere to go
    // and stays on its tray.
    second->Release();  // the pan is full now
    EXPECT_NE(second->Food(), nullptr);
}

}  // namespace
}  // namespace KitchenTesting
