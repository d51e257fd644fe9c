/*
 * Exercises two stations whose looks depend on levels: juice trays that pour by themselves, and a
 * sashimi board that cuts into its own trays. Each fixture fills in the level's records and the
 * player's machines and food before it loads the layout and begins. The juice tests compare the
 * visible parts and running animations with the machine's level, then serve a guest from a shaker
 * that has no such level. The sashimi tests start a cut, wait out its second, and tap the slices
 * onto plates until no place is left.
 */
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/food/Sashimi.h"
#include "kitchen/machine/SashimiCuttingMachine.h"
#include "kitchen/tray/TrayJuiceMachine.h"
#include "kitchen/tray/TraySashimi.h"
#include "level/Customer.h"
#include "tests/kitchen/KitchenWorld.h"

namespace KitchenTesting {
namespace {

namespace Machines = Brasswick::Panterra::Core::Machine;
using Brasswick::Panterra::Core::Food::Sashimi;
using Brasswick::Panterra::Core::Food::SashimiBase;

// Any missing link on the way to the current animation gives an empty name, so an absent part
// shows up as a failed comparison instead of a null access.
std::string Playing(AnimationGraphicController* c) {
    auto* s = c ? c->SkeletonGraphic() : nullptr;
    auto* st = s ? s->GetAnimationState() : nullptr;
    auto cur = st ? st->GetCurrent(0) : nullptr;
    return cur ? cur->AnimationName() : "";
}

// The juice station of tests/fixtures/kitchen/juice_kitchen.json at the level the test gives, and a
// juice shaker whose glass tray has no parts.
class JuiceTrayTest : public KitchenWorld, public ::testing::WithParamInterface<int> {
protected:
    void Open(int juiceMachine) {
        data->MachineData = {MachineRecord("JuiceMachine", {1, 1, 1}, 1, 0), MachineRecord("JuiceShaker", {1}, 1, 0)};
        // The level lists both machines in either case; ownership decides which one takes part.
        // Passing 0 leaves the player with the shaker alone.
        if (juiceMachine > 0) OwnMachine("JuiceMachine", juiceMachine);
        else OwnMachine("JuiceShaker", 1);
        data->FoodData = {FoodRecord("Juice")};
        data->ProductData = {Product(1, {"Juice"})};
        OwnFood("Juice", 1);
        LoadKitchen("juice_kitchen.json");
        Begin();
    }
    AnimationGraphicController* Part(const std::string& name) {
        return Find(KitchenLayout::TrayPath("Juice", 0) + "/" + name)->GetComponent<AnimationGraphicController>();
    }
};

TEST_P(JuiceTrayTest, TheBodiesAndCupsByTheJuiceMachinesLevelAndThePourRunsUntilCooked) {
    const int level = GetParam();
    Open(level);
    auto* tray = dynamic_cast<TrayJuiceMachine*>(Tray("Juice", 0));
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->machineLevel, level);
    const std::string idle = "idle_lv" + std::to_string(level);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        AnimationGraphicController* body = Part("Body" + std::to_string(i));
        AnimationGraphicController* cup = Part("Cup" + std::to_string(i));
        // The level is also the number of parts shown: at level 2, bodies 0 and 1 are visible and
        // body 2 is hidden.
        EXPECT_EQ(body->gameObject().activeSelf(), i < level) << "level " << level;
        EXPECT_EQ(cup->gameObject().activeSelf(), i < level);
        if (i < level) {
            EXPECT_EQ(Playing(body), idle);
            EXPECT_EQ(Playing(cup), "idle");
        }
    }
    // Nothing is tapped here. A short run is enough for the machine to put the juice on its tray
    // and start pouring.
    world.RunFor(0.3f);
    ASSERT_NE(tray->Food(), nullptr);
    EXPECT_TRUE(Part("PouringCup")->gameObject().activeSelf());
    EXPECT_EQ(Playing(Part("Pouring")), "run_lv" + std::to_string(level));
    EXPECT_EQ(Playing(Part("PouringCup")), "run");
    // 1.3 s in total passes the 1 s cook time, which must send the pouring part back to its idle
    // animation and hide the cup.
    world.RunFor(1.0f);
    EXPECT_EQ(Playing(Part("Pouring")), idle) << "cooked";
    EXPECT_FALSE(Part("PouringCup")->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, JuiceTrayTest, ::testing::Values(1, 2, 3));

// A plain TEST_F has no parameter value even on this fixture, so GetParam must not be called here;
// that is why Open takes the level as an argument.
TEST_F(JuiceTrayTest, WithoutAJuiceMachineEntryTheTrayLogsOnceAndStillCooksAndGives) {
    Open(0);
    world.ExpectLogged(Engine::LogLevel::Error, "no \"JuiceMachine\" level");
    auto* tray = dynamic_cast<TrayJuiceMachine*>(Tray("Shaker", 0));
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->machineLevel, 0);
    auto* guest = Engine::GameObject::Create("Guest")->AddComponent<Customer>();
    guest->OrderPanel = Engine::GameObject::Create("GuestBubble");
    guest->totalWaitTime = 60;
    // 30 s of patience outlast the test's 1.7 s, so the guest cannot give up before being served.
    guest->_waitTimeLeft = 30;
    GD::ProductData juice;
    juice.id = 1;
    juice.elements = {"Juice"};
    guest->FoodOrder.push_back(juice);
    customers->ListStandingCustomer.Add(guest);
    world.RunFor(1.5f);
    ASSERT_NE(tray->Food(), nullptr);
    tray->Release();
    world.RunFor(0.2f);
    EXPECT_TRUE(guest->FoodOrder.empty());
}

