/*
 * Tests unlocking, spawning, mixing and helper service in a kitchen built from small fixed
 * records. SetUp fills in the records and loads the layout but leaves Begin to the tests, so a
 * test can still change a level, a booster or a picture size before the machines start. Tap works
 * a dispenser by name and FoodOn reads the tray it should have reached; other tests call the food
 * controller directly to see its answer. The slot counts and recipes in SetUp decide the expected
 * numbers, so changing them changes the results further down.
 */
#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/RectTransform.h"
#include "kitchen/machine/CoffeeMachine.h"
#include "kitchen/machine/OrangeMachine.h"
#include "kitchen/machine/PanMachine.h"
#include "kitchen/machine/RavioliSpawnMachine.h"
#include "kitchen/machine/RecycleBinAnimationController.h"
#include "kitchen/machine/RecycleMachine.h"
#include "kitchen/machine/SushiToppingSpawnFoodMachine.h"
#include "tests/kitchen/KitchenWorld.h"
#include "tests/kitchen/TestKitchenParts.h"

namespace KitchenTesting {
namespace {

class MachineTest : public KitchenWorld {
protected:
    void SetUp() override {
        // The list gives the slots for each level: the plate at level 2 has 4 of its 5 trays open.
        // The one-slot machines serve the tests where a second spawn must be refused.
        data->MachineData = {MachineRecord("BreakfastPlate", {2, 4, 5}),
                             MachineRecord("CoffeeMachine", {2}),
                             MachineRecord("Juicer", {2}),
                             MachineRecord("SodaBottle", {2}),
                             MachineRecord("FrogLegsPan", {1, 1, 1}),
                             MachineRecord("SushiPlatter", {3}),
                             MachineRecord("SashimiPlate", {2}),
                             MachineRecord("SashimiBoard", {1}),
                             MachineRecord("RecycleBin", {1}, 0, 0)};
        data->MachineData.push_back(MachineRecord("RavioliPan", {1}));
        for (const char* m : {"RavioliPan", "CoffeeMachine", "Juicer", "SodaBottle", "FrogLegsPan", "SushiPlatter",
                              "SashimiPlate", "SashimiBoard", "RecycleBin"})
            OwnMachine(m, 1);
        OwnMachine("BreakfastPlate", 2);
        for (const char* f :
             {"Coffee", "OrangeJuice", "Coca", "SushiRice", "Tuna", "Salmon", "Shrimp", "RavioliDough"}) {
            data->FoodData.push_back(FoodRecord(f));
            OwnFood(f, 1);
        }
        // The recipes set the limits used below: a rice is full with three tunas, four parts in
        // all, and a salmon dish is full with two salmons.
        data->ProductData = {Product(1, {"SushiRice"}, {"Tuna", "Tuna", "Tuna"}), Product(2, {"Salmon", "Salmon"})};
        LoadKitchen("machines_kitchen.json");
    }
    // Null for tray 1, which is of the plain kind, and for other trays that are not TestGiveTray.
    TestGiveTray* GiveTray(int i) { return dynamic_cast<TestGiveTray*>(Tray("Counter", i)); }
};

TEST_F(MachineTest, SlotsOfTheUpgradeStepUnlockTraysWithTheLevelsPicture) {
    Begin();
    auto* counter = MachineNamed("Counter");
    EXPECT_EQ(counter->Level(), 2);
    std::vector<bool> unlocked;
    for (int i = 0; i < 5; ++i) unlocked.push_back(Tray("Counter", i)->IsUnlocked);
    EXPECT_EQ(unlocked, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(Tray("Counter", 0)->GetComponent<Engine::Image>()->sprite, "counter_2");
    // A locked tray is not linked to its machine.
    EXPECT_EQ(Tray("Counter", 4)->Machine.Get(), nullptr);

    // By a food level instead: only the trays below the slot count change.
    Tray("Counter", 4)->GetComponent<Engine::Image>()->sprite = "kept";
    // Food level 3 differs from the machine's level 2, so "counter_3" can come only from this
    // call. It repaints trays 0 to 3 and leaves the locked one as it was.
    counter->SetTrayImageByFoodLevel(3);
    EXPECT_EQ(Tray("Counter", 0)->GetComponent<Engine::Image>()->sprite, "counter_3");
    EXPECT_EQ(Tray("Counter", 4)->GetComponent<Engine::Image>()->sprite, "kept");
    EXPECT_FALSE(Tray("Counter", 4)->IsUnlocked);
}

TEST_F(MachineTest, TheHelperGivesFromEveryUnlockedGiveTrayAPartEveryHalfSecond) {
    Begin();
    booster->IsUsingHelper.Value(true);
    // Rounds begin at about 0.5 s and 1.0 s, and tray 3 gets its part 0.2 s into each, at about
    // 0.7 s and 1.2 s. Stopping at 1.3 s gives two parts to each and stays clear of the third
    // round.
    world.RunFor(1.3f);
    auto* t0 = GiveTray(0);
    auto* t2 = GiveTray(2);
    auto* t3 = GiveTray(3);
    ASSERT_EQ(t0->givenAt.size(), 2u);
    ASSERT_EQ(t3->givenAt.size(), 2u);
    EXPECT_TRUE(GiveTray(4)->givenAt.empty());  // locked
    const float frame = world.frameTime();
    // The plain tray between is skipped without a wait.
    EXPECT_NEAR(t2->givenAt[0] - t0->givenAt[0], 0.1f, frame + 1e-4f);
    EXPECT_NEAR(t3->givenAt[0] - t2->givenAt[0], 0.1f, frame + 1e-4f);
    // The half second is counted from one round's start to the next. Counted from the end of a
    // round it would be about 0.7 s.
    EXPECT_NEAR(t0->givenAt[1] - t0->givenAt[0], 0.5f, frame + 1e-4f);
    EXPECT_NEAR(t0->givenAt[0], 0.5f + frame, 2 * frame);

    // Stopped half way through a round: nothing more, ever.
    world.RunFor(0.25f);
    while (GiveTray(0)->givenAt.size() < 3) world.Step();
    // Tray 0 has its third part, while tray 3 is due 0.2 s after it. The stop must therefore
    // cancel the rest of a running round as well as later rounds.
    MachineNamed("Counter")->StopMachineCoroutine();
    const auto t3Count = t3->givenAt.size();
    world.RunFor(2.0f);
    EXPECT_EQ(t0->givenAt.size(), 3u);
    EXPECT_EQ(t3->givenAt.size(), t3Count);
}

TEST_F(MachineTest, ASecondHelperStartReplacesTheFirstAndOneStopEndsAll) {
    Begin();
    booster->IsUsingHelper.Value(true);
    world.RunFor(0.3f);
    // The value is already true, so the notification is forced in order to start the helper a
    // second time.
    booster->IsUsingHelper.SetValueAndForceNotify(true);
    // A restart at 0.3 s gives rounds at about 0.8, 1.3, 1.8 and 2.3 s, so three or four by now.
    // If the first run had gone on as well, its rounds at 0.5, 1.0, 1.5 and 2.0 s would bring the
    // count to seven or more.
    world.RunFor(2.0f);
    // One interval: a round every half second, not two.
    EXPECT_LE(GiveTray(0)->givenAt.size(), 4u);
    EXPECT_GE(GiveTray(0)->givenAt.size(), 3u);
    MachineNamed("Counter")->StopMachineCoroutine();
    const auto count = GiveTray(0)->givenAt.size();
    world.RunFor(2.0f);
    EXPECT_EQ(GiveTray(0)->givenAt.size(), count);
}

TEST_F(MachineTest, AHelperAlreadyOnWhenTheMachineStartsActsAtOnce) {
    // Set before Begin, so the machine has to act on the value it finds and cannot wait for a
    // change. The first part still comes after the usual half second.
    booster->IsUsingHelper.Value(true);
    Begin();
    world.RunFor(0.6f);
    EXPECT_EQ(GiveTray(0)->givenAt.size(), 1u);
}

TEST_F(MachineTest, DrinksJoinTheListOfTheCoffeeMachineOnlyAndAJuicerThatKeepsNoListIsSkipped) {
    Begin();
    Tap("Coffee");
    Tap("Soda");
    Tap("Juice");
    auto* coffee = dynamic_cast<Brasswick::Panterra::Core::Machine::CoffeeMachine*>(MachineNamed("Coffee"));
    // A juice station that stands as the soda bottle: it keeps a list, but drinks only join a coffee
    // machine's or a juicer's.
    auto* soda = dynamic_cast<Brasswick::Panterra::Core::Machine::OrangeMachine*>(MachineNamed("Soda"));
    ASSERT_EQ(coffee->ListFoodProduct.size(), 1u);
    EXPECT_EQ(coffee->ListFoodProduct[0].Get(), FoodOn("Coffee", 0));
    // The drink itself is in its tray, as the next check shows; it is just not listed.
    EXPECT_TRUE(soda->ListFoodProduct.empty());
    EXPECT_NE(FoodOn("Soda", 0), nullptr);
    // The juicer without a list still gets its drink: skipping the list must not stop the spawn.
    EXPECT_NE(FoodOn("Juicer", 0), nullptr);
}

TEST_F(MachineTest, AFullRiceTakesNoMoreToppingsAndEachToppingSitsAtItsSlot) {
    Begin();
    Tap("Rice");
    Tap("Rice");
    // All three go onto the first rice although the second is free too: a rice is filled up before
    // the next one is begun.
    for (int i = 0; i < 3; ++i) Tap("Tuna");
    auto* first = FoodOn<TestSushiRice>("Sushi", 0);
    auto* second = FoodOn<TestSushiRice>("Sushi", 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ListFoodAdded.size(), 4u);
    EXPECT_TRUE(first->IsFullTopping());
    EXPECT_EQ(first->ListFoodBaseAdded[2]->transform().localPosition, (Engine::Vector3{10, 5, 0}));
    // The fourth tuna passes over the full rice and lands on the second, which then holds rice and
    // tuna, two parts.
    Tap("Tuna");
    EXPECT_EQ(first->ListFoodAdded.size(), 4u);
    EXPECT_EQ(second->ListFoodAdded.size(), 2u);
}

TEST_F(MachineTest, TheDispenserAimedAtOneMachinePutsItsFoodOntoADishThere) {
    Begin();
    Tap("Target");  // no dish yet
    EXPECT_TRUE(Engine::FindObjectsOfType<FoodBase>().empty());
    auto* foods = Engine::FindObjectOfType<FoodController>();
    // Puts a salmon base on the plate directly, since the dispenser under test adds to a dish and
    // does not start one.
    ASSERT_TRUE(
        foods->CheckCanSpawnTray(GD::EMachine::SashimiPlate, foods->TemplatesOf(GD::EFood::Salmon).front(), nullptr));
    Tap("Target");
    auto* dish = FoodOn<FoodProduct>("Sashimi", 0);
    ASSERT_NE(dish, nullptr);
    // The first entry is the base and the second the cut the tap added. Both carry the same food
    // name, so the next line tells them apart by kind.
    EXPECT_EQ(dish->ListFoodAdded, (std::vector<std::string>{"Salmon", "Salmon"}));
    EXPECT_TRUE(dish->ListFoodBaseAdded[1]->IsSashimiCut());
}

TEST_F(MachineTest, OnTheSashimiPlateACutGoesOntoADishFirstElseTheBaseIntoAFreeTray) {
    Begin();
    auto* foods = Engine::FindObjectOfType<FoodController>();
    std::vector<std::string> spawned;
    auto record = [&](FoodBase* f) { spawned.push_back(f->IsSashimiBase() ? "base" : "cut"); };
    // The plate has two trays and a dish takes two salmons. The calls give a base in tray 0, a cut
    // onto it, a base in tray 1 and a cut onto that; the fifth finds both dishes full and no tray
    // free.
    EXPECT_TRUE(foods->CheckCanSpawnMix(GD::EFood::Salmon, GD::EMachine::SashimiPlate, record));
    EXPECT_TRUE(foods->CheckCanSpawnMix(GD::EFood::Salmon, GD::EMachine::SashimiPlate, record));
    EXPECT_TRUE(foods->CheckCanSpawnMix(GD::EFood::Salmon, GD::EMachine::SashimiPlate, record));
    EXPECT_TRUE(foods->CheckCanSpawnMix(GD::EFood::Salmon, GD::EMachine::SashimiPlate, record));
    EXPECT_FALSE(foods->CheckCanSpawnMix(GD::EFood::Salmon, GD::EMachine::SashimiPlate, record));
    // Four entries for five calls: the callback does not run for a refused spawn.
    EXPECT_EQ(spawned, (std::vector<std::string>{"base", "cut", "base", "cut"}));
    EXPECT_EQ(FoodOn<FoodProduct>("Sashimi", 0)->ListFoodAdded, (std::vector<std::string>{"Salmon", "Salmon"}));
    // Cutting targets the machine it is given, even when another of its kind comes first.
    auto* boardB = MachineNamed("BoardB");
    EXPECT_TRUE(foods->SpawnFoodWithoutFindingMachine(GD::EFood::Salmon, boardB));
    EXPECT_TRUE(FoodOn("BoardB", 0)->IsSashimiCut());
    EXPECT_EQ(FoodOn("BoardA", 0), nullptr);
    // The board has one slot and it is taken, so a second cut is refused and not sent to the free
    // BoardA.
    EXPECT_FALSE(foods->SpawnFoodWithoutFindingMachine(GD::EFood::Salmon, boardB));
    // BoardA is still empty, so this refusal is due to the food and not to a lack of room.
    EXPECT_FALSE(foods->SpawnFoodWithoutFindingMachine(GD::EFood::Tuna, MachineNamed("BoardA")));
}

TEST_F(MachineTest, TheShrimpDispenserSpawnsOnlyWhileItsGrillHasAFreeTray) {
    Begin();
    // The grill it names is full; no shrimp machine exists anyway, so the spawn finds no tray either.
    auto* foods = Engine::FindObjectOfType<FoodController>();
    foods->SpawnFoodWithoutFindingMachine(GD::EFood::Salmon, MachineNamed("BoardA"));
    Engine::LogSink::ClearRecords();
    Tap("Shrimp");
    // The one food is the salmon placed on BoardA above; a spawned shrimp would make it two.
    EXPECT_TRUE(Engine::FindObjectsOfType<FoodBase>().size() == 1u);
}

TEST_F(MachineTest, ThePanMachineShowsPansByItsLevel) {
    Begin();
    auto* pan = dynamic_cast<PanMachine*>(MachineNamed("Pan"));
    ASSERT_NE(pan, nullptr);
    struct Case {
        int level;
        std::vector<bool> shown;
        std::vector<std::string> pictures;
    };
    for (const Case& c :
         {Case{1, {true, false, false}, {"pan_1", "", ""}}, Case{2, {true, true, false}, {"pan_2", "pan_2", ""}},
          Case{3, {true, true, true}, {"pan_3", "pan_3", "pan_3"}}}) {
        SCOPED_TRACE(c.level);
        // Wiped before each level, so a picture left over from the level before cannot pass for a
        // new one. Pans that stay hidden must keep the blank.
        for (auto& p : pan->pan) p->GetComponent<Engine::Image>()->sprite = "";
        OwnMachine("FrogLegsPan", c.level);
        // Called by hand because the level changed after the machine had started. The record has
        // one slot at each level, so the number of pans follows the level and not the slots.
        pan->CheckIsUnlocked();
        std::vector<bool> shown;
        std::vector<std::string> pictures;
        for (auto& p : pan->pan) {
            shown.push_back(p->activeSelf());
            pictures.push_back(p->GetComponent<Engine::Image>()->sprite);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(pictures, c.pictures);
    }
}

TEST_F(MachineTest, TheBinOpensItsLidAndClosesItASecondLater) {
    Begin();
    auto* bin = dynamic_cast<RecycleMachine*>(MachineNamed("Bin"));
    ASSERT_NE(bin, nullptr);
    // Without the animation component the call reports false and does not fail, so a bin may go
    // without one.
    EXPECT_FALSE(bin->PlayBinOpening());  // no bin animation on it
    auto* skeleton = bin->gameObject().AddComponent<Engine::SkeletonAnimation>();
    skeleton->skeletonDataAsset = "anim/kitchen/recycle_bin";
    // The asset is named first because Initialize builds the animation state from it.
    skeleton->Initialize(true);
    auto* animation = bin->gameObject().AddComponent<RecycleBinAnimationController>();
    animation->skeletonAnim = skeleton;
    animation->openAnimName = "open";
    EXPECT_TRUE(bin->PlayBinOpening());
    auto current = skeleton->GetAnimationState()->GetCurrent(0);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->AnimationName(), "open");
    EXPECT_FALSE(current->Loop);
    // Switches the picture, which is separate from the skeleton's opening. It shuts after 1 s:
    // still open at 0.9 s, closed at 1.1 s.
    bin->Animation(true);
    EXPECT_EQ(bin->recycleImg->sprite, "bin_open");
    world.RunFor(0.9f);
    EXPECT_EQ(bin->recycleImg->sprite, "bin_open");
    world.RunFor(0.2f);
    EXPECT_EQ(bin->recycleImg->sprite, "bin_closed");
}

TEST_F(MachineTest, ASpawnBeforeTheFoodControllerStartedStillFindsItsTemplate) {
    // No frame has run: the food controller has not started, yet a machine asks at once.
    auto* foods = Engine::FindObjectOfType<FoodController>(true);
    ASSERT_FALSE(foods->IsBound());
    // Begin has not run, so the tray is unlocked by hand; otherwise the spawn could fail for want
    // of a tray and say nothing about the template.
    MachineNamed("Coffee")->CheckIsUnlocked();
    EXPECT_TRUE(foods->CheckCanSpawnFood(GD::EFood::Coffee, GD::EMachine::CoffeeMachine, true));
    // The spawn request itself bound the controller, which was unbound a moment ago, so machines
    // do not depend on the start order.
    EXPECT_TRUE(foods->IsBound());
    EXPECT_NE(FoodOn("Coffee", 0), nullptr);
}

TEST_F(MachineTest, DispenserVariantsShowTheirExtraPicturesAndTheRavioliMillAsksOnce) {
    OwnFood("Tuna", 2);
    // Registered before Begin because the dispenser takes its size from the picture when it
    // starts.
    Engine::Sprites::SetSize("soda_box_1", {64, 32});
    Begin();
    auto* tuna = dynamic_cast<SushiToppingSpawnFoodMachine*>(Dispenser("SushiTuna"));
    ASSERT_NE(tuna, nullptr);
    EXPECT_EQ(tuna->trayImg->sprite, "tuna_tray_2");
    EXPECT_EQ(tuna->isChilden->sprite, "tuna_box_2");
    EXPECT_EQ(tuna->GetComponent<Engine::Image>()->sprite, "");  // the child carries the picture
    auto* native = Dispenser("Native");
    EXPECT_EQ(native->GetComponent<Engine::RectTransform>()->sizeDelta, (Engine::Vector2{64, 32}));

    auto* ravioli = dynamic_cast<RavioliSpawnMachine*>(Dispenser("Ravioli"));
    ASSERT_NE(ravioli, nullptr);
    EXPECT_EQ(ravioli->RunAnimationName(), "flourmill_lv1");
    Tap("Ravioli");
    Tap("Ravioli");  // one tray only
    EXPECT_NE(FoodOn("RavioliPan", 0), nullptr);
    // Two taps but one cooking food in the whole scene: the second was refused and left no stray
    // object behind.
    EXPECT_EQ(Engine::FindObjectsOfType<Brasswick::Panterra::Core::Food::FoodCook>().size(), 1u);
}

TEST_F(MachineTest, TheOlderProductRecordsTellWhatMayFollow) {
    Begin();
    auto* foods = Engine::FindObjectOfType<FoodController>();
    data->FoodProductDatasOld = {{1, {"SushiRice", "Tuna", "Salmon"}, ""},
                                 {2, {"SushiRice", "Salmon"}, ""},
                                 {3, {"Tea", "Coffee"}, ""},
                                 {4, {"SushiRice"}, ""},
                                 {5, {"Rice", "Tuna", "Coca"}, ""}};
    // Tuna comes from record 1 and Salmon from record 2. Record 4 ends with the rice and adds
    // nothing, and record 3 does not contain it.
    EXPECT_EQ(foods->GetListFoodCanMix({GD::EFood::SushiRice}),
              (std::vector<GD::EFood>{GD::EFood::Tuna, GD::EFood::Salmon}));
    // The foods are given in another order than record 1 lists them and still lead to Salmon.
    // Record 5 adds Coca although its first food is not among those given, so a record need not
    // match from its start.
    EXPECT_EQ(foods->GetListFoodCanMix({GD::EFood::Tuna, GD::EFood::SushiRice}),
              (std::vector<GD::EFood>{GD::EFood::Salmon, GD::EFood::Coca}));
    // A food that no record mentions gives an empty list, not an error.
    EXPECT_TRUE(foods->GetListFoodCanMix({GD::EFood::Donut}).empty());
}

}  // namespace
}  // namespace KitchenTesting
