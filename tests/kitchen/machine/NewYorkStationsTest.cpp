/*
 * Plays through the stations of a New York kitchen in a simulated world and checks what can be
 * seen and heard: food states, sprites, animations, particles and sounds. The fixture's
 * constructor fills the game data, Open loads the kitchen and starts the level, and each test then
 * taps, releases or moves food and advances time with world.RunFor or world.Step. Many run lengths
 * sit just short of or just past a recorded cook time, so changing a time in the constructor also
 * means changing the waits. Every test calls Open before its first tray or machine lookup, because
 * those objects come from the loaded kitchen.
 */
#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/base/Json.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "kitchen/food/BurgerBun.h"
#include "kitchen/food/ChickenFriedProduct.h"
#include "kitchen/food/Donut.h"
#include "kitchen/food/Hotdog.h"
#include "kitchen/machine/CheeseCakeOvenMachine.h"
#include "kitchen/machine/DonutAnimationController.h"
#include "kitchen/machine/FishSteakGrillMachine.h"
#include "kitchen/machine/PancakeBatterMachine.h"
#include "kitchen/machine/RecycleBinAnimationController.h"
#include "kitchen/machine/SoupPotMachine.h"
#include "kitchen/tray/TrayBurgerFryer.h"
#include "kitchen/tray/TrayChickenFryer.h"
#include "kitchen/tray/TrayCoffeeMachine.h"
#include "kitchen/tray/TrayDonutBox.h"
#include "kitchen/tray/TrayDonutFryer.h"
#include "kitchen/tray/TrayEggsFryer.h"
#include "kitchen/tray/TrayGive.h"
#include "level/Customer.h"
#include "level/ParticlePlay.h"
#include "tests/kitchen/KitchenWorld.h"

