/*
 * Runs cooking stations through simulated play by tapping dispensers, letting time pass and
 * releasing trays, and checks where the food ends up. The fixture fills the shared data tables,
 * then Open() loads the kitchen layout and begins play, so a test that needs another machine level
 * or a booster sets it before that call. Food is followed from the tap to its station, through the
 * 1 s cook time, and on to a plate, a bento or a customer, with pictures, active parts and cook
 * state read back on the way. Some tests skip the station and move a spawned food straight onto a
 * tray.
 */
#include "engine/anim/AnimationState.h"
#include "engine/base/Json.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/food/BentoOmelette.h"
#include "kitchen/food/ChangeShapeFood.h"
#include "kitchen/food/FrogLegs.h"
#include "kitchen/food/Ramen.h"
#include "kitchen/food/Shrimp.h"
#include "kitchen/food/TomatoSauce.h"
#include "kitchen/food/Waffle.h"
#include "kitchen/tray/TrayBentoOmelettePan.h"
#include "kitchen/tray/TrayEscargotPan.h"
#include "kitchen/tray/TrayFrogPan.h"
#include "kitchen/tray/TrayMarzipanCatCooler.h"
#include "kitchen/tray/TrayPatisserieOven.h"
#include "kitchen/tray/TrayRamenPan.h"
#include "kitchen/tray/TrayShrimpGrill.h"
#include "kitchen/tray/TrayWaffle.h"
#include "tests/kitchen/tray/TraysKitchen.h"

