/*
 * Checks how finished products leave the trays for customers: which ordered item a product
 * matches, which customer is served first, and what becomes of a product nobody wants. Releasing a
 * plate puts the give into the level's queue, so those tests run the world briefly before looking
 * at the result, while GiveProduct and the tap area act within the call. A served item leaves the
 * customer's FoodOrder, and its size is how the tests tell who was served. Drinks take another
 * path and leave their tray as their flight starts.
 */
#include <fmt/format.h>
#include "engine/anim/Animator.h"
#include "engine/base/Json.h"
#include "kitchen/tray/TrayGiveTapHandle.h"
#include "tests/kitchen/tray/TraysKitchen.h"

namespace TrayTesting {
namespace {

using Strings = std::vector<std::string>;

TEST(GiveRulesTest, AnItemMatchesOnCountAndNamesNotOrderOrRepeats) {
    struct Case {
        Strings item, product;
        bool matches;
    };
    // The match needs equal counts and then looks up each name of the item in the product, in that
    // direction only. {A, A} against {A, B} passes because both A's are found and B is never asked
    // for, while {A, C} fails on C.
    for (const Case& c : {Case{{"Burgers", "BurgerBuns", "Cheese"}, {"BurgerBuns", "Burgers", "Cheese"}, true},
                          Case{{"BurgerBuns", "Burgers"}, {"BurgerBuns", "Burgers", "Cheese"}, false},
                          Case{{"BurgerBuns", "Burgers", "Cheese"}, {"BurgerBuns", "Burgers"}, false},
                          Case{{"A", "A"}, {"A", "B"}, true}, Case{{"A", "A", "B"}, {"A", "B", "B"}, true},
                          Case{{"A", "C"}, {"A", "B"}, false}, Case{{}, {}, true}}) {
        GD::ProductData item;
        item.elements = c.item;
        EXPECT_EQ(GiveRules::Matches(item, c.product), c.matches)
            << fmt::format("{} vs {}", fmt::join(c.item, ","), fmt::join(c.product, ","));
    }
}

TEST(GiveRulesTest, TheFlightCurvesUpTowardsBubblesRightOfTheCentre) {
    // The straight line from (0, 0) to (3, 6) has its thirds at y = 2 and y = 4. For a target
    // right of the centre both are raised by 0.7, to 2.7 and 4.7, and the end point stays at 6.
    auto right = GiveRules::FlightPath({0, 0, 5}, {3, 6, 0});
    ASSERT_EQ(right.size(), 3u);
    EXPECT_FLOAT_EQ(right[0].x, 1);
    EXPECT_FLOAT_EQ(right[0].y, 2.7f);
    EXPECT_FLOAT_EQ(right[1].y, 4.7f);
    EXPECT_FLOAT_EQ(right[2].y, 6);
    // The start's depth of 5 is dropped: the whole path lies at z = 90.
    for (auto& p : right) EXPECT_FLOAT_EQ(p.z, 90);
    auto left = GiveRules::FlightPath({0, 0, 0}, {0, 6, 0});
    // A target at x = 0 does not count as right of the centre, so the first third bends down
    // instead: 2 - 0.7 = 1.3.
    EXPECT_FLOAT_EQ(left[0].y, 1.3f);
}

class GiveTrayTest : public TraysKitchen {};

TEST_F(GiveTrayTest, AQueuedGiveServesTheLeastPatientMatchingCustomerAndTheBurgerFlies) {
    Open();
    Customer* patient = AddCustomer("Patient", 20, {{"BurgerBuns", "Burgers"}});
    // This customer has the least patience but wants no burger, so patience may decide only among
    // customers whose order matches.
    Customer* juiceOnly = AddCustomer("JuiceOnly", 1, {{"OrangeJuice"}});
    Customer* hurried =
        AddCustomer("Hurried", 8, {{"BurgerBuns"}, {"BurgerBuns", "Burgers"}, {"BurgerBuns", "Burgers"}});
    FoodProduct* burger = BurgerOnPlate();
    ASSERT_NE(burger, nullptr);
    Plate(0)->Release();
    EXPECT_EQ(Plate(0)->Food(), burger) << "the give waits in the level's queue";
    world.RunFor(0.1f);
    EXPECT_EQ(Plate(0)->Food(), nullptr);
    // The bun alone does not match, but the second and third items both do. Removing the second
    // leaves two items, with id 3 moved up to index 1.
    EXPECT_EQ(hurried->FoodOrder.size(), 2u);
    EXPECT_EQ(hurried->FoodOrder[1].id, 3) << "the first matching item is served";
    EXPECT_EQ(patient->FoodOrder.size(), 1u);
    EXPECT_EQ(juiceOnly->FoodOrder.size(), 1u);
    // The reference turns false once the burger is destroyed, so it can be tested after the
    // flight, when the raw pointer can no longer be used.
    Engine::Ref<FoodProduct> flying = burger;
    EXPECT_TRUE(flying) << "still flying";
    world.RunFor(0.6f);
    EXPECT_FALSE(flying);
}

TEST_F(GiveTrayTest, TiesGoToTheEarlierCustomerAndTwoTapsInOneFrameServeInTurn) {
    Open();
    Customer* first = AddCustomer("First", 10, {{"BurgerBuns", "Burgers"}});
    Customer* second = AddCustomer("Second", 10, {{"BurgerBuns", "Burgers"}});
    BurgerOnPlate();
    Tap("Buns");
    Tap("Patties");
    world.RunFor(3.1f);
    Grill(0)->Release();
    ASSERT_NE(Plate(1)->Food(), nullptr);
    // Both gives are queued before a frame runs. Each must choose its customer when its turn
    // comes, not at the tap, or both would pick the first one.
    Plate(0)->Release();
    Plate(1)->Release();
    world.RunFor(0.2f);
    EXPECT_TRUE(first->FoodOrder.empty());
    EXPECT_TRUE(second->FoodOrder.empty()) << "the second give saw the order the first left";
    EXPECT_EQ(Plate(0)->Food(), nullptr);
    EXPECT_EQ(Plate(1)->Food(), nullptr);
}

TEST_F(GiveTrayTest, NobodyWantsIt_TheProductStaysAndOnlyThenADoubleTapBinsIt) {
    Open();
    Customer* wantsJuice = AddCustomer("WantsJuice", 5, {{"OrangeJuice"}});
    FoodProduct* burger = BurgerOnPlate();
    Plate(0)->Release();
    world.RunFor(0.2f);
    EXPECT_EQ(Plate(0)->Food(), burger);
    EXPECT_FALSE(Plate(0)->IsGiveable());

    Customer* wantsBurger = AddCustomer("WantsBurger", 5, {{"BurgerBuns", "Burgers"}});
    Plate(0)->DoubleClick();
    EXPECT_EQ(Plate(0)->Food(), burger) << "someone can take it";
    EXPECT_TRUE(Plate(0)->IsGiveable());
    // Emptying the order makes the burger unwanted while the customer stays, so the next double
    // tap differs from the last in that one condition.
    wantsBurger->FoodOrder.clear();
    Plate(0)->DoubleClick();
    EXPECT_EQ(Plate(0)->Food(), nullptr);
    EXPECT_TRUE(burger->gameObject().IsDestroyed());
    EXPECT_EQ(wantsJuice->FoodOrder.size(), 1u);
}

TEST_F(GiveTrayTest, APauseDuringADrinksFlightServesOnceAndTheEmptyTrayNeverBurns) {
    // With burning forbidden, a timer left running on the emptied tray would stop the game and ask
    // for a tutorial, which the last checks would catch.
    SetTier3("Burn");
    Open();
    auto* juicer = dynamic_cast<OrangeMachine*>(MachineNamed("Juicer"));
    ASSERT_NE(juicer, nullptr);
    std::vector<int> counts;
    juicer->countFood.Subscribe([&counts](int n) { counts.push_back(n); }).AddTo(juicer);
    Customer* thirsty = AddCustomer("Thirsty", 5, {{"OrangeJuice"}, {"OrangeJuice"}});
    Tap("Juice");
    auto* juice = FoodOn<FoodProduct>("Juicer", 0);
    ASSERT_NE(juice, nullptr);
    Engine::Ref<FoodProduct> juiceRef = juice;
    ASSERT_EQ(juicer->ListFoodProduct.size(), 1u) << "the food controller lists the juicer's drinks";
    JuiceTray(0)->Release();
    EXPECT_EQ(JuiceTray(0)->Food(), juice) << "not ready yet";
    world.RunFor(2.1f);
    ASSERT_EQ(StateOf(juice), EFoodState::Cooked);
    // Drops the counts published while the drink was made, so the first entry from here on belongs
    // to the hand-over.
    counts.clear();

    JuiceTray(0)->Release();
    world.Step();
    EXPECT_EQ(JuiceTray(0)->Food(), nullptr) << "given as the flight starts, not through the queue";
    world.Step();
    EXPECT_EQ(thirsty->FoodOrder.size(), 1u);
    // The pause comes after the order was served but while the drink is still flying. Continuing
    // must finish the flight without serving the second juice item.
    level->DoPause(false);
    world.RunFor(0.5f);
    level->DoContinue();
    world.RunFor(1.0f);
    EXPECT_EQ(thirsty->FoodOrder.size(), 1u) << "served once";
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), 1) << "one hand-over lowers the count once";
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 1), 1);
    EXPECT_TRUE(juicer->ListFoodProduct.empty());
    EXPECT_FALSE(juiceRef);

    world.RunFor(6.0f);
    EXPECT_TRUE(tutor->asked.empty()) << "the served drink's tray burned";
    EXPECT_EQ(level->GameState, Panterra::Controller::EGameplayState::Playing);
}