namespace KitchenTesting {
namespace {

namespace Machines = Brasswick::Panterra::Core::Machine;
using Brasswick::Panterra::Core::Food::ICook;

// Googletest builds a new fixture object for each TEST_F, so the constructor writes its records
// afresh before every test and one test's changes to them are replaced for the next.
class NewYorkStationsTest : public KitchenWorld {
protected:
    NewYorkStationsTest() {
        // After the name come the slots per machine level, the cook time, the burn time and the
        // owned level. The donut fryer is owned at level 3, so the third slot entry applies: 2
        // slots, cooked after 2 s.
        Record("DonutFryer", {2, 2, 2}, 2, 4, 3);
        Record("DonutBox", {2}, 0, 0);
        Record("BurgerFryer", {1}, 2, 5);
        Record("BurgerPlate", {2}, 0, 0);
        Record("EggFryer", {2}, 2, 0);
        Record("DeepFryer", {1}, 1, 0);
        Record("CheesecakeOven", {2, 2}, 1, 0, 2);
        Record("SoupPot", {2}, 1, 0);
        Record("PancakeSkillet", {3, 3}, 1, 0, 2);
        Record("FishGrill", {2}, 3, 0);
        Record("HotChocolateMachine", {1, 1, 1}, 1, 0, 2);
        Record("HotdogPlate", {1}, 0, 0);
        Record("EntreeFishPlates", {1}, 0, 0);
        Record("RecycleBin", {1}, 0, 0);
        // The number is the owned food level. Where it differs from the machine's level, a sprite
        // suffix shows which of the two was used: the soup pot is level 1 but its chowder level 2,
        // and the hot chocolate machine is level 2 but its drink level 1.
        for (auto [f, l] : std::vector<std::pair<const char*, int>>{{"Donut", 2},
                                                                    {"ChocolateIcing", 1},
                                                                    {"BurgerBuns", 1},
                                                                    {"Burgers", 1},
                                                                    {"Cheese", 1},
                                                                    {"Eggs", 2},
                                                                    {"SquidRings", 1},
                                                                    {"CheeseCake", 1},
                                                                    {"ManhattanClamChowder", 2},
                                                                    {"PancakeBatter", 1},
                                                                    {"HotChocolate", 1},
                                                                    {"Hotdog", 2},
                                                                    {"Sausage", 1},
                                                                    {"SalmonSteak", 2}}) {
            data->FoodData.push_back(FoodRecord(f));
            OwnFood(f, l);
        }
        data->ProductData = {Product(1, {"Donut", "ChocolateIcing"}), Product(2, {"BurgerBuns", "Burgers"}, {"Cheese"}),
                             Product(3, {"Hotdog", "Sausage"})};
    }
    // Drops an existing record of the same type before adding the new one, so a machine that the
    // base world already set up ends with one record, the one given here.
    void Record(const std::string& machine, std::vector<int> slots, float cook, float burn, int owned = 1) {
        std::erase_if(data->MachineData, [&](const GD::MachineData& m) { return m.type == machine; });
        data->MachineData.push_back(MachineRecord(machine, std::move(slots), cook, burn));
        OwnMachine(machine, owned);
    }
    // The sound manager is resolved only after the kitchen has loaded, and effects are switched on
    // before Begin so that stations which start by themselves can already be heard.
    void Open() {
        LoadKitchen("newyork_kitchen.json");
        sound = ServiceLocator::Instance().Resolve<VeloraModule::Sound::SoundManager>();
        sound->soundData.isSoundEffect = true;
        Begin();
    }
    // EXPECT_NE does not stop the test, so a tray of another type is reported with its machine and
    // index and null is still returned to the caller.
    template <class T>
    T* TrayOf(const std::string& machine, int i) {
        auto* t = dynamic_cast<T*>(Tray(machine, i));
        EXPECT_NE(t, nullptr) << machine << " " << i;
        return t;
    }
    Engine::GameObject* Part(const std::string& path) { return Find(path); }
    // Looks up a particle object by its name under the tray. The object must exist in the layout,
    // since the result of Find is used without a check.
    ParticlePlay* Particle(const std::string& machine, int tray, const char* which) {
        return Find(KitchenLayout::TrayPath(machine, tray) + "/" + which)->GetComponent<ParticlePlay>();
    }
    // Needs both halves: Frying shown and Idle hidden. A false result therefore does not prove
    // that Idle is shown, which is why the burger test checks the two objects separately after the
    // release.
    bool Frying(const std::string& machine, int tray) {
        return Particle(machine, tray, "Frying")->gameObject().activeSelf() &&
               !Particle(machine, tray, "Idle")->gameObject().activeSelf();
    }
    // Casts across from FoodBase to ICook, so it may be called only with food that cooks; other
    // food would give a null pointer here.
    static GD::EFoodState StateOf(FoodBase* f) { return dynamic_cast<ICook*>(f)->State(); }
    // Reads track 0. A missing skeleton, animation state or track entry gives an empty string, so
    // a comparison with an animation name fails with a readable message instead of crashing.
    static std::string Playing(Engine::SkeletonBase* s) {
        auto* st = s ? s->GetAnimationState() : nullptr;
        auto cur = st ? st->GetCurrent(0) : nullptr;
        return cur ? cur->AnimationName() : "";
    }