namespace TrayTesting {
namespace {

namespace Food = Brasswick::Panterra::Core::Food;

// Pans, a grill, lidded stations and a waffle counter, each with its plate; every station cooks in 1 s and
// burns 3 s later.
class PanStationsTest : public TraysKitchen {
protected:
    void SetUp() override {
        // The list has three entries because some tests own these machines at level 2 or 3, while
        // the plates below stay at level 1 and have one.
        for (const char* m : {"RamenPan", "BentoOmelettePan", "ShrimpGrill", "FrogLegsPan", "EscargotPan",
                              "MarzipanCatCooler", "CroissantOven"}) {
            data->MachineData.push_back(MachineRecord(m, {1, 1, 1}, 1, 3));
            OwnMachine(m, 1);
        }
        // The last two arguments of the record are the cook and burn times; both are 0 here, as
        // these machines only hold food. The waffle maker is among them, so its test can hand a
        // waffle over right after the tap.
        for (auto [m, slots] : std::vector<std::pair<const char*, int>>{{"RamenBowl", 2},
                                                                        {"BentoBox", 1},
                                                                        {"ShrimpPlate", 2},
                                                                        {"FrogLegsPlate", 1},
                                                                        {"EscargotPlate", 1},
                                                                        {"MarzipanCatPlate", 1},
                                                                        {"CroissantPlate", 1},
                                                                        {"WaffleMaker", 1}}) {
            data->MachineData.push_back(MachineRecord(m, {slots}, 0, 0));
            OwnMachine(m, 1);
        }
        for (const char* f : {"Ramen", "Beef", "BentoRice", "BentoOmelette", "Shrimp", "FrogLegs", "Escargot",
                              "MarzipanCatPink", "Croissant", "Waffle", "TomatoSauce"}) {
            data->FoodData.push_back(FoodRecord(f));
            OwnFood(f, 1);
        }
        // Both bento products start from rice, so a bento holding only rice can still take either
        // the omelette or the tomato sauce.
        data->ProductData = {Product(1, {"Ramen"}, {"Beef"}), Product(2, {"BentoRice", "BentoOmelette"}),
                             Product(3, {"BentoRice", "TomatoSauce"})};
    }
    void Open() {
        LoadKitchen("pans_kitchen.json");
        Begin();
    }
    // The cast gives null for a tray of another type. That is recorded as a failure with the
    // machine name and index, but the test goes on and the caller gets the null.
    template <class T>
    T* TrayOf(const std::string& machine, int i = 0) {
        auto* t = dynamic_cast<T*>(Tray(machine, i));
        EXPECT_NE(t, nullptr) << machine << " " << i;
        return t;
    }
    // Looks under tray 0 only, which is enough because the stations asked for here have a single
    // tray each.
    Engine::GameObject* Part(const std::string& machine, const std::string& part) {
        return Find(KitchenLayout::TrayPath(machine, 0) + "/" + part);
    }
    static std::string Picture(FoodBase* food) { return food->foodImage->sprite; }
    // Reads animation track 0. A skeleton without a state, or with nothing playing, gives an empty
    // string, so a missing animation shows up as a failed comparison.
    static std::string Playing(AnimationGraphicController* a) {
        auto* st = a->SkeletonGraphic()->GetAnimationState();
        auto cur = st ? st->GetCurrent(0) : nullptr;
        return cur ? cur->AnimationName() : "";
    }
};

// The ramen carries both a pan and a dish object and shows one at a time. The move to the bowl
// swaps them and changes the noodle picture, while the food object itself stays the same.
TEST_F(PanStationsTest, TheRamenPanCooksNoodlesInPanViewAndPutsThemInTheBowl) {
    Open();
    auto* pan = TrayOf<TrayRamenPan>("Ramen");
    int burning = 0;
    pan->onStartBurning.Subscribe([&burning] { ++burning; });
    Tap("Noodles");
    auto* ramen = dynamic_cast<Food::Ramen*>(pan->Food());
    ASSERT_NE(ramen, nullptr);
    EXPECT_TRUE(ramen->pan->gameObject().activeSelf());
    EXPECT_FALSE(ramen->dish->gameObject().activeSelf());
    EXPECT_EQ(Picture(ramen), "noodles_pan_1");
    EXPECT_EQ(ramen->pan->dishImage->sprite, "pan_1") << "the pan at its machine's level";
    pan->Release();
    EXPECT_EQ(pan->Food(), ramen) << "not cooked yet";
    world.RunFor(1.1f);
    // The event marks the start of the burn clock, which comes when cooking ends at 1 s, and not
    // the moment the food is burned.
    EXPECT_EQ(burning, 1);
    pan->Release();
    EXPECT_EQ(pan->Food(), nullptr);
    ASSERT_EQ(Tray("Bowls", 0)->Food(), ramen);
    EXPECT_TRUE(ramen->dish->gameObject().activeSelf());
    EXPECT_FALSE(ramen->pan->gameObject().activeSelf());
    EXPECT_EQ(Picture(ramen), "noodles_bowl_1");
    // Cooked at 1 s, the ramen would burn at 4 s if its clock kept running. The two waits add up
    // to 4.2 s, so a clock still alive would show here.
    world.RunFor(3.1f);
    EXPECT_EQ(StateOf(ramen), EFoodState::Cooked) << "its burn clock ended when it left the pan";
}

// The fried omelette is not moved. On release the bento gains a new omelette object and the one in
// the pan is destroyed; with raw food, or with no bento waiting, the release changes nothing.
TEST_F(PanStationsTest, TheOmelettePanPutsAFreshOmeletteIntoTheWaitingBento) {
    Open();
    auto* pan = TrayOf<TrayBentoOmelettePan>("Omelette");
    Tap("Egg");
    FoodBase* fried = pan->Food();
    ASSERT_NE(fried, nullptr);
    pan->Release();
    EXPECT_EQ(pan->Food(), fried) << "not cooked: nothing";
    world.RunFor(1.1f);
    pan->Release();
    EXPECT_EQ(pan->Food(), fried) << "no bento waits: it stays";

    Tap("Rice");
    auto* bento = FoodOn<FoodProduct>("Bento", 0);
    ASSERT_NE(bento, nullptr);
    // A Ref reads false once its object is destroyed, which the raw pointer cannot tell. The step
    // after the release gives the destruction a frame to take effect before the Ref is read.
    Engine::Ref<FoodBase> friedRef = fried;
    pan->Release();
    EXPECT_EQ(pan->Food(), nullptr);
    world.Step();
    EXPECT_FALSE(friedRef) << "the pan's omelette is thrown out";
    ASSERT_EQ(bento->ListFoodAdded, (std::vector<std::string>{"BentoRice", "BentoOmelette"}));
    auto* fresh = dynamic_cast<Food::BentoOmelette*>(bento->ListFoodBaseAdded.back().Get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Picture(fresh), "omelette_bento_1");
    EXPECT_EQ(fresh->transform().GetSiblingIndex(), 1) << "at its MixOrder";
}

// This grill needs no release while there is room: when its shrimp is cooked, it puts new shrimp
// on both plate trays and destroys its own. One tap therefore yields two portions.
TEST_F(PanStationsTest, TheShrimpGrillFillsThePlateAndOtherwiseWaitsWithoutBurning) {
    Open();
    auto* grill = TrayOf<TrayShrimpGrill>("Grill");
    Tap("Shrimp");
    Engine::Ref<FoodBase> grilled = grill->Food();
    world.RunFor(1.1f);
    EXPECT_EQ(grill->Food(), nullptr);
    EXPECT_FALSE(grilled) << "the grilled shrimp is gone";
    for (int i : {0, 1}) {
        auto* shrimp = FoodOn<Food::Shrimp>("ShrimpPlate", i);
        ASSERT_NE(shrimp, nullptr) << i;
        EXPECT_EQ(Picture(shrimp), "shrimp_plate_1");
        EXPECT_TRUE(shrimp->dish->gameObject().activeSelf());
    }
    // The grill itself is empty at this point, so the false answer is about the plate trays, which
    // are both taken.
    EXPECT_FALSE(grill->CheckAtLeastHaveOneSlot());

    // The plate is full: the next one stays cooked, hears no message and gets no burn clock.
    Tap("Shrimp");
    FoodBase* waiting = grill->Food();
    // Listening begins before the cook time has passed, so a message sent at the moment the shrimp
    // is done would be caught.
    auto& heard = Listen(&waiting->gameObject());
    world.RunFor(1.1f);
    EXPECT_EQ(grill->Food(), waiting);
    EXPECT_EQ(StateOf(waiting), EFoodState::Cooked);
    EXPECT_TRUE(heard.empty());
    world.RunFor(5);
    EXPECT_EQ(StateOf(waiting), EFoodState::Cooked);
    // Freeing one plate tray does not by itself fetch the shrimp; the release does. This time the
    // waiting shrimp object itself moves, where the automatic filling made new ones.
    Tray("ShrimpPlate", 1)->RemoveFood(Tray("ShrimpPlate", 1)->Food());
    grill->Release();
    EXPECT_EQ(Tray("ShrimpPlate", 1)->Food(), waiting) << "a later tap moves it";
}

TEST_F(PanStationsTest, TheAvoidBurnMarkShowsWhileCoolingOnLiddedStationsAndOnceCookedOnPans) {
    booster->IsUsingAvoidBurn.Value(true);
    Open();
    world.RunFor(1.1f);  // the trays listen for the booster a second after their first frame
    // The flag is the mark's expected state during cooking, and its opposite is expected
    // afterwards. The cooler goes from shown to hidden, the ramen pan from hidden to shown.
    struct Case {
        const char* machine;
        const char* dispenser;
        bool whileCooking;
    };
    for (const Case& c :
         {Case{"Cooler", "Cat", true}, Case{"Patisserie", "Croissant", true}, Case{"Ramen", "Noodles", false}}) {
        SCOPED_TRACE(c.machine);
        Engine::GameObject* mark = Part(c.machine, "Mark");
        Tap(c.dispenser);
        EXPECT_EQ(mark->activeSelf(), c.whileCooking);
    }
    // One wait serves all three stations, since each was filled in the loop above and cooks in 1
    // s.
    world.RunFor(1.1f);
    for (const Case& c :
         {Case{"Cooler", "Cat", true}, Case{"Patisserie", "Croissant", true}, Case{"Ramen", "Noodles", false}}) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(Part(c.machine, "Mark")->activeSelf(), !c.whileCooking);
    }
}

TEST_F(PanStationsTest, LidsFollowTheMachinesLevelAndTheOvenBakesClosedOverItsGrill) {
    // SetUp() already owned both machines at level 1. These calls raise them to level 2 before
    // Open(), so the stations start out with their level 2 lid pictures.
    OwnMachine("MarzipanCatCooler", 2);
    OwnMachine("CroissantOven", 2);
    Open();
    for (const char* m : {"Cooler", "Patisserie"}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(Part(m, "Closed")->GetComponent<Engine::Image>()->sprite, "closed_2");
        EXPECT_EQ(Part(m, "Open")->GetComponent<Engine::Image>()->sprite, "open_2");
    }
    auto* oven = TrayOf<TrayPatisserieOven>("Patisserie");
    Tap("Croissant");
    FoodBase* croissant = oven->Food();
    EXPECT_EQ(croissant->transform().parent(), &oven->grill->transform());
    // The two lid pictures are alternatives: closed together with the skeleton animation while
    // baking, open without it once the 1 s is up.
    EXPECT_TRUE(Part("Patisserie", "Closed")->activeSelf());
    EXPECT_FALSE(Part("Patisserie", "Open")->activeSelf());
    EXPECT_TRUE(oven->skeletonAnimation->activeSelf());
    world.RunFor(1.1f);
    EXPECT_FALSE(Part("Patisserie", "Closed")->activeSelf());
    EXPECT_TRUE(Part("Patisserie", "Open")->activeSelf());
    EXPECT_FALSE(oven->skeletonAnimation->activeSelf());

    // A station whose machine the player has no level of keeps the lid pictures it has.
    auto* cooler = TrayOf<TrayMarzipanCatCooler>("Cooler");
    // SetUp() owns no PizzaOven, so there is no level to pick a picture by, and SetImage() has to
    // leave "closed_2" from level 2 in place.
    cooler->machine = GD::EMachine::PizzaOven;
    cooler->SetImage("cooler_x");
    EXPECT_EQ(cooler->closeLid->sprite, "closed_2");
}

TEST_F(PanStationsTest, TheFrogPanAnimatesWhileFrogLegsFry) {
    Open();
    auto* pan = TrayOf<TrayFrogPan>("Frog");
    Tap("Frog");
    EXPECT_TRUE(pan->animController->gameObject().activeSelf());
    EXPECT_EQ(Playing(pan->animController.Get()), "frogpan");
    // The release waits for the cook time, since the ramen and omelette pans above show that raw
    // food stays in its pan.
    world.RunFor(1.1f);
    pan->Release();
    EXPECT_FALSE(pan->animController->gameObject().activeSelf());
}

// Reuses the whole kitchen setup and adds a machine level as the parameter, so the one body below
// runs as three separate tests.
class EscargotPanLevelTest : public PanStationsTest, public ::testing::WithParamInterface<int> {};

TEST_P(EscargotPanLevelTest, ShowsASnailSpotPerLevelOfTheEscargotPan) {
    const int level = GetParam();
    OwnMachine("EscargotPan", level);
    Open();
    auto* pan = TrayOf<TrayEscargotPan>("Snails");
    // Holds the front of the animation name, in spite of the variable's name; a letter is added to
    // it, "b" for an empty pan and "a" for one with a snail. At level 2 the tap turns
    // "snailspot_lvl2b" into "snailspot_lvl2a".
    const std::string suffix = "snailspot_lvl" + std::to_string(level);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        AnimationGraphicController* spot = pan->animController[i].Get();
        // Spots are switched on from index 0 upwards: at level 2, spots 0 and 1 are active and
        // spot 2 is not. Only active spots are asked for their animation.
        EXPECT_EQ(spot->gameObject().activeSelf(), i < level);
        if (i < level) {
            EXPECT_EQ(Playing(spot), suffix + "b");
        }
    }
    Tap("Snail");
    EXPECT_EQ(Playing(pan->skeleton.Get()), suffix + "a");
    // Takes the snail out directly, with no cooking needed, because only the change back to the
    // empty animation matters here.
    pan->RemoveFood(pan->Food());
    EXPECT_EQ(Playing(pan->skeleton.Get()), suffix + "b");
}