TEST_F(GiveTrayTest, ATapAreaGivesAtOnceFromTheFirstReadyTray) {
    Open();
    Customer* hungry = AddCustomer("Hungry", 5, {{"BurgerBuns", "Burgers"}, {"OrangeJuice"}});
    FoodProduct* burger = BurgerOnPlate();
    Tap("Juice");  // fresh, so not ready
    auto* handle = Engine::GameObject::Create("GiveArea")->AddComponent<TrayGiveTapHandle>();
    // Only the last tray has something ready: the first is locked, the juicer's drink is fresh and
    // the standby tray is empty. The handle must pass over those three and still give within the
    // same call.
    handle->trays = {Engine::Ref<TrayContainer>(Tray("Plate", 3)), Engine::Ref<TrayContainer>(JuiceTray(0)),
                     Engine::Ref<TrayContainer>(Tray("Standby", 0)), Engine::Ref<TrayContainer>(Plate(0))};
    handle->Release();
    EXPECT_EQ(Plate(0)->Food(), nullptr);
    EXPECT_EQ(hungry->FoodOrder.size(), 1u);
    EXPECT_NE(JuiceTray(0)->Food(), nullptr);
    handle->Release();  // nothing ready any more
    EXPECT_EQ(hungry->FoodOrder.size(), 1u);
    (void)burger;
}