    // Null until Open has run.
    VeloraModule::Sound::SoundManager* sound = nullptr;
};

// Follows one donut from the dough to the box. The tray drives three things at once, the cook
// clock, the floating movement and the oil picture with its particles, and the release has to end
// all of them.
TEST_F(NewYorkStationsTest, TheDonutFryerScalesFloatsAndRaisesBothStartsOfBurningInOrder) {
    Open();
    auto* fryer = TrayOf<TrayDonutFryer>("Fryer", 0);
    std::vector<std::string> heard;
    // The qualified name picks the event declared in the base class, while the plain name on the
    // next line is looked up from TrayDonutFryer first. Both handlers write to one list, so the
    // list also proves the order: the base event comes first.
    fryer->TrayCookProduct::onStartBurning.Subscribe([&heard] { heard.push_back("product"); });
    fryer->onStartBurning.Subscribe([&heard] { heard.push_back("fryer"); });
    Tap("Dough");
    auto* donut = dynamic_cast<Brasswick::Panterra::Core::Food::Donut*>(fryer->Food());
    ASSERT_NE(donut, nullptr);
    EXPECT_FLOAT_EQ(donut->transform().localScale.x, 0.9f) << "entry 1 for a level-2 donut";
    auto* texture = Find(KitchenLayout::TrayPath("Fryer", 0) + "/Fry");
    EXPECT_FLOAT_EQ(texture->transform().localScale.x, 0.9f);
    EXPECT_TRUE(texture->activeSelf());
    EXPECT_TRUE(Frying("Fryer", 0));
    ASSERT_TRUE(fryer->_sequence);
    EXPECT_TRUE(level->ListSequence.Contains(fryer->_sequence));
    const float start = donut->transform().localPosition.y;
    // The float repeats every second. At 0.9 s the donut is near the top of its path, more than 15
    // above the start; at 1.05 s a new round has begun and it is back within 5 of the start.
    world.RunFor(0.9f);
    EXPECT_GT(donut->transform().localPosition.y, start + 15);
    world.RunFor(0.15f);
    EXPECT_LT(donut->transform().localPosition.y, start + 5) << "it starts over every second";

    // Brings the total to 0.9 + 0.15 + 1.0 = 2.05 s, just past the cook time of 2 s and well
    // before the burn time of another 4 s is over.
    world.RunFor(1.0f);
    EXPECT_EQ(StateOf(donut), GD::EFoodState::Cooked);
    EXPECT_EQ(heard, (std::vector<std::string>{"product", "fryer"}));
    // Keeps a reference of its own before the release, so the checks below concern this very
    // sequence and not whatever the tray holds afterwards. The level's list must drop it too.
    Engine::SequenceRef floatRef = fryer->_sequence;
    fryer->Release();  // to the donut box
    EXPECT_EQ(fryer->Food(), nullptr);
    EXPECT_FALSE(floatRef);
    EXPECT_FALSE(level->ListSequence.Contains(floatRef));
    EXPECT_FALSE(texture->activeSelf());
    EXPECT_FALSE(Frying("Fryer", 0));
    auto* box = TrayOf<TrayDonutBox>("Box", 0);
    ASSERT_EQ(box->Food(), donut);
    // The same donut object moves on, so the fryer's scale of 0.9 has to be replaced by the box's
    // value, and the height left over from the float by the box's own.
    EXPECT_FLOAT_EQ(donut->transform().localScale.x, 0.6f) << "the box's scale of level 2";
    EXPECT_FLOAT_EQ(donut->transform().localPosition.y, 8);
}

// The bun is tapped before the patty so that it already lies on the plate when the griddle is
// released; the release then puts the patty on that bun.
TEST_F(NewYorkStationsTest, TheBurgerFryerFriesUnderItsOilAndStacksTheCookedPattyOnTheBun) {
    Open();
    auto* griddle = TrayOf<TrayBurgerFryer>("Griddle", 0);
    int burning = 0;
    griddle->onStartBurning.Subscribe([&burning] { ++burning; });
    Tap("Bun");
    Tap("Patty");
    auto* oil = Find(KitchenLayout::TrayPath("Griddle", 0) + "/Oil");
    EXPECT_TRUE(oil->activeSelf());
    // The last sibling is drawn last. The patty arrives after the oil was laid out, so the oil
    // must be at the end of the child list to cover it.
    EXPECT_EQ(oil->transform().GetSiblingIndex(), static_cast<int>(oil->transform().parent()->childCount()) - 1)
        << "drawn over the patty";
    EXPECT_TRUE(Frying("Griddle", 0));
    world.RunFor(2.1f);
    EXPECT_EQ(burning, 1);
    // Remembered before the release because the griddle's Food is null afterwards.
    FoodBase* patty = griddle->Food();
    griddle->Release();
    EXPECT_EQ(griddle->Food(), nullptr);
    EXPECT_FALSE(oil->activeSelf());
    EXPECT_TRUE(Particle("Griddle", 0, "Idle")->gameObject().activeSelf());
    EXPECT_FALSE(Particle("Griddle", 0, "Frying")->gameObject().activeSelf());

    auto* bun = FoodOn<Brasswick::Panterra::Core::Food::BurgerBun>("Plate", 0);
    ASSERT_NE(bun, nullptr);
    EXPECT_TRUE(patty->transform().IsChildOf(&bun->transform()));
    EXPECT_EQ(bun->ListFoodAdded, (std::vector<std::string>{"BurgerBuns", "Burgers"}));
    // Patty on the bun (10 thick at level 1), the top 20 above the patty, drawn over it.
    EXPECT_FLOAT_EQ(patty->transform().localPosition.y, bun->transform().localPosition.y + 10);
    // With the patty 10 above the bun and the top 20 above the patty, the top ends 30 above the
    // bun. It must also be the last child, or the patty that has just joined the bun's children
    // would be drawn over it.
    Engine::GameObject* top = bun->topFood.Get();
    EXPECT_FLOAT_EQ(top->transform().localPosition.y, patty->transform().localPosition.y + 20);
    EXPECT_EQ(top->transform().GetSiblingIndex(), static_cast<int>(bun->transform().childCount()) - 1);
    EXPECT_EQ(top->GetComponent<Engine::Image>()->sprite, "top_1");
}

// The crack animation comes before the frying particles and runs apart from the cook clock. The
// test measures it once at normal speed and once with instant cook, in that order.
TEST_F(NewYorkStationsTest, TheEggFryerCracksTheEggOfItsLevelFirst) {
    for (bool instant : {false, true}) {
        SCOPED_TRACE(instant);
        booster->IsUsingInstantCook.Value(instant);
        // Only the first pass loads the kitchen. The second pass works in the same one, so the pan
        // still holds the first egg and has to be emptied below.
        if (!instant) Open();
        auto* pan = TrayOf<TrayEggsFryer>("Eggs", 0);
        auto* crack = Find(KitchenLayout::TrayPath("Eggs", 0) + "/Crack")->GetComponent<Engine::SkeletonAnimation>();
        if (pan->Food()) pan->RemoveFood(pan->Food());
        FoodBase* egg = Spawn("Egg");
        Engine::GameObject* yolk = &egg->transform().GetChild(0)->gameObject();
        // Hidden by hand before the egg is placed, so that finding it active at the end proves the
        // tray showed it. This is also why the egg is spawned and moved directly instead of
        // tapped.
        yolk->SetActive(false);
        egg->Move(pan, MachineNamed("Eggs"), nullptr);
        EXPECT_TRUE(crack->gameObject().activeSelf());
        EXPECT_EQ(Playing(crack), "trung2");
        EXPECT_FALSE(Frying("Eggs", 0));
        // Instant cook finishes the clock in one step, yet the animation still has to play out. It
        // is shown after 0.45 s and gone by about 0.55 s, roughly half of its normal 0.9 s.
        if (instant) {
            world.Step();
            EXPECT_EQ(StateOf(egg), GD::EFoodState::Cooked) << "at the first tick of its clock";
            world.RunFor(0.45f);
            EXPECT_TRUE(crack->gameObject().activeSelf());
            world.RunFor(0.1f);
        } else {
            // The checks at 0.85 s and 0.95 s lie on either side of the animation's end, and only
            // after it may the frying particles start.
            world.RunFor(0.85f);  // trung2 lasts 0.9 s
            EXPECT_TRUE(crack->gameObject().activeSelf());
            world.RunFor(0.1f);
            EXPECT_TRUE(Frying("Eggs", 0));
        }
        EXPECT_FALSE(crack->gameObject().activeSelf());
        EXPECT_TRUE(yolk->activeSelf());
    }
    Tap("Egg");  // the second pan has no animation: it fries at once
    Tap("Egg");
    EXPECT_TRUE(Frying("Eggs", 1));
}

// The cooking sound belongs to placing food, not to the particles. The count goes from 1 to 2 with
// the second squid, although the particles never stopped in between.
TEST_F(NewYorkStationsTest, TheChickenFryerSoundsOncePerPlacingAndKeepsFrying) {
    Open();
    auto* fryer = TrayOf<TrayChickenFryer>("DeepFryer", 0);
    Tap("Squid");
    EXPECT_EQ(sound->HandedOut("FoodCooking1")->size(), 1u);
    EXPECT_TRUE(fryer->_isPlaySoundCooking);
    EXPECT_NE(fryer->Food()->GetComponent<Brasswick::Panterra::Core::Food::ChickenFriedProduct>(), nullptr);
    // Past the squid's cook time of 1 s, so it is a cooked piece that is taken out.
    world.RunFor(1.1f);
    fryer->RemoveFood(fryer->Food());
    EXPECT_TRUE(Frying("DeepFryer", 0)) << "the particles keep frying";
    Tap("Squid");
    EXPECT_EQ(sound->HandedOut("FoodCooking1")->size(), 2u);
}

// Both stations swap pictures while they cook, and the suffix of each sprite tells whose level
// chose it. The oven goes by its own level 2, the soup pot by the level of the soup.
TEST_F(NewYorkStationsTest, TheCheesecakeOvenAndTheSoupPotShowTheirStateAndLevel) {
    Open();
    auto* oven = dynamic_cast<Machines::CheeseCakeOvenMachine*>(MachineNamed("Oven"));
    auto image = [this](const char* path) {
        return Find(KitchenLayout::MachinePath(path))->GetComponent<Engine::Image>();
    };
    EXPECT_EQ(image("Oven/Top")->sprite, "top_2");
    EXPECT_EQ(image("Oven/Closed")->sprite, "closed_2");
    EXPECT_EQ(image("Oven/Open")->sprite, "open_2");
    // Stores whether the open oven was visible at the moment of each event. Looking only after the
    // run could not tell whether the picture changed before or after the event was raised.
    std::vector<bool> openWhenHeard;
    oven->onStartBurning.Subscribe([&] { openWhenHeard.push_back(image("Oven/Open")->gameObject().activeSelf()); });
    // The first bake starts through the oven's button, the second one below by calling SpawnFood.
    // Each has to raise the event exactly once.
    oven->GetComponent<Panterra::Utility::BaseButton>()->Release();
    EXPECT_FALSE(image("Oven/Open")->gameObject().activeSelf());
    EXPECT_TRUE(image("Oven/Baking")->gameObject().activeSelf());
    world.RunFor(1.1f);
    EXPECT_EQ(openWhenHeard, std::vector<bool>{true}) << "once, after the open oven shows";
    EXPECT_FALSE(image("Oven/Baking")->gameObject().activeSelf());
    EXPECT_EQ(oven->GetComponent<Engine::Image>()->sprite, "oven_2");
    // Frees a tray so that the second bake has somewhere to put a cake.
    oven->listTray[0]->RemoveFood(oven->listTray[0]->Food());
    oven->SpawnFood();
    world.RunFor(1.1f);
    EXPECT_EQ(openWhenHeard.size(), 2u);

    // The pot itself is owned at level 1, so the suffix 2 can only come from the chowder.
    EXPECT_EQ(image("Soup/Chowder")->sprite, "chowder_2") << "by the soup's level";
    EXPECT_EQ(image("Soup/Water")->sprite, "water_2");
    auto* soup = dynamic_cast<Machines::SoupPotMachine*>(MachineNamed("Soup"));
    // While the soup cooks, the chowder and the lid are shown and the water is hidden; after the
    // cook time of 1 s all three switch back and the finished soup is on the tray.
    soup->SpawnFood();
    EXPECT_TRUE(image("Soup/Chowder")->gameObject().activeSelf());
    EXPECT_FALSE(image("Soup/Water")->gameObject().activeSelf());
    EXPECT_TRUE(image("Soup/Lid")->gameObject().activeSelf());
    world.RunFor(1.1f);
    EXPECT_FALSE(image("Soup/Chowder")->gameObject().activeSelf());
    EXPECT_TRUE(image("Soup/Water")->gameObject().activeSelf());
    EXPECT_FALSE(image("Soup/Lid")->gameObject().activeSelf());
    EXPECT_EQ(FoodOn("Soup", 0)->FoodType(), GD::EFood::ManhattanClamChowder);
}

// The skeleton's idle and cooking animations both carry the level as a suffix, and the level also
// sets how many pancakes one pour gives.
TEST_F(NewYorkStationsTest, ThePancakeStationPlacesAsManyAsItsLevelAndAnimatesByLevel) {
    Open();
    auto* batter = dynamic_cast<Machines::PancakeBatterMachine*>(MachineNamed("Batter"));
    EXPECT_TRUE(batter->traysReference->activeSelf());
    EXPECT_EQ(Playing(batter->skeletonObject.Get()), "idle2");
    EXPECT_EQ(Playing(batter->smokeAnimation.Get()), "cooked");
    batter->SpawnFood();
    EXPECT_EQ(Playing(batter->skeletonObject.Get()), "cooking2");
    EXPECT_FLOAT_EQ(batter->skeletonObject->timeScale, 1) << "the cook time as the pour's speed";
    world.RunFor(1.1f);
    EXPECT_EQ(Playing(batter->skeletonObject.Get()), "idle2");
    int placed = 0;
    // Counts filled trays rather than open ones. The skillet has 3 slots at level 2 but one pour
    // fills just 2, so the two numbers must not be mixed up.
    for (auto& t : batter->listTray) placed += t->Food() ? 1 : 0;
    EXPECT_EQ(placed, 2) << "level 2: two pancakes, three trays open";
}

TEST_F(NewYorkStationsTest, PictureMachinesShowTheirPotsAndLocksByLevel) {
    Open();
    auto* pot0 = Find(KitchenLayout::MachinePath("Fryer") + "/Pot0");
    auto* pot1 = Find(KitchenLayout::MachinePath("Fryer") + "/Pot1");
    EXPECT_TRUE(pot0->activeSelf());
    EXPECT_TRUE(pot1->activeSelf());
    EXPECT_EQ(pot0->GetComponent<Engine::Image>()->sprite, "pot_big");
    EXPECT_EQ(pot1->GetComponent<Engine::Image>()->sprite, "pot_big");

    // The grill has four trays and 2 slots at its level. Trays 0 and 1 are active and unlocked
    // without a lock picture; 2 and 3 are the reverse.
    auto* grill = MachineNamed("Grill");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grill->listTray[i]->gameObject().activeSelf(), i < 2);
        EXPECT_EQ(grill->listTray[i]->IsUnlocked, i < 2);
        EXPECT_EQ(Find(KitchenLayout::MachinePath("Grill") + "/Lock" + std::to_string(i))->activeSelf(), i >= 2);
    }
}

