/*
 * Checks how a level's data handle is filled from the player's progress and an attempt record, and
 * how it then draws customer orders. The fixture makes a player and a handle with three attempt
 * records. Its Prepare helpers call Initialize, which filters the lists at once and returns a
 * second step that grants the missing foods and machines when it is called. Tests that need exact
 * weights or products write the handle's public fields themselves, after Initialize or instead of
 * it. Orders are counted in TotalOrder on the handle, so the sequence of draws within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "data/userdata/UserDatabaseController.h"
#include "engine/base/Log.h"
#include "engine/task/Task.h"
#include "engine/testing/TestWorld.h"
#include "level/GameplayDataHandle.h"
#include "tests/level/LevelTestPlayer.h"

namespace {

namespace GD = Panterra::GameData;
using Names = std::vector<std::string>;

GD::FoodData Food(const std::string& type, int levelUnlock) {
    GD::FoodData f;
    f.name = f.type = type;
    f.levelUnlock = levelUnlock;
    return f;
}
GD::MachineData Machine(const std::string& type, int levelUnlock) {
    GD::MachineData m;
    m.name = m.type = type;
    m.levelUnlock = levelUnlock;
    return m;
}
// Leaves elements unset, so a test that finds them filled knows that the handle did it.
GD::ProductData Product(int id, const std::string& type, Names staticChain, Names dynamicChain = {}) {
    GD::ProductData p;
    p.id = id;
    p.type = type;
    p.staticChain = std::move(staticChain);
    p.dynamicChain = std::move(dynamicChain);
    return p;
}
// The pairs are value and weight: product id and weight in foodOrder, number of dishes and weight
// in dishes. So {3, 1} in dishes means three dishes in an order, with weight 1.
GD::Attempt Attempt(std::vector<GD::Int2Serialize> foodOrder, std::vector<GD::Int2Serialize> dishes, int max,
                    float fill) {
    GD::Attempt a;
    a.foodOrder = std::move(foodOrder);
    a.dishPerOrder = std::move(dishes);
    a.customerMax = max;
    a.customerFillingTime = fill;
    return a;
}
std::vector<int> Ids(const std::vector<GD::ProductData>& order) {
    std::vector<int> out;
    for (auto& p : order) out.push_back(p.id);
    return out;
}

struct DataHandle : ::testing::Test {
    // Declared before the handle because the constructor body creates game objects, which need a
    // running world.
    Engine::TestWorld world;
    GD::GameplayDataHandle* handle = nullptr;

    DataHandle() {
        LevelTesting::MakePlayer(10, 6);  // reached level 10, revealed up to 6: foods up to 6
        handle = Engine::GameObject::Create("GameplayDataHandle")->AddComponent<GD::GameplayDataHandle>();
        handle->LevelData.level = 5;
        // Three records told apart by everything they set.
        handle->LevelMission.attempt = {Attempt({{1, 5}, {2, 5}, {3, 5}}, {{1, 1}}, 2, 10),
                                        Attempt({{1, 1}, {3, 9}}, {{2, 1}}, 3, 8), Attempt({{2, 1}}, {{3, 1}}, 4, 6)};
    }

    // The map progress the level starter reads from the player on the main thread.
    static int MaxMapLevel() { return Panterra::UserData::UserDatabaseController::UserAssetMaxMapLevel(); }
    static int MapLevelUnlock() { return Panterra::UserData::UserDatabaseController::UserAssetCurrentMapLevelUnlock(); }

    // The burger restaurant: cheese is reached, pickles (level 7) are not.
    std::function<void()> Prepare(int loseStreak, GD::CustomerOrderData table = {}) {
        // Reads the player's progress for the caller, so this form belongs on the main thread. The
        // longer overload takes the two figures as arguments and can run on a worker.
        return Prepare(loseStreak, std::move(table), MaxMapLevel(), MapLevelUnlock());
    }
    std::function<void()> Prepare(int loseStreak, GD::CustomerOrderData table, int maxMapLevel, int mapLevelUnlock) {
        // The levels are picked around the bounds 6 and 10. Pickle (7) lies above 6 and takes
        // product 3 with it. Grill (6) sits exactly on the lower bound, Fryer (8) between the two
        // and Oven (12) above both.
        return handle->Initialize({Food("Bun", 1), Food("Cheese", 4), Food("Pickle", 7)},
                                  {Machine("Plate", 1), Machine("Grill", 6), Machine("Fryer", 8), Machine("Oven", 12)},
                                  {Product(1, "Burger", {"Bun"}, {"Cheese"}), Product(2, "Burger", {"Bun", "Cheese"}),
                                   Product(3, "Burger", {"Bun"}, {"Cheese", "Pickle"})},
                                  loseStreak, std::move(table), maxMapLevel, mapLevelUnlock);
    }
};

TEST_F(DataHandle, TheLoseStreakPicksTheAttemptRecord) {
    struct Case {
        int loseStreak;
        int customerMax;
    };
    // With three records, streaks 0 to 2 pick the record of that index. A streak of 5 is past the
    // end and uses the last record, with 4 customers, while the attempt count still reads 5.
    for (Case c : {Case{0, 2}, Case{1, 3}, Case{2, 4}, Case{5, 4}}) {
        SCOPED_TRACE(c.loseStreak);
        Prepare(c.loseStreak)();
        EXPECT_EQ(handle->attempt, c.loseStreak);
        EXPECT_EQ(handle->CustomerMax, c.customerMax);
    }
}

TEST_F(DataHandle, AReplayAfterALossStepsTheCustomersButKeepsTheWeights) {
    Prepare(1)();
    // Taken by value, since the handle changes below and the comparison needs the state from
    // before.
    const auto weights = handle->FoodOrder;
    EXPECT_EQ(weights, (std::vector<GD::Int2Serialize>{{1, 1}}));  // product 3 names pickles: dropped
    // Moves on from record 1 to record 2 and takes its 4 customers, 6 seconds and three-dish
    // weight. The product weights of record 2, {2, 1}, are not taken, so {1, 1} stays.
    handle->ChangeAttempt();
    EXPECT_EQ(handle->attempt, 2);
    EXPECT_EQ(handle->CustomerMax, 4);
    EXPECT_FLOAT_EQ(handle->CustomerFillingTime, 6);
    EXPECT_EQ(handle->DishPerOrder, (std::vector<GD::Int2Serialize>{{3, 1}}));
    EXPECT_EQ(handle->FoodOrder, weights);
    // The continue offers switch in full, weights included, and leave the attempt count.
    handle->SelectDataAttemp(0);
    // Record 0 also lists {3, 5}, but product 3 is left out of the weights here too, as it was on
    // the first load.
    EXPECT_EQ(handle->FoodOrder, (std::vector<GD::Int2Serialize>{{1, 5}, {2, 5}}));
    EXPECT_EQ(handle->CustomerMax, 2);
    EXPECT_EQ(handle->attempt, 2);
}

TEST_F(DataHandle, ProgressBoundsTheFoodsProductsAndMachines) {
    // Owned at level 3 before the grant, to show that granting leaves an owned food as it is and
    // does not reset it to level 1.
    UserDatabaseController::SetUserAssetFood("Bun", 3);
    // The returned step is kept and not called yet, so the lists can be checked while the player
    // still owns no new items.
    auto grant = Prepare(0);
    Names foods, machines;
    for (auto& f : handle->FoodData) foods.push_back(f.type);
    for (auto& m : handle->MachineData) machines.push_back(m.type);
    EXPECT_EQ(foods, (Names{"Bun", "Cheese"}));
    EXPECT_EQ(Ids(handle->ProductData), (std::vector<int>{1, 2}));          // 3 has pickles in its dynamic chain
    EXPECT_EQ(machines, (Names{"Plate", "Grill", "Fryer", "RecycleBin"}));  // the oven is beyond level 10
    // The recycle bin is not in the list given to Initialize. It is appended after the filtered
    // machines, with id 0 and a single upgrade of one slot.
    const auto& bin = handle->MachineData.back();
    EXPECT_EQ(bin.name, "Recycle Bin");
    EXPECT_EQ(bin.id, 0);
    // Asserted, not just expected, because the next line indexes the first upgrade.
    ASSERT_EQ(bin.upgrade.size(), 1u);
    EXPECT_EQ(bin.upgrade[0].slot, 1);

    // Nothing is granted until the step runs; then only what the player lacks, within the bound.
    EXPECT_FALSE(UserDatabaseController::UserAssetHasFood("Cheese"));
    grant();
    EXPECT_EQ(UserDatabaseController::UserAssetFoods(),
              (std::vector<GD::StringIntSerialize>{{"Bun", 3}, {"Cheese", 1}}));
    EXPECT_TRUE(UserDatabaseController::UserAssetHasMachine("Plate"));
    EXPECT_TRUE(UserDatabaseController::UserAssetHasMachine("Grill"));
    EXPECT_TRUE(UserDatabaseController::UserAssetHasMachine("RecycleBin"));
    EXPECT_FALSE(UserDatabaseController::UserAssetHasMachine("Fryer"));  // in the level, above the bound of 6
}

TEST_F(DataHandle, PreparedOnAWorkerTheGrantsRunOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id grantedOn;
    bool done = false;
    // The player's records are read on the main thread; the worker gets the figures.
    const int maxMapLevel = MaxMapLevel(), mapLevelUnlock = MapLevelUnlock();
    // The coroutine reaches its captures through this lambda object, so the lambda has to stay
    // alive until the coroutine is done. Calling a temporary lambda here would leave the captures
    // dangling after the first suspension.
    auto level = [&]() -> Engine::Task<> {
        // Filling the handle happens on the worker. The code after co_await continues on the main
        // thread, which is where the player's records may be changed.
        auto grant = co_await Engine::RunOnWorker([&] { return Prepare(0, {}, maxMapLevel, mapLevelUnlock); });
        grantedOn = std::this_thread::get_id();
        grant();
        done = true;
    };
    Engine::Run(level());
    // Waits for the worker's part only. The rest of the coroutine needs the next world step, so
    // Bun is still missing on the following line.
    Engine::WaitForWorkers();
    EXPECT_FALSE(UserDatabaseController::UserAssetHasFood("Bun"));
    world.Step();
    ASSERT_TRUE(done);
    EXPECT_EQ(grantedOn, mainThread);
    EXPECT_TRUE(UserDatabaseController::UserAssetHasFood("Bun"));
}

TEST_F(DataHandle, SortWaterFirstResolvesIdsAndSortsByTypeDescending) {
    handle->ProductData = {Product(1, "Burger", {"Bun"}, {"Cheese"}), Product(2, "IceTea", {"Cup", "Tea"}),
                           Product(3, "Icecream", {"Cone"}), Product(4, "Water", {"Glass"}),
                           Product(5, "burger", {"Bun"})};
    // Id 9 matches no product and is dropped, while id 1 is asked for twice and comes back twice.
    // Water goes first whatever its place in the alphabet.
    auto order = handle->SortWaterFirst({1, 9, 2, 3, 1, 5, 4});
    // Without case IceTea > Icecream ("t" > "c"); Burger and burger tie without case, then byte-wise 'b' > 'B'.
    EXPECT_EQ(Ids(order), (std::vector<int>{4, 2, 3, 5, 1, 1}));
    // The elements are the static chain followed by the dynamic one. They are set on the returned
    // copies and also on the handle's own product, as the next line shows.
    EXPECT_EQ(order.back().elements, (Names{"Bun", "Cheese"}));
    EXPECT_EQ(handle->ProductData[0].elements, (Names{"Bun", "Cheese"}));
    EXPECT_TRUE(handle->SortWaterFirst({7, 8}).empty());
}

TEST_F(DataHandle, DesignedOrdersCycleThroughTheRowAndBrokenRowsFallBack) {
    GD::CustomerOrderData table;
    GD::CustomerOrder row;
    row.Level = "5-1";
    row.order1 = "1,2";
    row.order2 = "3";
    row.order3 = "2";
    GD::CustomerOrder broken;
    broken.Level = "5-2";
    broken.order1 = "x, 2,,y";
    GD::CustomerOrder empty;
    empty.Level = "5-3";
    table.CustomerOrder = {row, broken, empty};
    table.ConvertToList();
    handle->Initialize(
        {Food("Bun", 1), Food("Cheese", 1)}, {},
        {Product(1, "Burger", {"Bun"}), Product(2, "Burger", {"Bun", "Cheese"}), Product(3, "Water", {"Cup"})}, 0,
        table, MaxMapLevel(), MapLevelUnlock())();
    // Set after Initialize, which writes both fields from the attempt record. With one product and
    // one dish count to choose from, a drawn order is certain to be {3}, so the fallback can be
    // checked exactly.
    handle->FoodOrder = {{3, 1}};
    handle->DishPerOrder = {{1, 1}};

    EXPECT_TRUE(handle->IsLevelDesigned(5, 1));
    EXPECT_FALSE(handle->IsLevelDesigned(5, 4));
    // The text 5-1 is also the end of 15-1, so this fails if levels are matched by part of their
    // name.
    EXPECT_FALSE(handle->IsLevelDesigned(15, 1));
    std::vector<std::vector<int>> served;
    // Customers count from 1 and the row holds three orders, so customer 4 gets order (4 - 1) % 3
    // = 0, the first one again. The last argument counts from 0 while the row names count from 1:
    // 0 selects row 5-1.
    for (int customer = 1; customer <= 5; ++customer)
        served.push_back(Ids(handle->SelectProductOrderByDesigned(customer, 5, 0)));
    EXPECT_EQ(served, (std::vector<std::vector<int>>{{1, 2}, {3}, {2}, {1, 2}, {3}}));
    EXPECT_EQ(handle->TotalOrder, 5);

    // Unparsable pieces are skipped; a row with no order, or no row, gives a drawn order.
    EXPECT_EQ(Ids(handle->SelectProductOrderByDesigned(1, 5, 1)), (std::vector<int>{2}));
    world.ExpectLogged(Engine::LogLevel::Error,
                       "designed order 'x, 2,,y' of 5-2 holds pieces that are not product ids");
    // Argument 2 selects row 5-3, which exists but has no orders, and argument 3 selects 5-4,
    // which has no row. Both end in the weighted draw.
    EXPECT_EQ(Ids(handle->SelectProductOrderByDesigned(1, 5, 2)), (std::vector<int>{3}));
    EXPECT_EQ(Ids(handle->SelectProductOrderByDesigned(1, 5, 3)), (std::vector<int>{3}));
    // Five designed orders and three more calls: an order counts once whether it was read from a
    // row or drawn.
    EXPECT_EQ(handle->TotalOrder, 8);
}

TEST_F(DataHandle, EmptyWeightsDrawOneDishOfProductOne) {
    handle->ProductData = {Product(1, "Burger", {"Bun"}), Product(2, "Water", {"Cup"})};
    handle->DishPerOrder.clear();
    handle->FoodOrder.clear();
    EXPECT_EQ(Ids(handle->SelectProductOrder()), (std::vector<int>{1}));
    handle->DishPerOrder = {{3, 1}};
    // Product 1 has weight 0 and cannot be drawn, so all three dishes are product 2.
    handle->FoodOrder = {{2, 4}, {1, 0}};
    EXPECT_EQ(Ids(handle->SelectProductOrder()), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(handle->TotalOrder, 2);
}

TEST_F(DataHandle, ADishLevelPrecountsItsOrdersAndCyclesThroughThem) {
    // The precount needs both missions: the time limit sets how many orders are prepared, and the
    // dish goal sets what they must add up to.
    handle->EMissionTier1 = GD::EMission::Time;
    handle->MissionTier1 = {"Time", 120};
    handle->EMissionTier2 = GD::EMission::Dish;
    handle->MissionTier2 = {"Dish", 40};
    handle->ProductData = {Product(1, "Burger", {"Bun"})};
    handle->FoodOrder = {{1, 1}};
    handle->DishPerOrder = {{3, 1}};
    // The counts may differ between runs, so the test repeats and checks bounds instead of exact
    // values. The total has to reach the goal of 40 and may pass it by 2 at most.
    for (int run = 0; run < 20; ++run) {
        handle->GenerateNumberFoodInOrder();
        const auto& counts = handle->NumberFoodInOrderMissionDish;
        // Checked first because all_of is true for an empty list and would hide a missing
        // precount.
        ASSERT_EQ(counts.size(), 30u);
        EXPECT_TRUE(std::all_of(counts.begin(), counts.end(), [](int c) { return c >= 1 && c <= 3; }));
        const int sum = std::accumulate(counts.begin(), counts.end(), 0);
        EXPECT_GE(sum, 40);
        EXPECT_LE(sum, 42);
    }
    // Replaces the generated counts with a known pattern of ones and two marked entries, so an
    // order's size tells which entry it used. A weighted draw would give three dishes for order 1,
    // not two.
    handle->NumberFoodInOrderMissionDish.assign(30, 1);
    handle->NumberFoodInOrderMissionDish[0] = 2;
    handle->NumberFoodInOrderMissionDish[23] = 3;
    std::vector<std::size_t> sizes;
    for (int order = 1; order <= 25; ++order) sizes.push_back(handle->SelectProductOrder().size());
    EXPECT_EQ(sizes[0], 2u);
    // Order 24 reads entry 23 and order 25 returns to entry 0. The cycle is therefore 24 entries
    // long, shorter than the 30 that were prepared.
    EXPECT_EQ(sizes[23], 3u);
    EXPECT_EQ(sizes[24], 2u);  // order 25 uses entry 0 again

    // A limit too short for a cycle falls back to the weighted count.
    handle->MissionTier1 = {"Time", 4};
    EXPECT_EQ(handle->SelectProductOrder().size(), 3u);
    world.ExpectLogged(Engine::LogLevel::Error, "has no dish count for order");
    // Without a time mission there is no precount to follow. The cleared list is no obstacle, and
    // the weights give three dishes.
    handle->EMissionTier1 = GD::EMission::Customer;
    handle->MissionTier1 = {"Customer", 10};
    handle->NumberFoodInOrderMissionDish.clear();
    EXPECT_EQ(handle->SelectProductOrder().size(), 3u);
}

}  // namespace