INSTANTIATE_TEST_SUITE_P(Levels, EscargotPanLevelTest, ::testing::Values(1, 2, 3));

// Pairs the escargot tray with a machine of type FrogLegsPan. SetUp() owns both machine types at
// level 1, yet machineUserData stays 0 for this pairing, and at level 0 not even spot 0 may show.
TEST_F(PanStationsTest, AnEscargotPanWithoutAnEscargotPanMachineShowsNoSpots) {
    // Takes the place of Open() with an inline layout. It lists a single spot, so only
    // animController[0] may be read below.
    KitchenLayout::LoadJson(Engine::ParseJson(R"({ "name": "Odd", "machines": [
        { "name": "Snails", "machineType": "FrogLegsPan", "tray": "TrayEscargotPan",
          "trayFields": { "animController": ["~/Spot0"] },
          "trays": [ { "children": [ { "name": "Spot0", "components": [ { "type": "SkeletonGraphic",
              "fields": { "skeletonDataAsset": "anim/kitchen/snail_spot" } }, { "type": "AnimationGraphicController" } ] } ] } ] } ] })",
                                              "odd"),
                            "odd");
    Begin();
    auto* pan = TrayOf<TrayEscargotPan>("Snails");
    EXPECT_EQ(pan->machineUserData, 0);
    EXPECT_FALSE(pan->animController[0]->gameObject().activeSelf());
}