// Two levels meet in one tray: the machine's level 2 sets the holder, the handle and the
// positions, while the drink's level 1 sets the pouring and cup animations.
TEST_F(NewYorkStationsTest, TheHotChocolateTrayFollowsItsMachinesLevelAndItsCupTheDrinks) {
    Open();
    auto* tray = TrayOf<TrayCoffeeMachine>("Chocolate", 0);
    const std::string path = KitchenLayout::TrayPath("Chocolate", 0);
    EXPECT_EQ(tray->machineLevel, 2);
    EXPECT_EQ(Playing(Find(path + "/Holder")->GetComponent<Engine::SkeletonGraphic>()), "2");
    // Long enough for the drink to be on the tray, but short of its cook time of 1 s, so the
    // pouring is still visible.
    world.RunFor(0.3f);
    ASSERT_NE(tray->Food(), nullptr);
    EXPECT_FLOAT_EQ(tray->transform().localPosition.x, 10) << "the machine's level 2";
    EXPECT_FLOAT_EQ(tray->FoodContainer()->transform().localPosition.y, 5);
    auto* handle = Find(path + "/Handle");
    EXPECT_EQ(handle->GetComponent<Engine::Image>()->sprite, "handle_2");
    EXPECT_FLOAT_EQ(handle->transform().localEulerAngles.z, 7);
    auto* pour = Find(path + "/Pour");
    EXPECT_TRUE(pour->activeSelf());
    EXPECT_EQ(Playing(pour->GetComponent<Engine::SkeletonGraphic>()), "pour_lv1") << "the drink's level";
    auto* cup = Find(path + "/Cup")->GetComponent<Engine::SkeletonGraphic>();
    EXPECT_EQ(Playing(cup), "1_inactive");
    // At 1.3 s in all the drink is done: the cup changes from inactive to ready, the pour is
    // hidden and the drink moves to sibling index 0, behind the tray's other parts.
    world.RunFor(1.0f);
    EXPECT_EQ(Playing(cup), "1_ready");
    EXPECT_EQ(tray->Food()->transform().GetSiblingIndex(), 0);
    EXPECT_FALSE(pour->activeSelf()) << "hidden once cooked";
}