// The sashimi kitchen of tests/fixtures/kitchen/sashimi_kitchen.json: another board of the same type
// first, then the board at level 2 with two sashimi trays, and the sashimi plate of two trays.
class SashimiBoardTest : public KitchenWorld {
protected:
    // The constructor runs anew for each test, so every test starts with an untouched board and
    // empty plates.
    SashimiBoardTest() {
        data->MachineData = {MachineRecord("SashimiBoard", {2, 2}, 1, 0), MachineRecord("SashimiPlate", {2}, 0, 0)};
        OwnMachine("SashimiBoard", 2);
        OwnMachine("SashimiPlate", 1);
        data->FoodData = {FoodRecord("Tuna")};
        data->ProductData = {Product(1, {"Tuna", "Tuna"})};
        OwnFood("Tuna", 2);
        LoadKitchen("sashimi_kitchen.json");
        Begin();
    }
    Machines::SashimiCuttingMachine* Board() {
        return dynamic_cast<Machines::SashimiCuttingMachine*>(MachineNamed("Board"));
    }
    TraySashimi* Cut(int i) { return dynamic_cast<TraySashimi*>(Tray("Board", i)); }
    Engine::GameObject* Part(const std::string& name) { return Find(KitchenLayout::MachinePath("Board") + "/" + name); }
    void CutBatch() {
        Board()->SpawnFood();
        // The cut takes 1 s, so after this wait the slices lie on the board's trays and can be
        // tapped.
        world.RunFor(1.1f);
    }
};

TEST_F(SashimiBoardTest, ABoardCutsIntoItsOwnTraysThoughAnotherBoardOfItsTypeStandsFirst) {
    EXPECT_TRUE(Part("Iced")->activeSelf());
    EXPECT_FALSE(Part("Cut")->activeSelf());
    EXPECT_EQ(Part("Cut")->GetComponent<Engine::Image>()->sprite, "tuna_cut_2") << "by machine level";
    EXPECT_EQ(Part("Iced")->GetComponent<Engine::Image>()->sprite, "tuna_iced_2");
    EXPECT_FLOAT_EQ(Cut(0)->offsetValue.x, 6) << "the offset of the tuna's level 2";
    Board()->SpawnFood();
    // The two pictures take turns: the iced fish shows at rest, the cut one while the knife runs,
    // and the iced one returns when the slices land.
    EXPECT_FALSE(Part("Iced")->activeSelf());
    EXPECT_TRUE(Part("Cut")->activeSelf());
    EXPECT_EQ(Playing(Part("Knife")->GetComponent<AnimationGraphicController>()), "animation");
    world.RunFor(1.1f);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(FoodOn<Sashimi>("Board", i), nullptr);
        EXPECT_FLOAT_EQ(FoodOn("Board", i)->transform().localPosition.y, 8);
        // The other board has the same type and comes first in the scene, so finding the trays by
        // machine type would have put the slices here.
        EXPECT_EQ(Tray("Other", i)->Food(), nullptr);
    }
    EXPECT_TRUE(Part("Iced")->activeSelf());
    EXPECT_FALSE(Part("Cut")->activeSelf());
}

TEST_F(SashimiBoardTest, ATapPutsTheCutOntoADishElseABaseIntoAFreePlateSlotElseKeepsIt) {
    auto* image = Cut(0)->GetComponent<Engine::Image>();
    // The tray takes taps only while it holds food, so the flag must change with each placing and
    // each removal, and stay on when a tap moves nothing.
    EXPECT_FALSE(image->raycastTarget) << "empty: no taps";
    CutBatch();
    EXPECT_TRUE(image->raycastTarget);
    Cut(0)->Release();
    auto* base = FoodOn<SashimiBase>("Plate", 0);
    ASSERT_NE(base, nullptr) << "no dish yet: a base into a free slot";
    EXPECT_EQ(base->FoodImage()->sprite, "tuna_base_plate_2");
    EXPECT_EQ(Cut(0)->Food(), nullptr);
    EXPECT_FALSE(image->raycastTarget);
    Cut(1)->Release();
    // The recipe is two slices of tuna, so this second one completes the dish, and the next slice
    // has to look for another place.
    EXPECT_EQ(base->ListFoodAdded, (std::vector<std::string>{"Tuna", "Tuna"})) << "onto the dish";
    EXPECT_EQ(base->ListFoodBaseAdded[1]->FoodImage()->sprite, "tuna_plate_2");
    EXPECT_EQ(FoodOn("Plate", 1), nullptr);

    CutBatch();
    Cut(0)->Release();
    ASSERT_NE(FoodOn<SashimiBase>("Plate", 1), nullptr) << "the full dish takes no more: the free slot";
    // Completes the dish in the second slot. Both plate slots now hold full dishes, so a slice
    // from the third batch can neither join a dish nor start one.
    Cut(1)->Release();
    CutBatch();
    // Remembered before the tap so that the check proves the same slice is still there, not a new
    // one in its place.
    FoodBase* kept = Cut(0)->Food();
    Cut(0)->Release();
    EXPECT_EQ(Cut(0)->Food(), kept) << "nowhere to go: kept";
    EXPECT_TRUE(image->raycastTarget);
}

}  // namespace
}  // namespace KitchenTesting
