/*
 * Starts batches on oven-type machines and a jelly cooler in a simulated kitchen, then reads back
 * trays, clock, sound, animation and pictures. Open has to run first in a test: it fills in the
 * records, loads the layout, fetches the sound manager and begins the world, so the lookups by
 * station name work after it. SpawnFood then starts a batch and world.RunFor moves simulated time,
 * with waits chosen just short of or just past the recorded cook time. State reaches the tests
 * through the shared data, the booster settings and the sound manager.
 */
#include <stdexcept>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/sound/SoundManager.h"
#include "kitchen/machine/ClickSpawnMachineOneClock.h"
#include "kitchen/machine/JellyCoolerMachine.h"
#include "kitchen/machine/MaracoonMachine.h"
#include "kitchen/machine/MaracoonOven.h"
#include "tests/kitchen/KitchenWorld.h"

namespace KitchenTesting {
namespace {

namespace Machines = Brasswick::Panterra::Core::Machine;

// The batch kitchen of tests/fixtures/kitchen/batch_kitchen.json: a macaroon machine at level 3 and an
// oven at level 3 with five trays each, a plain click machine with five, a macaroon machine without trays
// and a jelly cooler at level 2 whose cooling lasts `jellyCook` seconds.
class BatchStationsTest : public KitchenWorld {
protected:
    // Begin comes last so that the machines start with their records, owned levels and sound
    // setting in place. The cooler's cook time is a parameter because the fades are tested both
    // under a clock that outlasts them (20 s) and under one that cuts them short (3 s).
    void Open(float jellyCook = 20) {
        Record("MacaroonOvenBlue", {5, 5, 5}, 1, 3);
        Record("MacaroonOvenPink", {5, 5, 5}, 1, 3);
        Record("MacaroonOvenGreen", {5}, 1, 1);
        Record("CustardFridge", {1}, 1, 1);
        Record("JellyCooler", {2, 2}, jellyCook, 2);
        for (const char* f : {"MacaroonBlue", "MacaroonPink", "MacaroonGreen", "Custard"}) {
            data->FoodData.push_back(FoodRecord(f));
            OwnFood(f, 1);
        }
        data->FoodData.push_back(FoodRecord("Jelly"));
        OwnFood("Jelly", 2);
        LoadKitchen("batch_kitchen.json");
        sound = ServiceLocator::Instance().Resolve<VeloraModule::Sound::SoundManager>();
        sound->soundData.isSoundEffect = true;
        Begin();
    }
    void Record(const std::string& machine, std::vector<int> slots, float cook, int owned) {
        data->MachineData.push_back(MachineRecord(machine, std::move(slots), cook, 0));
        OwnMachine(machine, owned);
    }
    // An unset tray reference counts as empty instead of being dereferenced.
    int Filled(const std::string& machine) {
        int n = 0;
        for (const auto& tray : MachineNamed(machine)->listTray) n += tray && tray->Food() ? 1 : 0;
        return n;
    }
    // Null for a sound that was not handed out is read as zero. Tests compare with a count taken
    // beforehand, so earlier finishes do not disturb them.
    std::size_t Finishes() {
        auto* heard = sound->HandedOut("FoodFinish");
        return heard ? heard->size() : 0;
    }
    template <class T>
    T* As(const std::string& machine) {
        auto* m = dynamic_cast<T*>(MachineNamed(machine));
        // A fatal ASSERT cannot be used in a function that returns a value, so a wrong name or
        // type is reported here and the null still goes back to the caller.
        EXPECT_NE(m, nullptr) << machine;
        return m;
    }
    // Follows controller, skeleton and state to the entry on track 0. A missing link gives an
    // empty name, so a comparison fails with a message instead of crashing.
    static std::string Playing(AnimationGraphicController* c) {
        auto* s = c ? c->SkeletonGraphic() : nullptr;
        auto* st = s ? s->GetAnimationState() : nullptr;
        auto cur = st ? st->GetCurrent(0) : nullptr;
        return cur ? cur->AnimationName() : "";
    }
    Engine::Image* Part(const std::string& machine, const std::string& child) {
        return Find(KitchenLayout::MachinePath(machine) + "/" + child)->GetComponent<Engine::Image>();
    }

