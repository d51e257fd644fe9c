/*
 * Checks stations whose trays fill and refill without a tap, together with the pourers, lids and
 * animations that go with their drinks, and ends with an oven whose smoke cannot play. Open starts
 * the kitchen and world.RunFor carries it past the first spawn where that is delayed. SetCooked
 * makes a drink ready ahead of its clock, and Release offers it to a customer who must already be
 * waiting. Some trays give within one step while others pass through a queue, which decides
 * whether a test uses Step or a short RunFor before it looks at the refill.
 */
#include <cmath>

#include "engine/base/Json.h"
#include "kitchen/machine/AutoSpawnMachineMultipleClock.h"
#include "kitchen/machine/MilkShakerMachine.h"
#include "kitchen/machine/SmokeEffectController.h"
#include "kitchen/tray/TrayCocaMachine.h"
#include "kitchen/tray/TrayCookGive.h"
#include "tests/kitchen/machine/SelfSpawningKitchen.h"

namespace KitchenTesting {
namespace {

using Machines::CocaMachine;
using Machines::CoffeeMachine;
using Machines::DrinkMachine;
using Machines::OrangeJuicerMachine;

class DrinkStationsTest : public SelfSpawningKitchen {
protected:
    // World position, to be compared with the drinks, which hang under other parents.
    Engine::Vector3 PourerAt(int i) {
        return Find(KitchenLayout::MachinePath("Soda") + "/Pourer" + std::to_string(i))->transform().position();
    }
    // Position relative to the parent, used for the resting place because that does not depend on
    // where the station stands.
    Engine::Vector3 PourerLocal(int i) {
        return Find(KitchenLayout::MachinePath("Soda") + "/Pourer" + std::to_string(i))->transform().localPosition;
    }
    // Allows half a unit on x and y for movement still settling; z is not compared.
    static bool Near(Engine::Vector3 a, Engine::Vector3 b) {
        return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f;
    }
    // Null when the tray is of another kind, so it suits the stations built with TrayCookGive.
    TrayCookGive* DrinkTray(const std::string& machine, int i) { return dynamic_cast<TrayCookGive*>(Tray(machine, i)); }
};

TEST_F(DrinkStationsTest, PourersPourOverEachNewDrinkInTurnGoStraightToTheNextAndReturn) {
    Open();
    auto* soda = Station<DrinkMachine>("Soda");
    world.RunFor(0.15f);
    EXPECT_TRUE(FoodsOn("Soda").empty());
    world.RunFor(0.1f);
    ASSERT_EQ(FoodsOn("Soda").size(), 2u) << "two drinks 200 ms after the start";
    // A pourer aims at the drink's position plus offsetD. The targets are stored now because the
    // checks come later, while the pourers move.
    const Engine::Vector3 first = FoodOn("Soda", 0)->transform().position() + soda->offsetD;
    const Engine::Vector3 second = FoodOn("Soda", 1)->transform().position() + soda->offsetD;
    world.RunFor(0.2f);
    EXPECT_FALSE(soda->isDone);
    EXPECT_TRUE(Near(PourerAt(0), first));
    // Both pourers stand over the same drink: they work as a pair and do not take one drink each.
    EXPECT_TRUE(Near(PourerAt(1), first));
    EXPECT_EQ(Playing(Part(KitchenLayout::MachinePath("Soda") + "/Pourer0")), "lv1");
    world.RunFor(0.4f);  // the first pour (0.5 s) is over; the second begins with no way back between
    world.RunFor(0.2f);
    EXPECT_TRUE(Near(PourerAt(0), second));
    EXPECT_TRUE(Near(PourerAt(1), second));
    // Now about 2 s in. Two pours of 0.5 s after a start at 0.2 s, plus the moves, are over by
    // then.
    world.RunFor(1.0f);
    EXPECT_TRUE(soda->isDone);
    // The resting place is the negated offset in local space, not the local origin.
    EXPECT_TRUE(Near(PourerLocal(0), Engine::Vector3{0, 0, 0} - soda->offset));
    EXPECT_TRUE(Near(PourerLocal(1), Engine::Vector3{0, 0, 0} - soda->offset));
}

TEST_F(DrinkStationsTest, AStationPastTheNamedLevelsPoursInNoTime) {
    // Set before Open, so that the station is already at level 4 when the kitchen starts.
    Record("SodaBottle", {2, 2, 2, 2}, 1, 0, 4);
    Open();
    auto* soda = Station<DrinkMachine>("Soda");
    EXPECT_EQ(soda->GetRunAnimationName(), "");
    world.RunFor(0.3f);
    ASSERT_EQ(FoodsOn("Soda").size(), 2u);
    // Only about 0.45 s have passed since the start. Two level-1 pours after the spawn at 0.2 s
    // would need until 1.2 s at least.
    world.RunFor(0.15f);
    EXPECT_TRUE(soda->isDone) << "both pours over at once (a level-1 pour lasts 0.5 s)";
    world.RunFor(0.5f);
    EXPECT_TRUE(Near(PourerLocal(0), Engine::Vector3{0, 0, 0} - soda->offset));
}

TEST_F(DrinkStationsTest, ADrinkServedBeforeItsPourLeavesThePourersFree) {
    Open();
    auto* soda = Station<DrinkMachine>("Soda");
    AddCustomer("Thirsty", 5, {{"Soda"}});
    world.RunFor(0.25f);
    ASSERT_EQ(FoodsOn("Soda").size(), 2u);
    // Tray 1 is second in the pouring order, so at 0.25 s its drink has not been poured yet;
    // making it cooked by hand allows it to be served first.
    DrinkTray("Soda", 1)->SetCooked();
    // Held as a Ref because the food is destroyed later, and the Ref then tests false.
    Engine::Ref<FoodBase> second = FoodOn("Soda", 1);
    DrinkTray("Soda", 1)->Release();
    world.Step();
    EXPECT_NE(FoodOn("Soda", 1), second.Get()) << "served, and the tray refilled";
    // Long enough for the pour of the vanished drink to be dropped and the refill to be handled,
    // after which the pourers must be home again.
    world.RunFor(3.0f);
    EXPECT_FALSE(second);
    EXPECT_TRUE(soda->isDone);
    EXPECT_TRUE(Near(PourerLocal(0), Engine::Vector3{0, 0, 0} - soda->offset));
    // One drink was served and one refilled: 2 - 1 + 1 = 2.
    EXPECT_EQ(soda->countFood.Value(), 2);
}

TEST_F(DrinkStationsTest, TheCoffeeBodyRunsWhileAnyOfItsDrinksIsFresh) {
    Open();
    auto* coffee = Station<CoffeeMachine>("Coffee");
    auto* body = Part(KitchenLayout::MachinePath("Coffee") + "/Body");
    world.RunFor(0.3f);
    ASSERT_EQ(coffee->ListFoodProduct.size(), 2u);
    EXPECT_EQ(Playing(body), "1_on");
    DrinkTray("Coffee", 0)->SetCooked();
    EXPECT_EQ(Playing(body), "1_on") << "the second drink is still fresh";
    // The second drink is left to its own clock, so the body must stop on a normal finish too and
    // not just after SetCooked.
    world.RunFor(2.0f);
    EXPECT_EQ(StateOf(FoodOn("Coffee", 1)), GD::EFoodState::Cooked);
    EXPECT_EQ(Playing(body), "1_off");

    AddCustomer("Sleepy", 5, {{"Coffee"}});
    DrinkTray("Coffee", 0)->Release();
    world.Step();
    EXPECT_EQ(coffee->ListFoodProduct.size(), 2u) << "the served one left, the refill joined";
    EXPECT_EQ(Playing(body), "1_on") << "a new drink starts it again";
}

TEST_F(DrinkStationsTest, TheJuicerLoopsFullWhileAnotherTrayCooksAndIdlesOnceAfterTheLast) {
    Open();
    auto* controller = Part<AnimationController>(KitchenLayout::MachinePath("Juicer"));
    world.RunFor(0.3f);
    EXPECT_EQ(Playing(controller), "fill_lv1");
    // One tray done and one still cooking is the state between "fill" and "idle"; without forcing
    // one, both would finish together and it would not be seen.
    DrinkTray("Juicer", 0)->SetCooked();
    EXPECT_TRUE(Station<OrangeJuicerMachine>("Juicer")->IsSpawning());
    EXPECT_EQ(Playing(controller), "full_lv1");
    world.RunFor(2.0f);
    EXPECT_FALSE(Station<OrangeJuicerMachine>("Juicer")->IsSpawning());
    EXPECT_EQ(Playing(controller), "idle_lv1");
}

TEST_F(DrinkStationsTest, CocasWaitBehindFakeCupsUntilTheClockEndsAndAServedOneIsRefilled) {
    Open();
    auto* coca = Station<CocaMachine>("Coca");
    auto* lid = Part<AnimationController>(KitchenLayout::MachinePath("Coca") + "/Lid");
    auto* tray0 = dynamic_cast<TrayCocaMachine*>(Tray("Coca", 0));
    // These trays are filled as soon as the kitchen opens, unlike the soda's, which wait 200 ms.
    ASSERT_EQ(FoodsOn("Coca").size(), 2u);
    for (int i = 0; i < 2; ++i) {
        auto* tray = dynamic_cast<TrayCocaMachine*>(Tray("Coca", i));
        EXPECT_TRUE(tray->FakeCup()->activeSelf());
        EXPECT_FALSE(tray->Food()->gameObject().activeSelf());
    }
    EXPECT_EQ(Playing(lid), "run_lv1");
    // Just past the end of the clock, which swaps the fake cups for the real drinks.
    world.RunFor(3.1f);
    for (int i = 0; i < 2; ++i) {
        auto* tray = dynamic_cast<TrayCocaMachine*>(Tray("Coca", i));
        EXPECT_FALSE(tray->FakeCup()->activeSelf());
        EXPECT_TRUE(tray->Food()->gameObject().activeSelf());
        EXPECT_EQ(StateOf(tray->Food()), GD::EFoodState::Cooked);
    }
    EXPECT_EQ(Playing(lid), "idle_lv1");

    Customer* thirsty = AddCustomer("Thirsty", 5, {{"Coca"}});
    tray0->Release();  // through the level's give queue
    world.RunFor(0.1f);
    EXPECT_TRUE(thirsty->FoodOrder.empty());
    // An ASSERT, because the next line reads the state of this food.
    ASSERT_NE(tray0->Food(), nullptr);
    EXPECT_EQ(StateOf(tray0->Food()), GD::EFoodState::Fresh);
    EXPECT_TRUE(tray0->FakeCup()->activeSelf());
    EXPECT_EQ(Playing(lid), "run_lv1");
    EXPECT_EQ(coca->countFood.Value(), 2);
}

TEST_F(DrinkStationsTest, MocktailTraysFollowThePlayersMocktailsLevel) {
    Record("JuiceShaker", {2, 2}, 2, 0);
    data->FoodData.push_back(FoodRecord("Mocktails"));
    OwnFood("Mocktails", 2);
    // Three trays stand against two recorded slots, so the third has to stay locked.
    Engine::Json layout = Engine::ParseJson(R"({
        "machines": [ { "name": "Mocktails", "type": "AutoSpawnMachineMultipleClock", "machineType": "JuiceShaker",
                        "tray": "TrayCookGive", "trays": 3,
                        "fields": { "foodType": "Mocktails", "trayImages": ["glass_1", "glass_2"],
                                    "topImg": "~/Top", "topListSpr": ["top_1", "top_2"] },
                        "children": [ { "name": "Top", "components": [ { "type": "Image" } ] } ] } ],
        "foods": [ { "name": "Mocktail", "type": "FoodWater", "foodType": "Mocktails" } ] })",
                                            "mocktails");
    // Loaded after the records are in and before Begin, so the new station starts together with
    // the kitchen.
    KitchenLayout::LoadJson(layout, "mocktails");
    Begin();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Tray("Mocktails", i)->GetComponent<Engine::Image>()->sprite, "glass_2");
    EXPECT_FALSE(Tray("Mocktails", 2)->IsUnlocked);
    // The top picture stays at the first entry although the food level is 2: it does not follow
    // that level as the glasses do.
    EXPECT_EQ(Find(KitchenLayout::MachinePath("Mocktails") + "/Top")->GetComponent<Engine::Image>()->sprite, "top_1");
    world.RunFor(0.3f);
    EXPECT_EQ(FoodsOn("Mocktails").size(), 2u);
}