TEST_F(NewYorkStationsTest, DishTraysAndTheBinUseTheStationsOwnParts) {
    Open();
    auto* hotdog = Spawn<Brasswick::Panterra::Core::Food::Hotdog>("Hotdog");
    hotdog->Move(Tray("Hotdogs", 0), MachineNamed("Hotdogs"), nullptr);
    EXPECT_EQ(hotdog->breadImage->sprite, "bread_2");
    auto* sausage = Spawn("Sausage");
    // The target is the hotdog itself, not a tray, and no machine is given. The bread must be the
    // last child afterwards so that it is drawn over the sausage.
    sausage->Move(hotdog, nullptr, nullptr);
    EXPECT_EQ(hotdog->bread->transform().GetSiblingIndex(), static_cast<int>(hotdog->transform().childCount()) - 1);
    // The sausage goes by its own level 1, even though the hotdog it lies in is level 2.
    EXPECT_EQ(sausage->FoodImage()->sprite, "sausage_dish_1");

    auto* salmon = Spawn("Salmon");
    salmon->Move(Tray("Entrees", 0), MachineNamed("Entrees"), nullptr);
    EXPECT_EQ(salmon->FoodImage()->sprite, "salmon_plate_2");

    auto* bin = MachineNamed("Bin");
    auto* lid = bin->GetComponent<RecycleBinAnimationController>();
    Tap("Squid");
    auto* fryer = TrayOf<TrayChickenFryer>("DeepFryer", 0);
    // Burns the squid at once, without waiting for a clock; the double click then throws it from
    // the fryer into the bin.
    fryer->QuickBurn();
    fryer->DoubleClick();
    EXPECT_EQ(fryer->Food(), nullptr);
    EXPECT_EQ(Playing(lid->SkeletonAnim()), "open");
    // Removes only the animation component, not the bin. The step gives the destruction a frame to
    // take effect before the next throw.
    Engine::Destroy(lid);
    world.Step();
    // The bin has a single slot, so it is emptied before the second squid is thrown.
    bin->listTray[0]->RemoveFood(bin->listTray[0]->Food());
    Tap("Squid");
    fryer->QuickBurn();
    EXPECT_NO_THROW(fryer->DoubleClick());
    EXPECT_EQ(fryer->Food(), nullptr) << "a bin without the animation throws silently";
}