    // Null until Open resolves it, so Finishes may be called only after Open.
    VeloraModule::Sound::SoundManager* sound = nullptr;
};

TEST_F(BatchStationsTest, ABatchPlacesAsManyFoodsAsTheMachinesLevelWhereAPlainClickMachineFillsEveryTray) {
    Open();
    struct Case {
        const char* machine;
        int placed;
    } cases[] = {{"Macaroon", 3}, {"Oven", 3}, {"Plain", 5}};
    for (const Case& c : cases) As<Machines::ClickSpawnMachineOneClock>(c.machine)->SpawnFood();
    // The three batches run side by side, so one wait of 1.1 s covers their 1 s cook.
    world.RunFor(1.1f);
    for (const Case& c : cases) EXPECT_EQ(Filled(c.machine), c.placed) << c.machine;
    // A second batch into the two trays left: fewer than the level.
    As<Machines::ClickSpawnMachineOneClock>("Macaroon")->SpawnFood();
    world.RunFor(1.1f);
    // Three trays were filled and two were free, so a level-3 batch adds min(3, 2) = 2, giving 5.
    EXPECT_EQ(Filled("Macaroon"), 5);
}

TEST_F(BatchStationsTest, TheOvenCompletesSilentlyLeavingItsClockAndIdleAsTheyStood) {
    Open();
    auto* oven = As<Machines::MaracoonOven>("Oven");
    auto* clock = Part("Oven", "Clock/Fill");
    oven->SpawnFood();
    EXPECT_TRUE(clock->transform().parent()->gameObject().activeSelf());
    const std::size_t before = Finishes();
    // The wait is split at 0.5 s to catch the clock half way; the further 0.6 s brings the total
    // to 1.1 s, past the 1 s cook.
    world.RunFor(0.5f);
    const float fill = clock->fillAmount;
    EXPECT_GT(fill, 0);
    world.RunFor(0.6f);
    EXPECT_EQ(Filled("Oven"), 3);
    EXPECT_EQ(Finishes(), before) << "no sound";
    EXPECT_TRUE(clock->transform().parent()->gameObject().activeSelf()) << "the clock stays shown";
    EXPECT_GT(clock->fillAmount, 0) << "and is not reset";

    // Beside it the macaroon machine plays its sounds and returns to its level's idle.
    auto* macaroon = As<Machines::MaracoonMachine>("Macaroon");
    // Checked before the batch too, because the same animation is the idle: the change to cooking
    // and back is then due to this batch.
    EXPECT_EQ(Playing(macaroon->skeletonObject.Get()), "lvl3_complete");
    macaroon->SpawnFood();
    EXPECT_EQ(Playing(macaroon->skeletonObject.Get()), "lvl3_cooking");
    world.RunFor(1.1f);
    EXPECT_EQ(Finishes(), before + 1);
    EXPECT_EQ(Playing(macaroon->skeletonObject.Get()), "lvl3_complete");
    EXPECT_FALSE(Part("Macaroon", "Clock/Fill")->transform().parent()->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Part("Macaroon", "Clock/Fill")->fillAmount, 0);
}

TEST_F(BatchStationsTest, SpawnCompleteListenersRunAtTheStartOfEachBatchUntilRemoved) {
    Open();
    auto* macaroon = As<Machines::MaracoonMachine>("Macaroon");
    // Snapshot taken inside the listener. Read after RunFor, both values would have moved on and
    // the order could not be told.
    struct Heard {
        std::size_t finishes;
        int filled;
    };
    std::vector<Heard> heard;
    auto id = macaroon->onSpawnComplete.Subscribe([&] { heard.push_back({Finishes(), Filled("Macaroon")}); });
    const std::size_t before = Finishes();
    macaroon->SpawnFood();
    world.RunFor(1.1f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].finishes, before) << "before \"FoodFinish\"";
    EXPECT_EQ(heard[0].filled, 0) << "before the spawns";
    macaroon->onSpawnComplete.Unsubscribe(id);
    // With the listener gone the batch must still do its work: the list stays at one entry while
    // the trays go from 3 to 5.
    macaroon->SpawnFood();
    world.RunFor(1.1f);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(Filled("Macaroon"), 5);
}

TEST_F(BatchStationsTest, TheFirstSlotIsTrayZeroAndAMachineWithoutTraysThrowsOutOfRange) {
    Open();
    auto* macaroon = As<Machines::MaracoonMachine>("Macaroon");
    EXPECT_EQ(macaroon->GetFirstSlot(), macaroon->listTray[0].Get());
    auto* empty = As<Machines::MaracoonMachine>("Empty");
    // Makes sure the exception below comes from an empty tray list and not from some other state.
    ASSERT_TRUE(empty->listTray.empty());
    EXPECT_THROW(empty->GetFirstSlot(), std::out_of_range);
}

TEST_F(BatchStationsTest, TheJellyFadesUpInASecondAndDownInTheNextAndTheLidsFollowTheWork) {
    Open();
    auto* jelly = As<Machines::JellyCoolerMachine>("Jelly");
    Engine::Image* top = Part("Jelly", "Top");
    EXPECT_EQ(Part("Jelly", "Closed")->sprite, "lid_closed_2") << "by machine level";
    EXPECT_EQ(Part("Jelly", "Open")->sprite, "lid_open_2");
    EXPECT_FALSE(top->gameObject().activeSelf());
    EXPECT_TRUE(Part("Jelly", "Open")->gameObject().activeSelf());

    jelly->SpawnFood();
    EXPECT_TRUE(top->gameObject().activeSelf());
    EXPECT_EQ(top->sprite, "jelly_top_2") << "the player's jelly level";
    EXPECT_TRUE(Part("Jelly", "Closed")->gameObject().activeSelf());
    EXPECT_FALSE(Part("Jelly", "Open")->gameObject().activeSelf());
    world.RunFor(0.5f);
    EXPECT_NEAR(top->color.a, 0.5f, 0.05f);
    world.RunFor(0.5f);
    EXPECT_NEAR(top->color.a, 1.0f, 0.05f) << "up after about 1 s";
    world.RunFor(1.0f);
    EXPECT_NEAR(top->color.a, 0.0f, 0.05f) << "down after about 2 s";
    // Now at 9 s. A cycle is 1 s up and 1 s down, so five cycles last 10 s and the fade is in its
    // last one.
    world.RunFor(7.0f);
    EXPECT_EQ(jelly->RunningFades(), 1u);
    world.RunFor(1.5f);
    EXPECT_EQ(jelly->RunningFades(), 0u) << "ended after its fifth cycle, the clock still running";
    EXPECT_TRUE(jelly->IsCanNotSpawn());
    // Brings the total to 20.5 s, past the 20 s clock, so completion has opened the lid and hidden
    // the jelly.
    world.RunFor(10);
    EXPECT_FALSE(Part("Jelly", "Closed")->gameObject().activeSelf());
    EXPECT_TRUE(Part("Jelly", "Open")->gameObject().activeSelf()) << "open at completion";
    EXPECT_FALSE(top->gameObject().activeSelf());
    EXPECT_EQ(Filled("Jelly"), 2);
}

TEST_F(BatchStationsTest, TheClocksFinishEndsItsFadesAlsoThoseOfTapsWhileItRan) {
    Open(3);
    auto* jelly = As<Machines::JellyCoolerMachine>("Jelly");
    jelly->SpawnFood();
    world.RunFor(1.5f);
    // At 1.5 s of a 3 s clock. Left alone, the two fades would last until about 10 s and 11.5 s,
    // so finding none at 3.1 s shows that the clock's finish stopped them.
    jelly->SpawnFood();
    EXPECT_EQ(jelly->RunningFades(), 2u) << "a tap while the clock runs starts a further fade";
    EXPECT_EQ(jelly->Clock().RunCount(), 1u) << "but no clock";
    world.RunFor(1.6f);
    EXPECT_FALSE(jelly->IsCanNotSpawn());
    EXPECT_EQ(jelly->RunningFades(), 0u) << "both stopped at the clock's finish";
}

TEST_F(BatchStationsTest, UnderInstantCookTheClockNeverFinishesSoTheFadeRunsAllFiveCycles) {
    Open(3);
    booster->IsUsingInstantCook.Value(true);
    auto* jelly = As<Machines::JellyCoolerMachine>("Jelly");
    jelly->SpawnFood();
    world.RunFor(0.1f);
    EXPECT_EQ(Filled("Jelly"), 2) << "completed at once";
    EXPECT_EQ(jelly->RunningFades(), 1u);
    // Now at 9.1 s, inside the fifth two-second cycle; the next wait reaches 10.3 s, past its end
    // at 10 s.
    world.RunFor(9.0f);
    EXPECT_EQ(jelly->RunningFades(), 1u);
    world.RunFor(1.2f);
    EXPECT_EQ(jelly->RunningFades(), 0u);
}

}  // namespace
}  // namespace KitchenTesting
