/*
 * Checks which foods may be added next to a dish, given its last food and that food's step. The
 * answer is gathered over the handle's products: a product offers its next static step or, once
 * the static chain is done, what is left of its dynamic chain. Each test writes ProductData
 * directly and compares the full list, including order and repeats. The last test covers how the
 * handle registers itself and how it reads the third mission's kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/TestWorld.h"
#include "foundation/core/ServiceLocator.h"
#include "level/GameplayDataHandle.h"

namespace {

namespace GD = Panterra::GameData;
using Names = std::vector<std::string>;

// Sets the two chains alone, as the lookup under test goes by these and not by id or type.
GD::ProductData Product(Names staticChain, Names dynamicChain) {
    GD::ProductData p;
    p.staticChain = std::move(staticChain);
    p.dynamicChain = std::move(dynamicChain);
    return p;
}

struct FetchNextFoodProductTest : ::testing::Test {
    Engine::TestWorld world;
    GD::GameplayDataHandle* handle =
        Engine::GameObject::Create("GameplayDataHandle")->AddComponent<GD::GameplayDataHandle>();
};

TEST_F(FetchNextFoodProductTest, StaticThenDynamicChain) {
    handle->ProductData = {Product({"A", "B"}, {"x", "y"})};
    struct Case {
        Names dish;
        std::string current;
        int index;
        bool ignorDoubleTopping;
        Names expected;
    };
    // The index is the step of the current food. A at 0 gives the next static step, B. B at 1 ends
    // the static chain and opens the whole dynamic chain, x and y. From index 2 on, the current
    // food must be in the dynamic chain. A food that does not match the step at its index gives
    // nothing, and neither does an index of -1.
    const Case cases[] = {
        {{"A"}, "A", 0, false, {"B"}},
        {{"A", "B"}, "B", 1, false, {"x", "y"}},
        {{"A", "B", "x"}, "x", 2, false, {"y"}},
        {{"A", "B", "x", "y"}, "y", 3, false, {}},
        {{"A", "B", "x"}, "x", 2, true, {"y"}},
        {{"A", "B", "y"}, "y", 2, true, {"x"}},
        {{"A", "B"}, "A", 1, false, {}},  // the step at 1 is B, not A
        {{"A"}, "B", 0, false, {}},
        {{"A", "B", "z"}, "z", 2, false, {}},  // not in the dynamic chain
        {{"A"}, "A", -1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current + " at " + std::to_string(c.index) + (c.ignorDoubleTopping ? " ignoring" : ""));
        EXPECT_EQ(handle->FetchNextFoodProduct(c.dish, c.current, c.index, c.ignorDoubleTopping), c.expected);
    }
}

TEST_F(FetchNextFoodProductTest, OnlyTheFirstOccurrenceOfCurrentLeavesTheDynamicChain) {
    // A topping that may go on twice.
    handle->ProductData = {Product({"Rice"}, {"Tuna", "Tuna", "Egg"})};
    // Ignoring double toppings removes one Tuna from {Tuna, Tuna, Egg} and leaves {Tuna, Egg}. The
    // next line gives the same with two on the dish, since the dish's contents are not looked at.
    EXPECT_EQ(handle->FetchNextFoodProduct({"Rice", "Tuna"}, "Tuna", 1, true), (Names{"Tuna", "Egg"}));
    EXPECT_EQ(handle->FetchNextFoodProduct({"Rice", "Tuna", "Tuna"}, "Tuna", 2, true), (Names{"Tuna", "Egg"}));
    // Without ignoring, what the dish holds is left out first.
    EXPECT_EQ(handle->FetchNextFoodProduct({"Rice", "Tuna"}, "Tuna", 1, false), (Names{"Egg"}));
}

TEST_F(FetchNextFoodProductTest, EveryTakingPartProductAddsInListOrderWithRepeats) {
    handle->ProductData = {Product({"Bun", "Patty"}, {"Cheese", "Tomato"}), Product({"Bun", "Patty", "Cheese"}, {}),
                           Product({"Bun", "Sausage"}, {}), Product({"Bun"}, {"Cheese"})};
    // Both Patty products add their own entry, so Patty comes twice. The last product has only Bun
    // as its static chain and already offers its dynamic Cheese.
    EXPECT_EQ(handle->FetchNextFoodProduct({"Bun"}, "Bun", 0, false), (Names{"Patty", "Patty", "Sausage", "Cheese"}));
    // The first product has finished its static chain and offers Cheese and Tomato. The second
    // still has Cheese as its static step. The other two do not accept Patty at step 1.
    EXPECT_EQ(handle->FetchNextFoodProduct({"Bun", "Patty"}, "Patty", 1, false), (Names{"Cheese", "Tomato", "Cheese"}));
    // Only the first product has something left. Cheese is the last step of the second, and the
    // only topping of the fourth.
    EXPECT_EQ(handle->FetchNextFoodProduct({"Bun", "Patty", "Cheese"}, "Cheese", 2, false), (Names{"Tomato"}));
    // A product without chains takes no part and adds nothing.
    handle->ProductData.push_back(Product({}, {}));
    EXPECT_EQ(handle->FetchNextFoodProduct({"Bun"}, "Bun", 0, false), (Names{"Patty", "Patty", "Sausage", "Cheese"}));
}

TEST_F(FetchNextFoodProductTest, TheHandleIsKeptAcrossScenesAndFoundInTheLongLivedTable) {
    EXPECT_EQ(ServiceLocator::Instance().Resolve<GD::GameplayDataHandle>(), handle);
    handle->MissionTier3 = GD::StringIntSerialize{"Burn", 1};
    EXPECT_EQ(handle->MissionTier3Kind(), GD::EMission::Burn);
    handle->MissionTier3 = GD::StringIntSerialize{"Nonsense", 1};
    // A name that is no mission kind gives an empty result and not a default kind.
    EXPECT_EQ(handle->MissionTier3Kind(), std::nullopt);
    handle->Disposable();
    world.Step();
    EXPECT_FALSE(ServiceLocator::Instance().Contains<GD::GameplayDataHandle>());
}

}  // namespace