TEST_F(DrinkStationsTest, TwoDrinkTraysTappedInOneFrameForOneOrderServeOneAndKeepTheOther) {
    Open();
    world.RunFor(0.3f);
    DrinkTray("Coffee", 0)->SetCooked();
    DrinkTray("Coffee", 1)->SetCooked();
    FoodBase* kept = FoodOn("Coffee", 1);
    Customer* sleepy = AddCustomer("Sleepy", 5, {{"Coffee"}});
    // Both taps fall before the next step while one order is open. The first uses it up, so the
    // second has to find no taker and leave its drink alone.
    DrinkTray("Coffee", 0)->Release();
    DrinkTray("Coffee", 1)->Release();
    world.Step();
    EXPECT_TRUE(sleepy->FoodOrder.empty());
    EXPECT_EQ(FoodOn("Coffee", 1), kept) << "nobody waits for it: it stays";
    // Gives any serving movement time to end, so that a drink wrongly on its way would show up as
    // destroyed, hidden, rescaled or under another parent.
    world.RunFor(1.0f);
    ASSERT_FALSE(kept->gameObject().IsDestroyed());
    EXPECT_EQ(FoodOn("Coffee", 1), kept);
    EXPECT_EQ(StateOf(kept), GD::EFoodState::Cooked);
    EXPECT_TRUE(kept->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(kept->transform().localScale.x, 1) << "put back as it stood";
    EXPECT_TRUE(kept->transform().IsChildOf(&Tray("Coffee", 1)->transform()));
    AddCustomer("Late", 5, {{"Coffee"}});
    DrinkTray("Coffee", 1)->Release();
    world.Step();
    EXPECT_NE(FoodOn("Coffee", 1), kept) << "a later tap gives it";
}

TEST_F(DrinkStationsTest, ATutorialListenerHearsTheStartOfBurningExactlyWhileSubscribed) {
    Record("CoffeeMachine", {2}, 2, 5);
    Open();
    world.RunFor(0.3f);
    TrayCookGive* tray = DrinkTray("Coffee", 0);
    int heard = 0;
    auto id = tray->onStartBurning.Subscribe([&heard] { ++heard; });
    tray->SetCooked();
    EXPECT_EQ(heard, 1);
    tray->onStartBurning.Unsubscribe(id);
    // Adds 10 where the first listener adds 1, so the sum tells who was called: 1 + 10 = 11.
    DrinkTray("Coffee", 1)->onStartBurning.Subscribe([&heard] { heard += 10; });
    world.RunFor(2.0f);
    EXPECT_EQ(heard, 11);
    DrinkTray("Coffee", 1)->onStartBurning.Clear();
    // Empties the slot first, so SetCooked has no food to act on and must not notify the fresh
    // listener.
    tray->RemoveFood(tray->Food());
    tray->onStartBurning.Subscribe([&heard] { ++heard; });
    tray->SetCooked();
    EXPECT_EQ(heard, 11) << "never for an empty slot";
}

TEST_F(DrinkStationsTest, AMilkshakeAndACocaAreServedThroughTheGiveQueueAndRefill) {
    Open();
    world.RunFor(4.1f);
    Customer* guest = AddCustomer("Guest", 5, {{"MilkShake"}, {"Coca"}});
    Tray("Shaker", 2)->Release();
    Tray("Coca", 1)->Release();
    // These trays hand over through the queue, so nothing has left the order in the frame of the
    // taps.
    EXPECT_EQ(guest->FoodOrder.size(), 2u) << "queued, not yet given";
    world.RunFor(0.1f);
    EXPECT_TRUE(guest->FoodOrder.empty());
    EXPECT_EQ(Station<Machines::MilkShakerMachine>("Shaker")->countFood.Value(), 3);
    EXPECT_EQ(Station<CocaMachine>("Coca")->countFood.Value(), 2);
    EXPECT_EQ(StateOf(FoodOn("Shaker", 2)), GD::EFoodState::Fresh);
    EXPECT_EQ(StateOf(FoodOn("Coca", 1)), GD::EFoodState::Fresh);
    // The refills need a full cook of their own, so the wait is as long as the first one.
    world.RunFor(4.1f);
    EXPECT_EQ(StateOf(FoodOn("Shaker", 2)), GD::EFoodState::Cooked);
    EXPECT_EQ(StateOf(FoodOn("Coca", 1)), GD::EFoodState::Cooked);
}

TEST_F(DrinkStationsTest, ASmokeWithoutItsSkeletonIsSkippedWithALogLine) {
    Open();
    auto* oven = Station<Machines::ClickSpawnMachineOneClock>("Oven");
    // The component has no skeleton on its object. That is logged as soon as it is added, which is
    // why the first expectation stands before the smoke is used.
    auto* bare = Engine::GameObject::Create("BareSmoke")->AddComponent<SmokeEffectController>();
    world.ExpectLogged(Engine::LogLevel::Error, "has no skeleton; it will not play");
    oven->smoke = bare;
    EXPECT_NO_THROW(oven->SpawnFood());
    world.ExpectLogged(Engine::LogLevel::Error, "'start' skipped");
    // Past the end of the bake, where the second smoke call is skipped in the same way as the
    // first.
    world.RunFor(2.1f);
    world.ExpectLogged(Engine::LogLevel::Error, "'cooked' skipped");
    EXPECT_EQ(FoodsOn("Oven").size(), 3u) << "the bake went on";
}

}  // namespace
}  // namespace KitchenTesting