// Each character picks one of two looks at random, and its names must all come from that look. A
// large crowd is needed to judge the split.
TEST_F(NewYorkStationsTest, DonutCharactersPickEitherLookEvenlyAndKeepOnlyItsNames) {
    Open();
    int green = 0;
    constexpr int kCount = 1000;
    Engine::Json objects = Engine::Json::array();
    for (int i = 0; i < kCount; ++i) {
        const std::string name = "Donut" + std::to_string(i);
        // Each object has a unique name because the controller's skeletonAnim field refers to its
        // own object by name, and the lookup below finds the characters by the same names.
        objects.push_back(
            {{"name", name},
             {"components",
              Engine::Json::array(
                  {{{"type", "SkeletonAnimation"}, {"fields", {{"skeletonDataAsset", "anim/kitchen/donut_character"}}}},
                   {{"type", "DonutAnimationController"}, {"fields", {{"skeletonAnim", name}}}}})}});
    }
    // Additive loading keeps the open kitchen in place. The step after it lets the new components
    // start before their names are read.
    Engine::SceneManager::LoadJsonNow(Engine::Json{{"name", "Donuts"}, {"objects", objects}}, "donuts",
                                      Engine::LoadSceneMode::Additive);
    world.Step();
    std::vector<DonutAnimationController*> donuts;
    for (int i = 0; i < kCount; ++i)
        donuts.push_back(Find("Donut" + std::to_string(i))->GetComponent<DonutAnimationController>());
    for (auto* d : donuts) {
        // The first two characters of one name give the look. The other three names must carry the
        // same prefix, so a mix such as g_die with b_happy fails.
        const std::string prefix = d->_dieAnimName.substr(0, 2);
        ASSERT_TRUE(prefix == "g_" || prefix == "b_") << d->_dieAnimName;
        green += prefix == "g_";
        EXPECT_EQ(d->_happyAnimName, prefix + "happy");
        EXPECT_EQ(d->_sleepAnimName, prefix + "sleep");
        EXPECT_EQ(d->_sadAnimName, prefix + "sad");
    }
    // An even pick gives about 500 of 1000 with a standard deviation near 16, so bounds 100 away
    // are more than six deviations out and a chance failure is practically ruled out.
    EXPECT_GE(green, 400);
    EXPECT_LE(green, 600);
    donuts[0]->PlayHapplyAnim();
    EXPECT_EQ(Playing(donuts[0]->SkeletonAnim()), donuts[0]->_happyAnimName);
}

