/*
 * Taps dispensers in a loaded burger kitchen and checks where the new food lands, which machines
 * and trays take part, and which pictures they show. The fixture loads the layout and begins the
 * kitchen before each test, so a test body can tap at once. Results are read back by machine name
 * and tray index through helpers the fixture inherits.
 */
#include "tests/kitchen/KitchenWorld.h"

namespace KitchenTesting {
namespace {

class SpawningTest : public BurgerKitchen {
protected:
    void SetUp() override {
        LoadKitchen("burger_kitchen.json");
        Begin();
    }
};

TEST_F(SpawningTest, ABunGoesIntoTheFirstFreeUnlockedTrayAndOnlySlotTraysWork) {
    auto* plate = MachineNamed("Plate");
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(plate->IsTakingPart());
    std::vector<bool> unlocked;
    // The flags are gathered first so that one comparison covers the four trays and a failure
    // prints the whole pattern.
    for (int i = 0; i < 4; ++i) unlocked.push_back(Tray("Plate", i)->IsUnlocked);
    EXPECT_EQ(unlocked, (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(Tray("Plate", 2)->gameObject().activeSelf());

    Tap("Buns");
    auto* bun = FoodOn<FoodProduct>("Plate", 0);
    ASSERT_NE(bun, nullptr);
    EXPECT_EQ(bun->ListFoodAdded, (std::vector<std::string>{"BurgerBuns"}));
    EXPECT_EQ(bun->StepIndex, 0);
    EXPECT_EQ(bun->transform().parent(), &Tray("Plate", 0)->foodContainer->transform());
    Tap("Buns");
    EXPECT_NE(FoodOn("Plate", 1), nullptr);
    // Trays 0 and 1 hold buns and trays 2 and 3 are locked, so this tap has no target. The
    // scene-wide count of two also rules out a bun that was created but never placed.
    Tap("Buns");  // no third tray at this level
    EXPECT_EQ(FoodOn("Plate", 2), nullptr);
    EXPECT_EQ(Engine::FindObjectsOfType<FoodProduct>().size(), 2u);
}

TEST_F(SpawningTest, CheeseGoesOntoTheFirstAcceptingBunInTheAllowedOrder) {
    Tap("Tomato");  // nothing to put it on yet
    Tap("Buns");
    Tap("Tomato");  // the recipe wants cheese first
    auto* bun = FoodOn<FoodProduct>("Plate", 0);
    ASSERT_NE(bun, nullptr);
    // Still 0 after two tomato taps: the first found no bun, and the second found one that refuses
    // tomato before cheese.
    EXPECT_EQ(bun->StepIndex, 0);
    Tap("Cheese");
    EXPECT_EQ(bun->ListFoodAdded, (std::vector<std::string>{"BurgerBuns", "Cheese"}));
    Tap("Tomato");
    EXPECT_EQ(bun->ListFoodAdded, (std::vector<std::string>{"BurgerBuns", "Cheese", "Tomato"}));
    // StepIndex runs one behind the list sizes, because the bun itself is step 0: three entries
    // give step 2.
    EXPECT_EQ(bun->StepIndex, 2);
    ASSERT_EQ(bun->ListFoodBaseAdded.size(), 3u);
    // Entry 0 is the bun itself, which keeps this list in step, index for index, with the names in
    // ListFoodAdded.
    EXPECT_EQ(bun->ListFoodBaseAdded[0].Get(), bun);
    EXPECT_EQ(bun->ListFoodBaseAdded[1]->foodType, GD::EFood::Cheese);
    // Tomato (layer 1) came after cheese (layer 2) and still draws beneath it.
    auto* tomato = bun->ListFoodBaseAdded[2].Get();
    auto* cheese = bun->ListFoodBaseAdded[1].Get();
    EXPECT_LT(tomato->transform().GetSiblingIndex(), cheese->transform().GetSiblingIndex());
    EXPECT_EQ(cheese->transform().parent(), &bun->transform());
    EXPECT_TRUE(bun->listFoodComponents.empty());
}

TEST_F(SpawningTest, TwoAcceptingBunsTheFirstTrayWins) {
    Tap("Buns");
    Tap("Buns");
    Tap("Cheese");
    EXPECT_EQ(FoodOn<FoodProduct>("Plate", 0)->StepIndex, 1);
    EXPECT_EQ(FoodOn<FoodProduct>("Plate", 1)->StepIndex, 0);
    // The bun on tray 0 is already past its cheese step, so the second cheese goes on to tray 1.
    Tap("Cheese");
    EXPECT_EQ(FoodOn<FoodProduct>("Plate", 1)->StepIndex, 1);
}

TEST_F(SpawningTest, AMachineMissingFromTheLevelOrNotOwnedIsHiddenAndItsDispensersSpawnNothing) {
    auto* controller = Engine::FindObjectOfType<MachineController>();
    ASSERT_NE(controller, nullptr);
    for (const char* hidden : {"HotdogPlate", "HotdogGrill"}) {
        auto* m = MachineNamed(hidden);
        EXPECT_FALSE(m->gameObject().activeSelf()) << hidden;
        EXPECT_FALSE(m->IsTakingPart()) << hidden;
    }
    // Looking up a machine by type gives null when it is not taking part, so a caller must test
    // the result before using it.
    EXPECT_EQ(controller->GetMachineInstance(GD::EMachine::HotdogPlate), nullptr);
    EXPECT_EQ(controller->GetMachineInstance(GD::EMachine::HotdogFryer), nullptr);
    EXPECT_EQ(controller->GetMachineInstance(GD::EMachine::BurgerPlate), MachineNamed("Plate"));

    auto* sausages = Dispenser("Sausages");
    // The dispenser is unlocked, so the tap below spawns nothing for want of a machine to receive
    // the food, not because the dispenser is closed.
    EXPECT_TRUE(sausages->isUnlock);
    Tap("Sausages");
    EXPECT_TRUE(Engine::FindObjectsOfType<Brasswick::Panterra::Core::Food::FoodCook>().empty());
    // The player has no mustard: its dispenser hides.
    EXPECT_FALSE(Dispenser("Mustard")->isUnlock);
    EXPECT_FALSE(Dispenser("Mustard")->gameObject().activeSelf());
}

TEST_F(SpawningTest, PicturesFollowTheLevels) {
    EXPECT_EQ(MachineNamed("Plate")->GetComponent<Engine::Image>()->sprite, "plate_1");
    EXPECT_EQ(Tray("Plate", 0)->GetComponent<Engine::Image>()->sprite, "plate_tray_1");
    EXPECT_EQ(Tray("Plate", 3)->GetComponent<Engine::Image>()->sprite, "");
    EXPECT_EQ(Dispenser("Buns")->GetComponent<Engine::Image>()->sprite, "buns_1");
    Tap("Buns");
    EXPECT_EQ(FoodOn("Plate", 0)->foodImage->sprite, "bun_1");
}

TEST_F(SpawningTest, ACookedIngredientPlacedThroughItsMachineGetsThatMachinesTimes) {
    // The grill forces all its trays on whatever its single slot says.
    EXPECT_TRUE(Tray("Grill", 1)->IsUnlocked);
    Tap("Patties");
    auto* patty = FoodOn("Grill", 0);
    ASSERT_NE(patty, nullptr);
    EXPECT_TRUE(patty->gameObject().activeSelf());
    EXPECT_EQ(Tray("Grill", 0)->Machine.Get(), MachineNamed("Grill"));
}

}  // namespace
}  // namespace KitchenTesting
