/*
 * Follows a pizza from a bare base on a preparation tray, through its toppings and the oven, to a
 * customer, a plate or the bin. A new base is laid when a pizza leaves for the oven, so a test
 * that still needs the old one keeps its pointer from before the release. Releasing a baked pizza
 * tries the customers first and the free plates second; if neither takes it, it stays in the oven
 * and goes on to burn. The toppings travel with the pizza and change their pictures along with it.
 */
#include "engine/anim/Animator.h"
#include "engine/ui/Mask.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/food/CookableTopping.h"
#include "kitchen/food/Pizza.h"
#include "kitchen/tray/TrayPizza.h"
#include "kitchen/tray/TrayPizzaOven.h"
#include "tests/kitchen/tray/TraysKitchen.h"

namespace TrayTesting {
namespace {

using Brasswick::Panterra::Core::Food::CookableTopping;
using Brasswick::Panterra::Core::Food::IGive;
using Brasswick::Panterra::Core::Food::Pizza;

// A pizzeria: two preparation trays, an oven of two trays (bake 2 s, burn 3 s), a plate of two and a bin.
class PizzaTraysTest : public TraysKitchen {
protected:
    void SetUp() override {
        // Machine and product records are assigned, not appended, so the ones listed here are the
        // only ones these tests see.
        data->MachineData = {MachineRecord("PizzaPreparePlate", {2}, 0, 0), MachineRecord("PizzaOven", {2}, 2, 3),
                             MachineRecord("PizzaPlate", {2}, 0, 0), MachineRecord("RecycleBin", {1}, 0, 0)};
        for (const char* m : {"PizzaPreparePlate", "PizzaOven", "PizzaPlate", "RecycleBin"}) OwnMachine(m, 1);
        for (const char* f : {"Pizza", "PizzaTomatoSauce", "Mozzarella", "Oregano"}) {
            data->FoodData.push_back(FoodRecord(f));
            OwnFood(f, 1);
        }
        data->ProductData = {Product(1, {"Pizza", "PizzaTomatoSauce"}, {"Mozzarella"}),
                             Product(2, {"Pizza", "Oregano"})};
    }
    void Open() {
        LoadKitchen("pizzeria_kitchen.json");
        Begin();
    }
    Pizza* Base(int tray) { return FoodOn<Pizza>("Prep", tray); }
    TrayPizza* Prep(int i) { return dynamic_cast<TrayPizza*>(Tray("Prep", i)); }
    TrayPizzaOven* Oven(int i) { return dynamic_cast<TrayPizzaOven*>(Tray("Oven", i)); }
    // The mask sits on the oven's food container. It is enabled while a pizza is inside and
    // disabled once the pizza has left.
    Engine::Mask* Mouth(int i) { return Oven(i)->FoodContainer()->GetComponent<Engine::Mask>(); }
    // The peel marks a pizza that can be taken out: hidden when the pizza goes in, shown once it
    // is baked, and hidden again when it leaves.
    bool PeelShown(int i) { return Oven(i)->pizzaSpoon->gameObject().activeSelf(); }
    // A topping straight onto the pizza of a preparation tray.
    void Top(int tray, const char* topping) { Spawn(topping)->Move(Base(tray), nullptr, nullptr); }
    // A pizza topped with sauce and cheese from the dispensers, into oven tray 0, baked.
    Pizza* BakedPizza() {
        Tap("Sauce");
        Tap("Cheese");
        // Fetched before the release, because afterwards Base(0) returns the newly laid base and
        // not the pizza in the oven.
        Pizza* pizza = Base(0);
        Prep(0)->Release();
        // Just past the 2 s bake, which leaves the caller about 2.9 s before the pizza burns.
        world.RunFor(2.1f);
        return pizza;
    }
    static std::string Picture(FoodBase* food) { return food->foodImage->sprite; }
};

TEST_F(PizzaTraysTest, TheFirstFrameLaysABaseOnEveryPreparationTray) {
    Open();
    world.RunFor(0.5f);  // past the placing punch
    for (int i : {0, 1}) {
        ASSERT_NE(Base(i), nullptr) << i;
        EXPECT_FLOAT_EQ(Base(i)->transform().localScale.x, 1);
        EXPECT_FALSE(Base(i)->isCookable());
    }
}

TEST_F(PizzaTraysTest, OnlyAPizzaWithACookableToppingGoesIntoAFreeOven) {
    Open();
    Pizza* pizza = Base(0);
    // Toppings added one after the other: bare, with a plain one, then with a cookable one.
    struct Step {
        const char* topping;
        bool goesIn;
    };
    // The steps build on one another: a refused pizza stays on its tray and keeps its toppings for
    // the next round. The sauce has to come last, since the pizza then leaves for the oven.
    for (const Step& step : {Step{nullptr, false}, Step{"Herbs", false}, Step{"Sauce", true}}) {
        SCOPED_TRACE(step.topping ? step.topping : "bare");
        if (step.topping) Top(0, step.topping);
        EXPECT_EQ(pizza->isCookable(), step.goesIn);
        Prep(0)->Release();
        EXPECT_EQ(Oven(0)->Food() == pizza, step.goesIn);
        EXPECT_EQ(Base(0) == pizza, !step.goesIn);
    }
    EXPECT_FLOAT_EQ(pizza->transform().localScale.x, 0.8f);
    EXPECT_TRUE(Mouth(0)->enabled());
    EXPECT_FALSE(PeelShown(0));
    ASSERT_NE(Base(0), nullptr) << "a new base is laid out";
    world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(Base(0)->transform().localScale.x, 1);
}

TEST_F(PizzaTraysTest, AFullOvenLeavesThePizzaOnItsTray) {
    Open();
    // Each round tops the base laid after the previous release. The first two pizzas fill the two
    // oven trays, and the third finds no room.
    for (int round = 0; round < 3; ++round) {
        Top(0, "Sauce");
        Prep(0)->Release();
    }
    EXPECT_NE(Oven(0)->Food(), nullptr);
    EXPECT_NE(Oven(1)->Food(), nullptr);
    ASSERT_NE(Base(0), nullptr);
    EXPECT_TRUE(Base(0)->isCookable()) << "the third pizza waits for room";
}

TEST_F(PizzaTraysTest, ABakedPizzaShowsThePeelAndItsToppingsBakeWithIt) {
    Open();
    int burning = 0;
    Oven(0)->onStartBurning.Subscribe([&burning] { ++burning; });
    Pizza* pizza = BakedPizza();
    EXPECT_EQ(burning, 1);
    EXPECT_TRUE(PeelShown(0));
    EXPECT_EQ(Picture(pizza), "pizza_baked_1");
    // Toppings are listed in the order they were added, so the sauce is at index 0 and the cheese
    // at index 1.
    ASSERT_EQ(pizza->listTopping.size(), 2u);
    EXPECT_EQ(Picture(pizza->listTopping[0].Get()), "sauce_baked_1");
    EXPECT_EQ(Picture(pizza->listTopping[1].Get()), "cheese_baked_1");
    // The waits add up to 5.2 s, past the burn point at 2 + 3 = 5 s. The counter must still read
    // 1, as the event belongs to the start of the burn clock and is not repeated when the pizza
    // burns.
    world.RunFor(3.1f);
    EXPECT_EQ(burning, 1);
    EXPECT_EQ(StateOf(pizza), EFoodState::Burned);
    EXPECT_EQ(Picture(pizza->listTopping[0].Get()), "sauce_burned_1");
}

TEST_F(PizzaTraysTest, ABakedPizzaGoesStraightToTheLeastPatientCustomerWhoOrderedIt) {
    Open();
    Customer* calm = AddCustomer("Calm", 40, {{"Pizza", "PizzaTomatoSauce", "Mozzarella"}});
    // Added second but with the smaller patience, 10 against 40, so serving by order of arrival
    // would pick the wrong customer and fail the test.
    Customer* hurried = AddCustomer("Hurried", 10, {{"Pizza", "PizzaTomatoSauce", "Mozzarella"}});
    Pizza* pizza = BakedPizza();
    Oven(0)->Release();
    EXPECT_EQ(Oven(0)->Food(), nullptr);
    EXPECT_TRUE(hurried->FoodOrder.empty());
    EXPECT_EQ(calm->FoodOrder.size(), 1u);
    EXPECT_EQ(Tray("Plate", 0)->Food(), nullptr) << "the plate is not used";
    EXPECT_FALSE(Mouth(0)->enabled());
    EXPECT_FALSE(PeelShown(0));
    EXPECT_FALSE(Oven(0)->CurrentTime()->IsPlaying()) << "the burn clock ends with the give";
    // The pizza outlives the give while it flies to the customer, so the Ref can still be taken
    // here and later shows that the object is gone.
    Engine::Ref<Pizza> flying = pizza;
    world.RunFor(1);
    EXPECT_FALSE(flying) << "flown to the customer and gone";
}

TEST_F(PizzaTraysTest, APizzaNobodyOrderedShakesTheOvenAndSlidesOntoAFreePlate) {
    Open();
    auto* shaker = Mouth(0)->gameObject().GetComponent<Engine::Animator>();
    // No customer has been added, so the release finds no order and falls through to the plates.
    Pizza* pizza = BakedPizza();
    const int shakes = shaker->TriggerCount("scale");  // the pizza's arrival punches it too
    Oven(0)->Release();
    EXPECT_EQ(shaker->TriggerCount("scale"), shakes + 1);
    ASSERT_EQ(Tray("Plate", 0)->Food(), pizza);
    EXPECT_EQ(Oven(0)->Food(), nullptr);
    EXPECT_FALSE(PeelShown(0));
    EXPECT_EQ(Picture(pizza), "pizza_plate_1");
    EXPECT_EQ(Picture(pizza->listTopping[1].Get()), "cheese_plate_1");
    // Longer than the roughly 2.9 s the pizza had left in the oven, so a burn clock still running
    // would have burned it.
    world.RunFor(4);
    EXPECT_EQ(StateOf(pizza), EFoodState::Cooked) << "it no longer burns on the plate";

    // With both plate trays taken the next one stays in the oven, burns, and is thrown away.
    Tray("Plate", 1)->SetFood(Spawn("Herbs"), 0, 0);
    // Works a second time because the first pizza freed oven tray 0 and a new base lies on
    // preparation tray 0.
    Pizza* second = BakedPizza();
    Oven(0)->Release();
    EXPECT_EQ(Oven(0)->Food(), second);
    world.RunFor(3.1f);
    EXPECT_EQ(StateOf(second), EFoodState::Burned);
    Oven(0)->DoubleClick();
    EXPECT_EQ(Oven(0)->Food(), nullptr);
    EXPECT_TRUE(second->gameObject().IsDestroyed()) << "thrown into the bin";
}

TEST_F(PizzaTraysTest, TheHelpersGiveHandsOverOnlyABakedPizza) {
    Open();
    Customer* hungry = AddCustomer("Hungry", 20, {{"Pizza", "PizzaTomatoSauce", "Mozzarella"}});
    Tap("Sauce");
    Tap("Cheese");
    Prep(0)->Release();
    // The same call is made twice through the interface. While the pizza bakes it changes neither
    // the oven nor the order; after the 2 s bake it serves the customer.
    IGive* give = Oven(0);
    give->GiveProduct();
    EXPECT_NE(Oven(0)->Food(), nullptr) << "still baking";
    EXPECT_EQ(hungry->FoodOrder.size(), 1u);
    world.RunFor(2.1f);
    give->GiveProduct();
    EXPECT_EQ(Oven(0)->Food(), nullptr);
    EXPECT_TRUE(hungry->FoodOrder.empty());
}

}  // namespace
}  // namespace TrayTesting