// Runs the whole path from dough and patty to the guest. The donut has to be in the box before the
// icing is tapped, and the patty on the bun before the plate is released.
TEST_F(NewYorkStationsTest, AChocolateDonutAndABurgerAreBuiltAndServedThroughTheGiveQueue) {
    Open();
    Customer* guest = AddCustomer("Guest", 30, {{"Donut", "ChocolateIcing"}, {"BurgerBuns", "Burgers"}});
    Tap("Dough");
    Tap("Bun");
    Tap("Patty");
    // One wait covers both fryers, since donuts and patties each cook in 2 s, and neither has had
    // time to burn.
    world.RunFor(2.1f);
    TrayOf<TrayDonutFryer>("Fryer", 0)->Release();
    Tap("Icing");
    auto* donut = FoodOn<FoodProduct>("Box", 0);
    ASSERT_NE(donut, nullptr);
    EXPECT_EQ(donut->ListFoodAdded, (std::vector<std::string>{"Donut", "ChocolateIcing"}));
    TrayOf<TrayBurgerFryer>("Griddle", 0)->Release();
    // A release only queues the dish. Both orders are still open right after the two calls and are
    // served during the next 0.1 s, which also empties the trays.
    Tray("Box", 0)->Release();
    Tray("Plate", 0)->Release();
    EXPECT_EQ(guest->FoodOrder.size(), 2u) << "queued";
    world.RunFor(0.1f);
    EXPECT_TRUE(guest->FoodOrder.empty());
    EXPECT_EQ(Tray("Box", 0)->Food(), nullptr);
    EXPECT_EQ(Tray("Plate", 0)->Food(), nullptr);
}

}  // namespace
}  // namespace KitchenTesting
