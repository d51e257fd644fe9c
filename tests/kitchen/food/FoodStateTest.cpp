/*
 * These tests follow foods through their states: raw, cooked, burning and burned, then moved into
 * a tray or onto a dish. Foods are spawned from templates in a loaded kitchen and driven by
 * messages sent to their objects, as a tray would send them. The tests then read sprites,
 * overlays, listeners and positions. Most picture names end in the owned level, so the levels set
 * in the fixture decide which sprite is expected. Blink animations also join the level's shared
 * sequence list, through which the level pauses them.
 */
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "tests/kitchen/KitchenWorld.h"

namespace KitchenTesting {
namespace {

using Brasswick::Panterra::Core::Food::FoodCook;
using Brasswick::Panterra::Core::Food::FoodMix;
using Brasswick::Panterra::Core::Food::FoodProductCook;
using Brasswick::Panterra::Core::Food::FoodWater;

// Prepares a kitchen in which each listed food is owned at level 1, which is why most sprites
// below end in "_1". A test that needs another level calls OwnFood or OwnMachine again before
// spawning.
class FoodStateTest : public KitchenWorld {
protected:
    void SetUp() override {
        data->MachineData = {MachineRecord("BreakfastPlate", {2})};
        for (const char* f : {"Burgers", "Donut", "Coffee", "OrangeJuice", "Limonata", "PancakeBatter", "Bacon",
                              "Avocado", "Greens", "GrilledVegetables", "Toast"}) {
            data->FoodData.push_back(FoodRecord(f));
            OwnFood(f, 1);
        }
        OwnMachine("BreakfastPlate", 1);
        OwnMachine("PancakePlate", 1);
        // The three products share PancakeBatter as their first step, so a plate starting with it
        // can continue with Bacon, Burgers or Avocado.
        data->ProductData = {Product(1, {"PancakeBatter", "Bacon"}), Product(2, {"PancakeBatter", "Burgers"}),
                             Product(3, {"PancakeBatter", "Avocado"})};
        // The records above are filled in before the kitchen is loaded and begun, so the level
        // starts with them in place.
        LoadKitchen("foods_kitchen.json");
        Begin();
    }
    static std::string Sprite(FoodBase* f) { return f->foodImage->sprite; }
    static bool OverlayShown(Engine::Image* overlay) { return overlay->gameObject().activeSelf(); }
};

// Send returns how many listeners heard the message, so 1 means the food reacted and 0 that it no
// longer listens.
TEST_F(FoodStateTest, ACookedIngredientFollowsTheTrayMessagesUntilItBurns) {
    auto* patty = Spawn<FoodCook>("Patty");
    EXPECT_EQ(Sprite(patty), "patty_1");
    // The instance id makes the name of each spawned copy unique.
    EXPECT_EQ(patty->gameObject().name, "Patty(Clone)_" + std::to_string(patty->gameObject().GetInstanceID()));

    EXPECT_EQ(Send("Cooked", patty), 1);
    EXPECT_EQ(Sprite(patty), "cooked_1");
    EXPECT_EQ(Send("Burning", patty), 1);
    EXPECT_TRUE(OverlayShown(patty->ObjectImageBurning()));
    EXPECT_EQ(patty->ObjectImageBurning()->sprite, "burning_1");
    EXPECT_TRUE(patty->Blink().Exists());
    EXPECT_EQ(Send("Burned", patty), 1);
    EXPECT_EQ(Sprite(patty), "burned_1");
    EXPECT_FALSE(OverlayShown(patty->ObjectImageBurning()));
    // Burning out ends the blink as well as hiding the overlay; a blink left running would go on
    // animating a hidden picture.
    EXPECT_FALSE(patty->Blink().Exists());

    // Burned: it hears nothing more.
    for (const char* m : {"Cooked", "Burning", "Burned"}) EXPECT_EQ(Send(m, patty), 0) << m;
    EXPECT_EQ(Sprite(patty), "burned_1");
    EXPECT_FALSE(OverlayShown(patty->ObjectImageBurning()));
    EXPECT_EQ(Engine::MessageDispatcher::ListenerCount(&patty->gameObject()), 0u);
}

TEST_F(FoodStateTest, StopCookingEndsAnIngredientsListeningButADishOnlyOnceItBurns) {
    struct Case {
        const char* food;
        bool burningFirst;
        bool stillListens;
    };
    // A patty stops listening in both cases. A donut that is still fresh goes on listening after
    // StopCooking, and stops only if it was already burning.
    for (Case c : {Case{"Patty", false, false}, Case{"Patty", true, false}, Case{"Donut", false, true},
                   Case{"Donut", true, false}}) {
        SCOPED_TRACE(std::string(c.food) + (c.burningFirst ? " burning" : " fresh"));
        auto* food = Spawn(c.food);
        auto* cook = dynamic_cast<Brasswick::Panterra::Core::Food::ICook*>(food);
        ASSERT_NE(cook, nullptr);
        if (c.burningFirst) Send("Burning", food);
        cook->StopCooking();
        EXPECT_EQ(Engine::MessageDispatcher::HasListener(&food->gameObject(), "Burning"), c.stillListens);
        // A later burn still blinks only when the food went on listening.
        EXPECT_EQ(Send("Burning", food) == 1, c.stillListens);
        if (auto* dish = dynamic_cast<FoodProductCook*>(food)) {
            // For the donut that was burning, this also shows that StopCooking ended the running
            // blink and hid its overlay.
            EXPECT_EQ(dish->Blink().Exists(), c.stillListens);
            EXPECT_EQ(OverlayShown(dish->ObjectImageBurning()), c.stillListens);
        }
    }
}

// "Done" counts as heard but changes no picture: the donut stays cooked and can still burn. After
// "Burned" even "Done" finds no listener.
TEST_F(FoodStateTest, ADishHearsDoneAndDoesNothing) {
    auto* donut = Spawn<FoodProductCook>("Donut");
    Send("Cooked", donut);
    EXPECT_EQ(Send("Done", donut), 1);
    EXPECT_EQ(Sprite(donut), "donut_cooked_1");
    EXPECT_EQ(Send("Burned", donut), 1);
    EXPECT_EQ(Sprite(donut), "donut_burned_1");
    EXPECT_EQ(Send("Done", donut), 0);
}

// The blink alternates between fade sequences, and exactly one of them may be in the level's list
// at a time. Duplicates or leftovers there would be paused and resumed along with the rest.
TEST_F(FoodStateTest, TheBlinkJoinsTheLevelsTweenListOnceAndPausesWithIt) {
    auto* patty = Spawn<FoodCook>("Patty");
    Send("Burning", patty);
    world.Step();
    ASSERT_EQ(level->ListSequence.Count(), 1u);
    // Kept to tell later whether the blink is still in the same fade or has moved on to the next
    // one.
    auto fadeIn = patty->Blink().Current();
    // The level pauses and resumes three times; the play callback runs again at each resume.
    for (int i = 0; i < 3; ++i) {
        level->ListSequence.ForEach([](Engine::Sequence& s) { s.Pause(); });
        world.Steps(10);
        level->ListSequence.ForEach([](Engine::Sequence& s) { s.Play(); });
        world.Step();
    }
    EXPECT_EQ(level->ListSequence.Count(), 1u);
    EXPECT_TRUE(patty->Blink().Current() == fadeIn);  // paused frames did not advance it
    world.RunFor(0.5f);
    EXPECT_FALSE(patty->Blink().Current() == fadeIn);  // fading out now, in the list instead
    EXPECT_EQ(level->ListSequence.Count(), 1u);
    EXPECT_TRUE(level->ListSequence.Contains(patty->Blink().Current()));
    // After a further second of fading back and forth the list still holds one entry, so finished
    // fades do not pile up.
    world.RunFor(1.0f);
    EXPECT_EQ(level->ListSequence.Count(), 1u);
    // Burning out must also take the blink off the list, or the level would keep handling a
    // sequence nobody needs.
    Send("Burned", patty);
    EXPECT_EQ(level->ListSequence.Count(), 0u);
}

TEST_F(FoodStateTest, DrinksHearOnlyTheFirstCookedAndSomeCupsStayEmptyUntilThen) {
    auto* coffee = Spawn<FoodWater>("Coffee");
    auto* juice = Spawn<FoodWater>("Juice");
    // The coffee's picture is off until it is cooked, while the juice shows its cup from the
    // start.
    EXPECT_FALSE(coffee->foodImage->enabled());
    EXPECT_TRUE(juice->foodImage->enabled());
    for (FoodWater* drink : {coffee, juice}) {
        EXPECT_EQ(Send("Burning", drink), 0);
        EXPECT_EQ(Send("Cooked", drink), 1);
        EXPECT_TRUE(drink->foodImage->enabled());
        // The first "Cooked" ends the drink's listening, so a repeat reaches nobody, and
        // StopCooking afterwards must be harmless.
        EXPECT_EQ(Send("Cooked", drink), 0);
        drink->StopCooking();
    }
    EXPECT_EQ(Sprite(coffee), "coffee_1");
    EXPECT_EQ(Sprite(juice), "juice_1");
    // A drink has no burning stage: asking for those pictures throws instead of returning an empty
    // list.
    EXPECT_THROW(coffee->ListImageBurning(), std::logic_error);
}

// The food itself is owned at level 1, but its pictures end in 3, so the container's level decides
// both the empty and the full one.
TEST_F(FoodStateTest, ALimonataFollowsTheLemonadeContainersLevel) {
    OwnMachine("LimonataContainer", 3);
    auto* limonata = Spawn<FoodWater>("Limonata");
    EXPECT_EQ(Sprite(limonata), "limonata_3");
    Send("Cooked", limonata);
    EXPECT_EQ(Sprite(limonata), "limonata_full_3");
}

// A dish counts itself as its first ingredient while StepIndex is still 0. ListFoodComponents
// offers what may come next according to the products.
TEST_F(FoodStateTest, ADishStartsWithItselfAndRecordsEachIngredientInOrder) {
    auto* plate = Spawn<FoodProduct>("Plate");
    EXPECT_EQ(plate->StepIndex, 0);
    EXPECT_EQ(plate->ListFoodAdded, (std::vector<std::string>{"PancakeBatter"}));
    EXPECT_EQ(plate->ListFoodComponents(), (std::vector<std::string>{"Bacon", "Burgers", "Avocado"}));
    auto* bacon = Spawn("Bacon");
    bool ranAfterAdding = false;
    // The action reads StepIndex while it runs, which proves that the ingredient was recorded
    // before the action was called.
    bacon->Move(plate, nullptr, [&] { ranAfterAdding = plate->StepIndex == 1; });
    EXPECT_TRUE(ranAfterAdding);
    EXPECT_EQ(bacon->transform().localPosition, (Engine::Vector3{-7, 18, 0}));
    EXPECT_EQ(plate->ListFoodAdded, (std::vector<std::string>{"PancakeBatter", "Bacon"}));
    // No product goes beyond PancakeBatter and Bacon, so nothing more can be added.
    EXPECT_TRUE(plate->ListFoodComponents().empty());

    auto* plate2 = Spawn<FoodProduct>("Plate");
    // The dish picture is moved off the origin to show that the patty is placed at that picture's
    // position.
    plate2->foodImage->transform().localPosition = {3, 4, 0};
    auto* patty = Spawn<FoodCook>("Patty");
    // Hidden on purpose: moving an ingredient onto a dish must switch it on again.
    patty->gameObject().SetActive(false);
    patty->Move(plate2, nullptr, nullptr);
    EXPECT_EQ(patty->transform().localPosition, (Engine::Vector3{3, 4, 0}));
    EXPECT_TRUE(patty->gameObject().activeSelf());
    EXPECT_EQ(plate2->ListFoodBaseAdded.back().Get(), patty);
}

// The target's kind decides whether the action runs. An Animator is neither tray nor food, so the
// move does nothing and the caller's action is skipped.
TEST_F(FoodStateTest, AMoveThatReachesNeitherTrayNorDishRunsNoAction) {
    auto* patty = Spawn<FoodCook>("Patty");
    bool ran = false;
    auto* box = Find("Box");
    patty->Move(box->GetComponent<Engine::Animator>(), nullptr, [&] { ran = true; });
    EXPECT_FALSE(ran);
    // An ingredient onto a food that is no dish: nothing is added, the action still runs.
    patty->Move(Spawn("Bacon"), nullptr, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(FoodStateTest, IntoATrayAPlainFoodFiresTheContainersScaleAndKeepsItsActiveState) {
    auto* tray = Tray("Counter", 0);
    // Added by the test to count the "scale" triggers that the container receives.
    auto* animator = tray->foodContainer->AddComponent<Engine::Animator>();
    auto* plate = Spawn<FoodProduct>("Plate");
    // Unlike an ingredient, a plain dish that was hidden stays hidden after the move.
    plate->gameObject().SetActive(false);
    bool ran = false;
    plate->Move(tray, MachineNamed("Counter"), [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(animator->TriggerCount("scale"), 1);
    EXPECT_FALSE(plate->gameObject().activeSelf());
    EXPECT_EQ(tray->Food(), plate);
    // Placed through the machine: the tray's offset and scale.
    EXPECT_EQ(plate->transform().localPosition, (Engine::Vector3{5, 6, 0}));
    EXPECT_EQ(plate->transform().localScale, (Engine::Vector3{0.5f, 0.5f, 1}));
    // An ingredient fires nothing and shows itself.
    auto* patty = Spawn<FoodCook>("Patty");
    patty->gameObject().SetActive(false);
    patty->Move(Tray("Counter", 1), MachineNamed("Counter"), nullptr);
    EXPECT_EQ(animator->TriggerCount("scale"), 1);
    EXPECT_TRUE(patty->gameObject().activeSelf());
}

// The plate's own machine is raised to level 2 before spawning, so the picture chosen at spawn is
// "dish_2".
TEST_F(FoodStateTest, TheDishPictureFollowsItsMachineAndTheHandOverDrawsInFront) {
    OwnMachine("PancakePlate", 2);
    auto* plate = Spawn<FoodProduct>("Plate");
    EXPECT_EQ(plate->dishSprite->dishImage->sprite, "dish_2");
    // The dish picture has its sprite from the start but stays switched off until ShowDish.
    EXPECT_FALSE(plate->dishImage->enabled());
    plate->ShowDish();
    EXPECT_TRUE(plate->dishImage->enabled());
    auto* canvas = plate->GetComponent<Engine::Canvas>();
    EXPECT_FALSE(canvas->overrideSorting);
    // Handing the dish over turns on the canvas's own sorting, which lets it draw in front of its
    // surroundings.
    plate->OnGiveAction.Invoke();
    EXPECT_TRUE(canvas->overrideSorting);
}

TEST_F(FoodStateTest, PartsAndMixPicturesByLevel) {
    auto* avocadoPlate = Spawn<FoodProduct>("Plate");
    Spawn("Avocado")->Move(avocadoPlate, nullptr, nullptr);
    // Adding an avocado changes the plate's own picture, not just its list of ingredients.
    EXPECT_EQ(Sprite(avocadoPlate), "plate_with_avocado_1");

    OwnFood("Greens", 2);
    auto* greens = Spawn<FoodMix>("Greens");
    greens->SetComponent();
    // Reads the active flag of each part in order, so that one comparison covers the whole set.
    auto shown = [](FoodMix* f) {
        std::vector<bool> v;
        for (auto& p : f->partObject) v.push_back(p->activeSelf());
        return v;
    };
    // At level 2 the first two of the three parts are shown.
    EXPECT_EQ(shown(greens), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(greens->partObject[1]->GetComponent<Engine::Image>()->sprite, "salmon_greens_2");

    for (int lvl : {1, 2, 3}) {
        SCOPED_TRACE(lvl);
        OwnFood("GrilledVegetables", lvl);
        auto* veg = Spawn<FoodMix>("Vegetables");
        veg->SetComponent();
        // The third part appears from level 2 on, but its sprite is set for the level even while
        // it is hidden at level 1.
        EXPECT_EQ(veg->partObject[2]->activeSelf(), lvl >= 2);
        EXPECT_EQ(veg->partObject[2]->GetComponent<Engine::Image>()->sprite, "grill_" + std::to_string(lvl));
    }

    auto* toast = Spawn("Toast");
    EXPECT_EQ(Sprite(toast), "toast_on_tray_1");
    // Changing the flag alone does not redraw: SetImage has to be called to pick the picture for a
    // toast off its tray.
    toast->isTrayStatus = false;
    toast->SetImage();
    EXPECT_EQ(Sprite(toast), "toast_1");
}

// Level 5 lies beyond the picture tables. Both the raw picture at spawn and the cooked one later
// must log an error naming their table and leave the sprite as it was.
TEST_F(FoodStateTest, ALevelOutsideAPictureTableIsLoggedAndThePictureKept) {
    OwnFood("Burgers", 5);
    // Drops earlier records so that the errors expected below can only come from this patty.
    Engine::LogSink::ClearRecords();
    auto* patty = Spawn<FoodCook>("Patty");
    world.ExpectLogged(Engine::LogLevel::Error, "levelImage");
    Send("Cooked", patty);
    world.ExpectLogged(Engine::LogLevel::Error, "listImageCooked");
    EXPECT_EQ(Sprite(patty), "");
}

}  // namespace
}  // namespace KitchenTesting
