/*
 * Follows food on the cooking trays: one timer turns it from fresh to cooked, a second burns it,
 * and the clocks, messages, boosters, tutorial prompts and taps depend on those states. The tests
 * move a simulated world on by frames or seconds, with the grill cooking in 3 s and burning 5 s
 * later unless a case changes its record. Machine records are therefore changed before Open, while
 * boosters, missions and the game state may also change in a running kitchen. Waits just over a
 * limit, such as 3.1 s, leave the food freshly in its next state.
 */
#include "engine/core/Time.h"
#include "foundation/utility/TraverseExtension.h"
#include "tests/kitchen/tray/TraysKitchen.h"

namespace TrayTesting {
namespace {

class CookTrayTest : public TraysKitchen {};

TEST_F(CookTrayTest, APattyCooksThenBurnsWithItsClocksAndMessages) {
    Open();
    // The machine is listened to before the tap because placing the patty already sends it
    // "Fresh". The patty can be listened to only once it exists, so its own list begins with
    // "Cooked".
    auto& toMachine = Listen(&MachineNamed("Grill")->gameObject());
    Tap("Patties");
    auto* patty = FoodOn("Grill", 0);
    ASSERT_NE(patty, nullptr);
    auto& toFood = Listen(&patty->gameObject());
    EXPECT_EQ(toMachine, std::vector<std::string>{"Fresh"});
    auto* green = Find("Clocks/Green/Fill")->GetComponent<Engine::Image>();
    auto* red = Find("Clocks/Red/Fill")->GetComponent<Engine::Image>();

    world.RunFor(1.5f);
    EXPECT_EQ(StateOf(patty), EFoodState::Fresh);
    EXPECT_TRUE(Find("Clocks/Green")->activeSelf());
    // 1.5 s of the 3 s cook time gives 0.5. The tolerance of 0.02 stands for 0.06 s, which absorbs
    // a few frames of rounding.
    EXPECT_NEAR(green->fillAmount, 0.5f, 0.02f);
    EXPECT_EQ(level->ListTimer.Count(), 1u);

    world.RunFor(1.6f);  // past 3 s
    EXPECT_EQ(StateOf(patty), EFoodState::Cooked);
    EXPECT_FALSE(Find("Clocks/Green")->activeSelf());
    // "Burning" marks the start of the burn timer, not burned food, which is why it arrives
    // together with "Cooked".
    EXPECT_EQ(toFood, (std::vector<std::string>{"Cooked", "Burning"}));
    EXPECT_EQ(toMachine, (std::vector<std::string>{"Fresh", "Cooked"}));
    EXPECT_EQ(level->ListTimer.Count(), 1u) << "the cook timer leaves, the burn timer joins";

    world.RunFor(2.5f);
    EXPECT_TRUE(Find("Clocks/Red")->activeSelf());
    // 5.6 s have passed since the tap, so about 2.6 s of the 5 s burn are gone: 0.52, inside the
    // tolerance.
    EXPECT_NEAR(red->fillAmount, 0.5f, 0.03f);
    world.RunFor(2.6f);
    EXPECT_EQ(StateOf(patty), EFoodState::Burned);
    EXPECT_EQ(toFood, (std::vector<std::string>{"Cooked", "Burning", "Burned"}));
    EXPECT_FALSE(Find("Clocks/Red")->activeSelf());
    EXPECT_EQ(level->ListTimer.Count(), 0u);
    // Outside a forbidden-burn level a burn only offers the throw-away tutorial, whose action throws it away.
    ASSERT_EQ(tutor->asked, std::vector<std::string>{"Burn"});
    tutor->burnAction();
    EXPECT_EQ(Grill(0)->Food(), nullptr);
    EXPECT_TRUE(patty->gameObject().IsDestroyed());
}

// One row of the timing table. Both frame counts start at the placing, and the small gap between
// them brackets the exact finish, so the test does not depend on which frame crosses it.
struct TimingCase {
    const char* name;
    bool speedUp;
    bool instant;
    float burn;       // the grill's burn time
    int freshAfter;   // frames after placing it is still fresh
    int cookedAfter;  // frames after placing it is cooked
};

class CookTimingTest : public TraysKitchen, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(CookTimingTest, CooksOnTimeAndBurnsOnlyWithABurnTime) {
    const TimingCase& c = GetParam();
    // The grill's record is replaced before Open so that the machine is set up with this case's
    // burn time; the cook time stays 3 s.
    data->MachineData[1] = MachineRecord("BurgerFryer", {2}, 3, c.burn);
    Open();
    if (c.speedUp) level->OnSpeedUp();
    if (c.instant) booster->IsUsingInstantCook.Value(true);
    auto& toMachine = Listen(&MachineNamed("Grill")->gameObject());
    Tap("Patties");
    auto* patty = FoodOn("Grill", 0);
    ASSERT_NE(patty, nullptr);
    auto& toFood = Listen(&patty->gameObject());
    EXPECT_EQ(StateOf(patty), EFoodState::Fresh) << "never cooked inside the placing";
    for (int i = 0; i < c.freshAfter; ++i) world.Step();
    EXPECT_EQ(StateOf(patty), EFoodState::Fresh);
    // Carries on from the first loop instead of starting again, so "plain" steps 178 frames and
    // then 3 more, 181 in total.
    for (int i = c.freshAfter; i < c.cookedAfter; ++i) world.Step();
    EXPECT_EQ(StateOf(patty), EFoodState::Cooked);
    EXPECT_EQ(CountOf(toFood, "Cooked"), 1);
    EXPECT_EQ(CountOf(toMachine, "Cooked"), 1);
    EXPECT_FALSE(Grill(0)->isPlaySoundCook) << "the cooking sound's stop condition holds";
    auto* hats = Find("UI/Hats");
    EXPECT_EQ(hats->transform().childCount(), c.instant ? 1u : 0u);
    if (c.instant) {
        EXPECT_FLOAT_EQ(
            hats->transform().GetChild(0)->localPosition.y,
            VeloraModule::Utility::TraverseExtension::TotalPositioEndNoChangeSelf(&Grill(0)->transform()).y + 100);
        world.RunFor(1.2f);
        EXPECT_EQ(hats->transform().childCount(), 0u) << "the hat punches, shrinks and goes";
    }
    // With a burn time of 5 this waits 5.2 s. In "noBurn" it waits only 0.2 s, and the telling
    // check there is that "Burning" was never sent, so no burn began.
    world.RunFor(c.burn + 0.2f);
    EXPECT_EQ(StateOf(patty), c.burn > 0 ? EFoodState::Burned : EFoodState::Cooked);
    EXPECT_EQ(CountOf(toFood, "Burning"), c.burn > 0 ? 1 : 0);
}

// At 60 frames a second the 3 s cook ends near frame 180, between 178 and 181. Speed-up brings
// that down to about frame 30, a sixth of the time, and instant cook needs just the first frame
// after the placing.
INSTANTIATE_TEST_SUITE_P(Trays, CookTimingTest,
                         ::testing::Values(TimingCase{"plain", false, false, 5, 178, 181},
                                           TimingCase{"speedUp", true, false, 5, 28, 31},
                                           TimingCase{"instant", false, true, 5, 0, 1},
                                           TimingCase{"noBurn", false, false, 0, 178, 181}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CookTrayTest, BoostersHoldTheBurnAndAPausedLevelFreezesTheClocks) {
    Open();
    Tap("Patties");
    auto* held = FoodOn("Grill", 0);
    auto* red = Find("Clocks/Red/Fill")->GetComponent<Engine::Image>();
    world.RunFor(3.1f);
    ASSERT_EQ(StateOf(held), EFoodState::Cooked);

    // The lollipop stands the burn clock still, then it goes on from where it stood.
    world.RunFor(1.0f);
    // About 1.1 s of the burn are gone, a fill near 0.22. The hold that follows lasts 10 s, twice
    // the whole burn time, so a timer that kept running would certainly burn the patty.
    const float before = red->fillAmount;
    booster->_isUsingLollipop = true;
    world.RunFor(10.0f);
    EXPECT_NEAR(red->fillAmount, before, 0.01f);
    EXPECT_EQ(StateOf(held), EFoodState::Cooked);
    booster->_isUsingLollipop = false;
    world.RunFor(1.0f);
    // One second out of five adds 0.2 to the fill, which shows that the clock resumed without
    // jumping over the held time.
    EXPECT_NEAR(red->fillAmount, before + 0.2f, 0.02f);

    // Not playing: the clock does not move, but a timer that finishes still burns its food.
    level->GameState = Panterra::Controller::EGameplayState::NotPlaying;
    const float frozen = red->fillAmount;
    // Some 2.1 s of the burn were used before the state changed, so 4 s more carry the timer past
    // 5 s. The timer runs on outside play; only the drawing of its clock stops.
    world.RunFor(4.0f);
    EXPECT_FLOAT_EQ(red->fillAmount, frozen);
    EXPECT_EQ(StateOf(held), EFoodState::Burned);
    level->GameState = Panterra::Controller::EGameplayState::Playing;

    // Avoid-burn: "Done" at the first burn tick, and the food stays cooked and can still be moved on.
    Tap("Buns");
    // Throws the burned patty away so that the next one lands in slot 0 again. The bun tapped just
    // before waits on the plate for the release at the end.
    Grill(0)->DoubleClick();
    Tap("Patties");
    auto* saved = FoodOn("Grill", 0);
    auto& toSaved = Listen(&saved->gameObject());
    world.RunFor(3.05f);
    ASSERT_EQ(StateOf(saved), EFoodState::Cooked);
    // Switched on after cooking has finished, so the booster has to catch a burn timer that is
    // already running. The 10 s wait then shows that "Done" is not repeated.
    booster->IsUsingAvoidBurn.Value(true);
    world.Step();
    EXPECT_EQ(CountOf(toSaved, "Done"), 1);
    world.RunFor(10.0f);
    EXPECT_EQ(StateOf(saved), EFoodState::Cooked);
    EXPECT_EQ(CountOf(toSaved, "Done"), 1);
    Grill(0)->Release();
    EXPECT_EQ(Grill(0)->Food(), nullptr);
    EXPECT_EQ(FoodOn<FoodProduct>("Plate", 0)->ListFoodAdded, (std::vector<std::string>{"BurgerBuns", "Burgers"}));
}

TEST_F(CookTrayTest, ABurnEndsTheLevelOnlyWhenTheThirdMissionForbidsIt) {
    struct Case {
        const char* tier3;
        std::vector<std::string> asked;
        bool ends;
    };
    // "Burn" and "Bonus" both make a burn lose the level, while "Trash" or no third mission leads
    // to the ordinary burn tutorial.
    for (const Case& c : {Case{"Burn", {"LoseBurn"}, true}, Case{"Bonus", {"LoseBurn"}, true},
                          Case{"Trash", {"Burn"}, false}, Case{"", {"Burn"}, false}}) {
        SCOPED_TRACE(c.tier3);
        if (*c.tier3) SetTier3(c.tier3);
        else data->MissionTier3.reset();
        tutor->asked.clear();
        level->GameState = Panterra::Controller::EGameplayState::Playing;
        // The kitchen is opened for the first case only. Later cases change the mission under a
        // running kitchen, so the tray has to look at it when the food burns rather than keep what
        // it saw at the start.
        if (!Find("Kitchen")) Open();
        Tap("Patties");
        TrayCookFood* tray = Grill(0);
        ASSERT_NE(tray->Food(), nullptr);
        // Burns the fresh patty on the spot, which saves waiting out the 8 s of cooking and
        // burning in each case.
        tray->QuickBurn();
        EXPECT_EQ(StateOf(tray->Food()), EFoodState::Burned);
        EXPECT_EQ(tutor->asked, c.asked);
        EXPECT_EQ(level->GameState == Panterra::Controller::EGameplayState::NotPlaying, c.ends);
        level->GameState = Panterra::Controller::EGameplayState::Playing;
        data->MissionTier3.reset();
        tray->DoubleClick();  // clears the grill for the next case
        ASSERT_EQ(tray->Food(), nullptr);
        world.Step();
    }
}

TEST_F(CookTrayTest, OnlyBurnedFoodIsThrownAwayByADoubleTap) {
    Open();
    Tap("Patties");
    TrayCookFood* tray = Grill(0);
    auto* patty = tray->Food();
    tray->DoubleClick();
    EXPECT_EQ(tray->Food(), patty) << "fresh";
    world.RunFor(3.1f);
    tray->DoubleClick();
    EXPECT_EQ(tray->Food(), patty) << "cooked";
    // A non-cookable food is never thrown away by the cooking tray.
    auto* tomato = Spawn("Tomato");
    // The tomato gets the grill's usual times of 3 and 5, so it stays because of what it is, not
    // because it lacks times.
    Grill(1)->SetFood(tomato, 3, 5);
    Grill(1)->DoubleClick();
    EXPECT_EQ(Grill(1)->Food(), tomato);

    // 3.1 s and 5.1 s make 8.2 s since the tap, just past the 8 s needed to cook and burn.
    world.RunFor(5.1f);
    ASSERT_EQ(StateOf(patty), EFoodState::Burned);
    // The bin's single slot takes any number of throws: it is empty again within each.
    auto* bin = Tray("Bin", 0);
    for (int i = 0; i < 2; ++i) {
        tray->DoubleClick();
        EXPECT_EQ(tray->Food(), nullptr);
        EXPECT_EQ(bin->Food(), nullptr);
        EXPECT_TRUE(patty->gameObject().IsDestroyed());
        // Each pass leaves a newly burned patty on the tray, so the second pass and the locked-bin
        // check after the loop both have something to throw.
        Tap("Patties");
        patty = tray->Food();
        tray->QuickBurn();
    }
    // A locked bin slot leaves the burned food where it is.
    bin->IsUnlocked = false;
    tray->DoubleClick();
    EXPECT_EQ(tray->Food(), patty);
}

TEST_F(CookTrayTest, FoodThatLeavesATrayEndsItsTimersAndOnlyCookableFoodGetsThem) {
    Open();
    // Under this mission a wrongly timed burn would stop the game and ask for a tutorial, so the
    // checks at the end of the test would notice it.
    SetTier3("Burn");
    // A non-cookable food: placed, but no timer, nothing ever burns.
    auto* tomato = Spawn("Tomato");
    Grill(1)->SetFood(tomato, 3, 5);
    EXPECT_EQ(Grill(1)->CurrentTime(), nullptr);
    EXPECT_EQ(Grill(1)->Food(), tomato);
    EXPECT_EQ(level->ListTimer.Count(), 0u);

    // A cooked patty taken off its tray does not burn the empty tray.
    Tap("Patties");
    auto* patty = FoodOn("Grill", 0);
    world.RunFor(3.1f);
    ASSERT_EQ(StateOf(patty), EFoodState::Cooked);
    // Taking the food off has to end the burn timer and hide its clock as well. The 10 s wait that
    // follows is twice the burn time.
    Grill(0)->RemoveFood(patty);
    EXPECT_EQ(level->ListTimer.Count(), 0u);
    EXPECT_FALSE(Find("Clocks/Red")->activeSelf());
    world.RunFor(10.0f);
    EXPECT_EQ(StateOf(patty), EFoodState::Cooked);
    EXPECT_EQ(level->GameState, Panterra::Controller::EGameplayState::Playing);
    EXPECT_TRUE(tutor->asked.empty());
}

TEST_F(CookTrayTest, ATapMovesACookedPattyOntoTheWaitingBunOnly) {
    Open();
    Tap("Patties");
    TrayCookFood* tray = Grill(0);
    auto* patty = tray->Food();
    // Three releases meet the conditions one at a time: a fresh patty stays, a cooked one without
    // a bun stays, and a cooked one with a bun moves.
    tray->Release();
    EXPECT_EQ(tray->Food(), patty) << "not cooked yet";
    world.RunFor(3.1f);
    tray->Release();
    EXPECT_EQ(tray->Food(), patty) << "no bun waits for it";
    Tap("Buns");
    tray->Release();
    EXPECT_EQ(tray->Food(), nullptr);
    auto* burger = FoodOn<FoodProduct>("Plate", 0);
    EXPECT_EQ(burger->ListFoodAdded, (std::vector<std::string>{"BurgerBuns", "Burgers"}));
    EXPECT_EQ(level->ListTimer.Count(), 0u);
    world.RunFor(6.0f);
    EXPECT_EQ(StateOf(patty), EFoodState::Cooked) << "a patty on a dish never burns";
}

TEST_F(CookTrayTest, ACookedProductMovesToAnEmptyTrayThatStartsItsOwnTimers) {
    Open();
    TrayCookGive* from = JuiceTray(0);
    // Points the juicer's tray at the grill, so a cooked drink can be moved to another cooking
    // machine.
    from->machineMoveTo = GD::EMachine::BurgerFryer;
    int burning = 0;
    from->onStartBurning.Subscribe([&burning] { ++burning; });
    Tap("Juice");
    auto* juice = from->Food();
    world.RunFor(2.1f);
    ASSERT_EQ(StateOf(juice), EFoodState::Cooked);
    EXPECT_EQ(burning, 1);
    // Two patties fill both grill slots, so the first attempt to move the drink finds no empty
    // tray.
    Tap("Patties");
    Tap("Patties");
    // The qualified name calls TrayCookProduct's own version without virtual dispatch, so the move
    // is tested even if the tray's actual type handles a release differently.
    from->TrayCookProduct::TaskOnRelease();
    EXPECT_EQ(from->Food(), juice) << "no empty tray on the grill";
    Grill(1)->DoubleClick();  // not burned: stays
    Grill(1)->QuickBurn();
    Grill(1)->DoubleClick();
    ASSERT_EQ(Grill(1)->Food(), nullptr);
    from->TrayCookProduct::TaskOnRelease();
    EXPECT_EQ(from->Food(), nullptr);
    EXPECT_EQ(Grill(1)->Food(), juice);
    ASSERT_NE(Grill(1)->CurrentTime(), nullptr);
    // The drink was cooked within 2.1 s on the juicer, so a finish time of 3 shows that the grill
    // began a timer of its own and did not take over the old one.
    EXPECT_FLOAT_EQ(Grill(1)->CurrentTime()->CurrentFinishTime(), 3) << "the grill's cook time";
    world.RunFor(10.0f);
    EXPECT_EQ(from->CurrentTime()->IsPlaying(), false) << "the juicer tray let its timer go";
}

TEST_F(CookTrayTest, TheAvoidBurnMarkShowsOnceArmedASecondAfterTheFirstFrame) {
    auto* mark = Engine::GameObject::Create("Mark");
    mark->SetActive(false);
    // A starting place away from avoidPosition makes the later move to x = 5 visible.
    mark->transform().localPosition = {30, 40, 0};
    Open();
    Grill(0)->avoidBurningEffect = mark;
    Grill(0)->avoidPosition = {5, 6, 0};
    Grill(0)->isCustomerAvoidPositon = true;
    booster->IsUsingAvoidBurn.Value(true);
    // 0.9 s falls short of the one-second delay and the next 0.2 s passes it. Two more seconds
    // then let the animation end, so the mark rests at its target at full scale and its sequence
    // has left the level's list.
    world.RunFor(0.9f);
    EXPECT_FALSE(mark->activeSelf());
    world.RunFor(0.2f);
    EXPECT_TRUE(mark->activeSelf());
    world.RunFor(2.0f);
    EXPECT_NEAR(mark->transform().localPosition.x, 5, 0.01f);
    EXPECT_NEAR(mark->transform().localScale.x, 1, 0.01f);
    EXPECT_EQ(level->ListSequence.Count(), 0u);
    Grill(0)->ActiveBoosterAvoidBurnEffect(false);
    EXPECT_FALSE(mark->activeSelf());
}

TEST_F(CookTrayTest, TutorialAndLevelControlsActOnTheCurrentTimer) {
    Open();
    Tap("Patties");
    TrayCookFood* tray = Grill(0);
    auto* patty = tray->Food();
    auto* green = Find("Clocks/Green/Fill")->GetComponent<Engine::Image>();
    auto* red = Find("Clocks/Red/Fill")->GetComponent<Engine::Image>();
    // The level's end stops the sound and holds the timer where it is.
    world.RunFor(1.0f);
    EXPECT_TRUE(tray->isPlaySoundCook);
    tray->StopSoundCook();
    EXPECT_FALSE(tray->isPlaySoundCook);
    // The timer was held at 1 s, so 5 s more do not cook the patty, though running on would have
    // taken it to 6 s. Resume is needed before the timer can go on.
    world.RunFor(5.0f);
    EXPECT_EQ(StateOf(patty), EFoodState::Fresh);
    tray->CurrentTime()->Resume();

    // A tutorial pre-cooks: cooked at once, the green image itself hidden, the burn clock running.
    tray->SetCooked();
    EXPECT_EQ(StateOf(patty), EFoodState::Cooked);
    EXPECT_FALSE(green->gameObject().activeSelf());
    world.RunFor(1.0f);
    // One second of the 5 s burn should fill 0.2; the lower bound leaves room for the frames
    // around the start.
    EXPECT_GT(red->fillAmount, 0.15f);
    tray->ResetClock();
    EXPECT_FLOAT_EQ(red->fillAmount, 0);
    EXPECT_FLOAT_EQ(green->fillAmount, 0);
    EXPECT_FALSE(tray->CurrentTime()->IsPlaying());
    // ResetClock stops the burn as well as clearing the pictures: with the second already spent, 6
    // s more would otherwise have passed the 5 s limit.
    world.RunFor(6.0f);
    EXPECT_EQ(StateOf(patty), EFoodState::Cooked);
    EXPECT_EQ(level->ListTimer.Count(), 0u);
}

}  // namespace
}  // namespace TrayTesting