TEST_F(PanStationsTest, AWaffleLosesItsRingOnlyWhenItsCounterHandsItOver) {
    Open();
    Tap("Waffle");
    auto* counter = TrayOf<TrayWaffle>("Waffles");
    auto* waffle = dynamic_cast<Food::Waffle*>(counter->Food());
    ASSERT_NE(waffle, nullptr);
    EXPECT_TRUE(waffle->waffleRing->activeSelf());
    counter->GiveProduct();
    EXPECT_TRUE(waffle->waffleRing->activeSelf()) << "nobody took it";
    // The customer arrives only after the first give, so the two GiveProduct() calls differ in
    // nothing but having a taker. The ring has to survive the failed one.
    Customer* hungry = AddCustomer("Hungry", 10, {{"Waffle"}});
    counter->GiveProduct();
    EXPECT_FALSE(waffle->waffleRing->activeSelf());
    EXPECT_TRUE(hungry->FoodOrder.empty());
}

TEST_F(PanStationsTest, FoodsTakeTheirPlatePicturesOnlyOnTheirOwnPlates) {
    Open();
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        OwnFood("FrogLegs", level);
        auto* frog = Spawn<Food::FrogLegs>("Frog");
        frog->Move(Tray("FrogPlate", 0), MachineNamed("FrogPlate"), nullptr);
        EXPECT_EQ(Picture(frog), "frog_dish_" + std::to_string(level));
        EXPECT_EQ(frog->listObject[2]->activeSelf(), level == 3);
        EXPECT_EQ(frog->lemon->activeSelf(), level == 3);
        // The frog plate has one tray, which must be emptied before the next level's frog legs can
        // land on it.
        Tray("FrogPlate", 0)->RemoveFood(frog);
    }
    // FrogLegs is still owned at level 3 from the loop, hence "frog_3". The lemon that level 3
    // shows on the frog plate stays hidden in a bowl.
    auto* other = Spawn<Food::FrogLegs>("Frog");
    other->Move(Tray("Bowls", 0), MachineNamed("Bowls"), nullptr);
    EXPECT_EQ(Picture(other), "frog_3");
    EXPECT_FALSE(other->lemon->activeSelf());
    other->OnGiveFlightStart();
    EXPECT_TRUE(other->listObject[1]->activeSelf()) << "every part shows in flight";

    // One snail visits both places: the bowl leaves its picture alone and its own plate changes
    // it.
    auto* snail = Spawn<Food::ChangeShapeFood>("Snail");
    snail->Move(Tray("Bowls", 1), MachineNamed("Bowls"), nullptr);
    EXPECT_EQ(Picture(snail), "snail_1");
    Tray("Bowls", 1)->RemoveFood(snail);
    snail->Move(Tray("SnailPlate", 0), MachineNamed("SnailPlate"), nullptr);
    EXPECT_EQ(Picture(snail), "snail_dish_1");
}