TEST_F(GiveTrayTest, AnUnwantedProductShakesItsTrayUnlessTheHelperIsSelected) {
    Open();
    AddCustomer("WantsJuice", 5, {{"OrangeJuice"}});
    BurgerOnPlate();
    auto* shaker = Plate(0)->FoodContainer()->AddComponent<Engine::Animator>();
    Plate(0)->GiveProduct();
    EXPECT_EQ(shaker->TriggerCount("scale"), 1);
    // With the helper selected, neither a direct give nor a queued one shakes the tray, so the
    // count stays at 1 and the burger stays put.
    booster->IsSelectedHelperBooster.value = 1;
    Plate(0)->GiveProduct();
    Plate(0)->Release();
    world.RunFor(0.2f);
    EXPECT_EQ(shaker->TriggerCount("scale"), 1);
    EXPECT_NE(Plate(0)->Food(), nullptr);
    // A queued give whose tray was emptied meanwhile does nothing.
    AddCustomer("WantsBurger", 5, {{"BurgerBuns", "Burgers"}});
    Plate(0)->Release();
    Plate(0)->RemoveFood(Plate(0)->Food());
    world.RunFor(0.2f);
    EXPECT_EQ(shaker->TriggerCount("scale"), 1);
}

}  // namespace
}  // namespace TrayTesting
