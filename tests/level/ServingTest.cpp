/*
 * Plays the serving of customers from the dish to the coins in the real gameplay scene with its
 * own display. A test opens the level, stops the spawner and places customers with known orders,
 * then serves them either through the kitchen and the give queue or directly. Payment, likes and
 * dish counts arrive later than the serve, when their animations end, so the tests let time run
 * before they read the totals. Patience is set by writing the customer's remaining wait time.
 */
#include <gtest/gtest.h>

#include "kitchen/machine/SpawnFoodMachine.h"
#include "kitchen/tray/TrayContainer.h"
#include "level/ComboControl.h"
#include "tests/level/LevelWorld.h"

namespace LevelTesting {
namespace {

using Brasswick::Panterra::Core::KitchenLayout;

class ServingTest : public LevelWorld {
protected:
    // Begin() runs the frame in which the level starts, and the spawner is held after it, so the
    // customers a test meets are the ones it places itself.
    void Open(Kitchen kitchen = Kitchen::Burger) {
        Load(Display::Scene, kitchen);
        Begin();
        HoldSpawner();
    }
    // Looks through every loaded scene, since the kitchen's objects need not be in the scene that
    // was loaded last. Gives null when no scene has the path.
    static Engine::GameObject* Find(const std::string& path) {
        for (auto& scene : Engine::World::Current().Scenes())
            if (auto* g = scene->FindByPath(path)) return g;
        return nullptr;
    }
    void Tap(const char* dispenser) {
        auto* g = Find(KitchenLayout::DispenserPath(dispenser));
        ASSERT_TRUE(g) << dispenser;
        g->GetComponent<SpawnFoodMachine>()->Release();
    }
    // Takes 0 or 1, as the burger kitchen has two plates. The result of Find is used unchecked, so
    // other kitchens must not call this.
    TrayContainer* Plate(int i) { return Find(KitchenLayout::TrayPath("Plate", i))->GetComponent<TrayContainer>(); }
    // A dish made on plate tray 0 and handed over through the level's give queue.
    void Give(bool cheese = false) {
        // Buns go first because they are what lands on a tray; cheese is only added to a dish
        // already there. The closing 0.1 seconds let the queue deliver, yet are short enough that
        // the hand-over is still going on when Give returns.
        Tap("Buns");
        if (cheese) Tap("Cheese");
        world.Step();
        ASSERT_TRUE(Plate(0)->Food());
        Plate(0)->Release();
        world.RunFor(0.1f);
    }
    // Hands over the first item of the order without any dish, so it also works in the kitchen
    // that has only a bin.
    void Serve(Customer* c) { c->ReceivedFood(0, nullptr, &spawner->transform()); }
};

TEST_F(ServingTest, TheLeastPatientMatchingCustomerIsServedAndEachItemButTheLastRestoresPatience) {
    Open();
    Customer* hurried = StandingCustomer(1, {1, 1, 1});
    Customer* calm = StandingCustomer(2, {1});
    Customer* cheesy = StandingCustomer(3, {2});
    hurried->_waitTimeLeft = 8;
    calm->_waitTimeLeft = 20;
    // The cheesy customer has the least patience of all but did not order plain buns. Matching the
    // dish comes first, and patience only decides among those who match.
    cheesy->_waitTimeLeft = 1;  // wants something else
    Give();
    ASSERT_EQ(hurried->FoodOrder.size(), 2u);
    EXPECT_EQ(calm->FoodOrder.size(), 1u);
    EXPECT_EQ(cheesy->FoodOrder.size(), 1u);
    EXPECT_TRUE(hurried->isReceivingFood);

    calm->Leave();  // from now on only the hurried customer waits for buns
    struct Case {
        float leftAtServe, afterHandOver;
    };
    // Patience is frozen while the hand-over lasts, then comes back (capped); the last item adds nothing.
    hurried->_waitTimeLeft = 5;
    // The serve restores 10 seconds, the recovery set in the level data: 5 becomes 15.
    world.RunFor(0.3f);
    EXPECT_FALSE(hurried->isReceivingFood);
    EXPECT_NEAR(hurried->GetWaitTime(), 15, 0.05f);
    // The second serve would give 25 + 10 = 35 and is capped at the pool of 30. The third takes
    // the last item, so 12 stays 12.
    for (Case k : {Case{25, 30}, Case{12, 12}}) {
        SCOPED_TRACE(k.leftAtServe);
        Give();
        hurried->_waitTimeLeft = k.leftAtServe;
        world.RunFor(0.3f);
        EXPECT_NEAR(hurried->GetWaitTime(), k.afterHandOver, 0.05f);
    }
    EXPECT_TRUE(hurried->FoodOrder.empty());
    // The strike-offs settle, the customer leaves its stand and walks out happy.
    world.RunFor(1);
    EXPECT_EQ(hurried->OrdersLeft, 0);
    EXPECT_EQ(hurried->customerState, ECustomerState::Leave);
    EXPECT_TRUE(hurried->_isMoveOut || hurried->GetComponent<CustomerAnimationController>()->isPlayAnim);
}

TEST_F(ServingTest, ACoinLevelPaysProfitsAndTipsThroughTheCoinDropOnlyForAWholeOrder) {
    Open();
    Customer* whole = StandingCustomer(1, {2});
    Customer* half = StandingCustomer(2, {2, 1});
    // Both customers want the cheeseburger, and the low patience makes sure this one gets it.
    whole->_waitTimeLeft = 3;
    Give(true);
    world.RunFor(0.3f);
    EXPECT_EQ(whole->_totalPay, 12);  // buns 5, cheese 7
    EXPECT_EQ(whole->_tips, 2);
    Give(false);  // the bun alone goes to the half-served customer
    world.RunFor(0.3f);
    EXPECT_EQ(half->_totalPay, 5);
    EXPECT_EQ(half->_tips, 1);

    // The whole order leaves once its tick settles: the coin drops, the tip comes at the drop, the coins
    // when the coin arrives.
    ASSERT_TRUE(world.RunUntil([&] { return whole->customerState == ECustomerState::Leave; }, 2));
    EXPECT_EQ(level->_currentCoin, 0);
    // The total first reaches 2, the tip alone, and then 2 + 12 = 14 when the coin arrives.
    // Waiting for exact values in this order would fail if both were paid together.
    ASSERT_TRUE(world.RunUntil([&] { return level->_currentCoin == 2; }, 1)) << level->_currentCoin;
    ASSERT_TRUE(world.RunUntil([&] { return level->_currentCoin == 14; }, 1)) << level->_currentCoin;

    // The half-served customer runs out of patience: nothing more is paid.
    half->_waitTimeLeft = 0;
    world.RunFor(2);
    EXPECT_EQ(half->customerState, ECustomerState::Leave);
    // The 5 and the tip of 1 gathered by the half-served customer are lost, otherwise the total
    // would be 20.
    EXPECT_EQ(level->_currentCoin, 14);
}

TEST_F(ServingTest, ServesInARowPayComboCoinsFromTheThird) {
    Open(Kitchen::Bin);
    Customer* a = StandingCustomer(1, {1, 1, 1});
    Customer* b = StandingCustomer(2, {1, 1});
    std::vector<int> combo;
    // The serves alternate between two customers because the row belongs to the level and not to a
    // customer.
    for (Customer* c : {a, a, b, a, b}) {
        Serve(c);
        combo.push_back(level->_currentComboCoin);
        world.RunFor(0.5f);
    }
    // These are running totals: the third serve adds 10, the fourth and fifth 15 each. The level's
    // coins end at 40, the last total, and not at the 75 that adding up the list would give. The
    // dishes earn nothing here, as this kitchen has no food records.
    EXPECT_EQ(combo, (std::vector<int>{0, 0, 10, 25, 40}));
    EXPECT_EQ(level->_currentCoin, 40);
}

TEST_F(ServingTest, ALikeShowingAtTheLastServeIsPaidAndAHiddenOneIsNot) {
    MainMission(GD::EMission::Like, 5);
    data->coinPerLike = 3;
    Open(Kitchen::Bin);
    Customer* happy = StandingCustomer(1, {1});
    Customer* sulky = StandingCustomer(2, {1});
    // Ten seconds left is low enough to hide the like, but the customer only notices in the next
    // frame, hence the step before the check.
    sulky->_waitTimeLeft = 10;
    world.Step();
    ASSERT_FALSE(sulky->_isLike);
    Serve(sulky);
    ASSERT_TRUE(happy->_isLike);
    Serve(happy);
    world.RunFor(3);
    EXPECT_EQ(level->_currentLike, 1);
    // One like at 3 coins. The sulky customer was served in full too, yet adds neither a like nor
    // coins.
    EXPECT_EQ(level->_currentCoin, 3);
    EXPECT_EQ(happy->customerState, ECustomerState::Leave);
    EXPECT_EQ(sulky->customerState, ECustomerState::Leave);
}

TEST_F(ServingTest, ADishLevelCountsADishPerTokenAlsoForACustomerWhoLeavesAngry) {
    MainMission(GD::EMission::Dish, 5);
    data->coinPerDish = 4;
    Open(Kitchen::Bin);
    Customer* angry = StandingCustomer(1, {1, 1});
    Customer* served = StandingCustomer(2, {1});
    Serve(angry);
    Serve(served);
    EXPECT_EQ(level->_currentDish, 0) << "counted when the token arrives";
    world.RunFor(0.6f);
    EXPECT_EQ(level->_currentDish, 2);
    // The angry customer got one of two items. Its dish stays in the count of 2, but only the
    // other customer's single dish is paid, 1 * 4 = 4.
    angry->_waitTimeLeft = 0;
    world.RunFor(1.5f);
    EXPECT_EQ(angry->customerState, ECustomerState::Leave);
    EXPECT_EQ(served->customerState, ECustomerState::Leave);
    EXPECT_EQ(level->_currentDish, 2);
    EXPECT_EQ(level->_currentCoin, 4) << "only the whole order is paid";
}

TEST_F(ServingTest, ServingTheMiddleOfThreeMovesTheOthersUpAndDownOnceItsTickSettles) {
    Open(Kitchen::Bin);
    Customer* c = StandingCustomer(1, {1, 2, 1});
    // The pictures are held from before the serve, because the list's indices may shift once the
    // middle one is struck off.
    Engine::Ref<Engine::GameObject> top = c->foodOrderPictures[0], bottom = c->foodOrderPictures[2];
    c->ReceivedFood(1, nullptr, &spawner->transform());
    // At 0.4 seconds the tick is still on the picture and nothing has moved. By 1.3 seconds it is
    // gone and the two that are left have closed up to 40 above and below the middle.
    world.RunFor(0.4f);
    EXPECT_FLOAT_EQ(top->transform().localPosition.y, 70);
    ASSERT_EQ(c->stickMarks.size(), 1u);
    world.RunFor(0.9f);
    EXPECT_FLOAT_EQ(top->transform().localPosition.y, 40);
    EXPECT_FLOAT_EQ(bottom->transform().localPosition.y, -40);
    EXPECT_TRUE(c->stickMarks.empty());
    EXPECT_EQ(c->OrdersLeft, 2);
    // An index outside the order serves nothing.
    c->ReceivedFood(5, nullptr, nullptr);
    world.ExpectLogged(Engine::LogLevel::Error, "no order item 5 to serve");
    EXPECT_EQ(c->FoodOrder.size(), 2u);
}

TEST_F(ServingTest, AReplayReusesThePooledCustomersAndCoins) {
    Open();
    Customer* c = StandingCustomer(1, {2});
    Give(true);
    ASSERT_TRUE(world.RunUntil([&] { return level->_currentCoin == 14; }, 3));
    // Remembers the copies by address before the scene is replaced, so that the second play can be
    // compared with the first.
    std::set<Engine::GameObject*> customers, coins;
    for (auto* g : Pool::Copies(spawner->customerModel)) customers.insert(g);
    for (auto* g : Pool::Copies(spawner->profitObject)) coins.insert(g);
    ASSERT_FALSE(customers.empty());
    ASSERT_FALSE(coins.empty());
    const std::size_t made = customers.size();
    (void)c;

    level->CleanUp();
    Engine::SceneManager::LoadNow("gameplay");
    booster = Engine::GameObject::Create("Services")->AddComponent<BoosterController>();  // as the first load had
    Brasswick::Panterra::Core::KitchenLayout::LoadJson(Engine::ParseJson(R"({ "name": "BurgerTruck", "machines": [
        { "name": "Bin", "type": "RecycleMachine", "machineType": "RecycleBin", "trays": 1 } ] })",
                                                                         "one-bin kitchen"),
                                                       "one-bin kitchen");
    // The reload made new controllers, so the pointers from the first play must be replaced before
    // the fixture's helpers use them again.
    auto& registry = ServiceLocator::Instance();
    level = registry.ResolveCache<GameplayController>();
    spawner = registry.ResolveCache<CustomerController>();
    world.Step();
    HoldSpawner();
    Customer* again = StandingCustomer(1, {2});
    ASSERT_TRUE(again);
    EXPECT_TRUE(customers.count(&again->gameObject())) << "a copy of the first play";
    EXPECT_EQ(Pool::Copies(spawner->customerModel).size(), made);
    // An empty order with something to pay looks like a whole order that was served, so leaving
    // drops a coin without a dish being made.
    again->FoodOrder.clear();
    again->_totalPay = 3;
    again->Leave();
    world.Step();
    bool reused = false;
    // The pool also lists copies that are idle, so a reused coin has to be both active now and
    // known from the first play.
    for (auto* g : Pool::Copies(spawner->profitObject)) reused = reused || (g->activeSelf() && coins.count(g));
    EXPECT_TRUE(reused);
}

}  // namespace
}  // namespace LevelTesting