TEST_F(PanStationsTest, TomatoSauceShowsItsPartsByLevelAndNeverGoesOntoATray) {
    Open();
    // The rice starts the bento that receives the sauce; without it the second Move() in the loop
    // would have no target.
    Tap("Rice");
    struct Case {
        int level;
        bool sauce2, sauce3;
    };
    // Level 1 keeps the template's parts, level 2 swaps sauce2 for sauce3, and level 3 shows both.
    // Each round spawns a new sauce, since a reused one would carry the previous level's parts
    // into the check.
    for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
        SCOPED_TRACE(c.level);
        OwnFood("TomatoSauce", c.level);
        auto* sauce = Spawn<Food::TomatoSauce>("Tomato");
        bool ran = false;
        // A refused move also leaves the callback uncalled, so a caller can tell the refusal from
        // the accepted move onto the bento below.
        sauce->Move(Tray("Bowls", 0), MachineNamed("Bowls"), [&ran] { ran = true; });
        EXPECT_FALSE(ran);
        EXPECT_EQ(Tray("Bowls", 0)->Food(), nullptr);
        auto* bento = FoodOn<FoodProduct>("Bento", 0);
        sauce->Move(bento, nullptr, [&ran] { ran = true; });
        EXPECT_TRUE(ran);
        EXPECT_TRUE(sauce->transform().IsChildOf(&bento->transform()));
        EXPECT_EQ(sauce->sauce2->activeSelf(), c.sauce2) << "as the template has it at level 1";
        EXPECT_EQ(sauce->sauce3->activeSelf(), c.sauce3);
    }
}

TEST_F(PanStationsTest, RamenBentoShrimpAndACroissantAreServed) {
    Open();
    Customer* guest =
        AddCustomer("Guest", 30, {{"Ramen", "Beef"}, {"BentoRice", "BentoOmelette"}, {"Shrimp"}, {"Croissant"}});
    Tap("Noodles");
    Tap("Rice");
    Tap("Egg");
    Tap("Shrimp");
    Tap("Croissant");
    world.RunFor(1.1f);
    // The order of these steps matters: the beef needs the ramen in its bowl first, and the
    // omelette needs the rice tapped earlier. The shrimp has no release here because its grill
    // fills the plates by itself.
    TrayOf<TrayRamenPan>("Ramen")->Release();
    Tap("Beef");
    TrayOf<TrayBentoOmelettePan>("Omelette")->Release();
    TrayOf<TrayPatisserieOven>("Patisserie")->Release();
    for (const char* plate : {"Bowls", "Bento", "ShrimpPlate", "CroissantPlate"}) {
        Tray(plate, 0)->Release();
        world.RunFor(0.3f);
    }
    EXPECT_TRUE(guest->FoodOrder.empty());
}

}  // namespace
}  // namespace TrayTesting
