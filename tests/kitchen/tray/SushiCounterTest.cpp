/*
 * Puts a small sushi kitchen through its taps, gives and timers and checks what lands on which
 * tray. The fixture's constructor only fills the data tables; Open then loads the layout and
 * starts the level, so a test that wants other data changes them before Open. From there a test
 * taps toppings, releases trays and runs the world's clock in small amounts chosen around the cook
 * times, then reads trays, orders and animations. A second fixture swaps in slower sodas to pull
 * the drink's cooking apart from its cup's delay.
 */
#include <fmt/format.h>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonGraphic.h"
#include "kitchen/food/SodaFoodWater.h"
#include "kitchen/food/SushiRice.h"
#include "kitchen/food/SushiToppingMix.h"
#include "kitchen/machine/MaracoonMachine.h"
#include "kitchen/tray/TraySodaMachine.h"
#include "kitchen/tray/TraySushiRice.h"
#include "kitchen/tray/TraySushiRicePrepared.h"
#include "level/Customer.h"
#include "tests/kitchen/KitchenWorld.h"

namespace KitchenTesting {
namespace {

namespace Machines = Brasswick::Panterra::Core::Machine;
using Brasswick::Panterra::Core::Food::SushiRice;
using Brasswick::Panterra::Core::Food::SushiToppingMix;
using Strings = std::vector<std::string>;

// The sushi counter of tests/fixtures/kitchen/sushi_kitchen.json: a rice cooker at level 3 with five
// prepared-rice trays, a sushi plate of two trays at level 3, salmon (level 2) and mackerel toppings, a
// soda station at level 2 and a bin.
class SushiCounterTest : public KitchenWorld {
protected:
    SushiCounterTest() {
        // Slots, cook time in seconds and owned level: a batch of rice takes 2 s here, and the
        // waits in the tests are built on these times.
        Record("SushiRicePot", {5, 5, 5}, 2, 3);
        Record("SushiPlatter", {2, 2, 2}, 0, 3);
        Record("SodaBottle", {1, 1, 1}, 1, 2);
        Record("RecycleBin", {1}, 0, 1);
        for (auto [f, l] : std::vector<std::pair<const char*, int>>{
                 {"RicePrepared", 1}, {"SushiRice", 1}, {"Salmon", 2}, {"Mackerel", 1}, {"Soda", 1}}) {
            data->FoodData.push_back(FoodRecord(f));
            OwnFood(f, l);
        }
        // Products 1 to 3 share the rice and differ only in how often each topping occurs.
        // Products 2 and 3 even use the same names, so they can be told apart by counting alone.
        data->ProductData = {Product(1, {"SushiRice"}, {"Salmon", "Salmon", "Salmon"}),
                             Product(2, {"SushiRice"}, {"Salmon", "Salmon", "Mackerel"}),
                             Product(3, {"SushiRice"}, {"Salmon", "Mackerel", "Mackerel"}), Product(4, {"Soda"})};
    }
    void Record(const std::string& machine, std::vector<int> slots, float cook, int owned) {
        // The last argument is the burn time; with 0 these tests set up cooking times only.
        data->MachineData.push_back(MachineRecord(machine, std::move(slots), cook, 0));
        OwnMachine(machine, owned);
    }
    void Open() {
        LoadKitchen("sushi_kitchen.json");
        Begin();
    }
    // The cast gives null when the tray is of another type, and the callers use the result
    // directly, so the index must be one of the layout's cooker trays.
    TraySushiRicePrepared* Cooked(int i) { return dynamic_cast<TraySushiRicePrepared*>(Tray("Cooker", i)); }
    TraySushiRice* Plate(int i) { return dynamic_cast<TraySushiRice*>(Tray("Sushi", i)); }
    // Looks the food up at the moment of the call, so it must be asked again after a tray has been
    // emptied or refilled.
    SushiRice* Rice(int i) { return FoodOn<SushiRice>("Sushi", i); }
    // A batch of the cooker, then a tap on each of the first `taps` prepared trays.
    void RiceOnPlate(int taps) {
        dynamic_cast<Machines::MaracoonMachine*>(MachineNamed("Cooker"))->SpawnFood();
        // Just over the 2 s batch: a tap before that would find no rice to move.
        world.RunFor(2.1f);
        for (int i = 0; i < taps; ++i) Cooked(i)->Release();
    }
    static std::vector<int> Ids(const Customer* c) {
        std::vector<int> ids;
        // The items still open, in order; the missing id tells which one was served.
        for (const auto& item : c->FoodOrder) ids.push_back(item.id);
        return ids;
    }
    static std::string Playing(Engine::SkeletonGraphic* s) {
        // A null graphic, a missing state or an idle track all read as an empty name, so the
        // comparison fails with a message instead of a crash.
        auto* st = s ? s->GetAnimationState() : nullptr;
        auto cur = st ? st->GetCurrent(0) : nullptr;
        return cur ? cur->AnimationName() : "";
    }
};

TEST_F(SushiCounterTest, ARiceCookerBatchFillsItsTraysAndEachTapMovesARiceOntoThePlateWhileThereIsRoom) {
    Open();
    RiceOnPlate(0);
    // The batch is smaller than the number of trays: 0 to 2 are filled, 3 and 4 stay empty.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Cooked(i)->Food() != nullptr, i < 3) << "three rice at level 3, tray " << i;

    Cooked(0)->Release();
    ASSERT_NE(Rice(0), nullptr);
    EXPECT_EQ(Cooked(0)->Food(), nullptr) << "the prepared rice is used up";
    for (const auto& slot : Rice(0)->listImgOfSushi) EXPECT_EQ(slot->sprite, "sushi_rice_3") << "the plate's level";
    Cooked(1)->Release();
    ASSERT_NE(Rice(1), nullptr);
    // Remembered so that the check after the tap compares the very same food, not just that some
    // rice is there.
    FoodBase* kept = Cooked(2)->Food();
    Cooked(2)->Release();
    EXPECT_EQ(Cooked(2)->Food(), kept) << "with the plate full the tray keeps its rice";
    // The comparison above says what the tray holds; this says the object was not destroyed.
    EXPECT_TRUE(Engine::Ref<FoodBase>(kept).IsLive());
}

TEST_F(SushiCounterTest, ThreeToppingsFillARiceAndAFourthGoesOntoTheNextRiceOrNowhere) {
    Open();
    RiceOnPlate(1);
    for (int i = 0; i < 3; ++i) Tap("Salmon");
    SushiRice* first = Rice(0);
    ASSERT_NE(first, nullptr);
    // The rice itself is entry 0, so a full sushi has four entries and topping slot n sits at
    // index n + 1.
    EXPECT_EQ(first->ListFoodAdded, (Strings{"SushiRice", "Salmon", "Salmon", "Salmon"}));
    EXPECT_TRUE(first->IsFullTopping());
    for (int slot = 0; slot < 3; ++slot) {
        FoodBase* topping = first->ListFoodBaseAdded[slot + 1].Get();
        EXPECT_FLOAT_EQ(topping->transform().localPosition.x, first->listImgOfSushi[slot]->transform().localPosition.x)
            << "at its own slot " << slot;
        // The grid has three entries per machine level: (3 - 1) * 3 + (2 - 1) = 7.
        EXPECT_EQ(topping->FoodImage()->sprite, "s32") << "entry 7: sushi machine level 3, salmon level 2";
    }
    Tap("Salmon");
    EXPECT_EQ(first->ListFoodAdded.size(), 4u) << "nowhere: no other rice";
    // Puts a second rice on the plate, so the next topping has somewhere to go while the first
    // stays at four entries.
    Cooked(1)->Release();
    Tap("Salmon");
    EXPECT_EQ(first->ListFoodAdded.size(), 4u);
    EXPECT_EQ(Rice(1)->ListFoodAdded, (Strings{"SushiRice", "Salmon"})) << "onto the next rice";
}

TEST_F(SushiCounterTest, AToppingGridShorterThanNineIsRefusedAndLoggedAndThePictureKept) {
    Open();
    RiceOnPlate(1);
    // Mackerel at level 1 on a level 3 plate asks for entry (3 - 1) * 3 + 0 = 6, but its grid has
    // only 3. The topping is still added; only its picture is left alone.
    Tap("Mackerel");
    ASSERT_EQ(Rice(0)->ListFoodAdded.size(), 2u);
    EXPECT_EQ(Rice(0)->ListFoodBaseAdded[1]->FoodImage()->sprite, "m1") << "its own level's picture stays";
    world.ExpectLogged(Engine::LogLevel::Error, "outside the 3 x 3 grid 'levelImage' (3 entries)");
}

TEST_F(SushiCounterTest, TheFinishedSushiGoesOnlyToTheCustomerWhoseOrderCountsTheSameToppings) {
    Open();
    // The customer with the shorter patience wants one mackerel, so serving by patience alone
    // would pick the wrong guest.
    Customer* mixed = AddCustomer("Mixed", 5, {{"SushiRice", "Salmon", "Salmon", "Mackerel"}});
    Customer* salmon = AddCustomer("Salmon", 30, {{"SushiRice", "Salmon", "Salmon", "Salmon"}});
    RiceOnPlate(1);
    for (int i = 0; i < 3; ++i) Tap("Salmon");
    // A Ref rather than a pointer, because the last check needs to see that the object is gone.
    Engine::Ref<SushiRice> sushi = Rice(0);
    Plate(0)->Release();
    // Long enough for the tray to clear and the order to be struck off; the food itself is given a
    // further 0.6 s to finish its flight.
    world.RunFor(0.1f);
    EXPECT_EQ(Plate(0)->Food(), nullptr);
    EXPECT_TRUE(salmon->FoodOrder.empty());
    EXPECT_EQ(mixed->FoodOrder.size(), 1u) << "the loose match would have served the less patient one";
    world.RunFor(0.6f);
    EXPECT_FALSE(sushi) << "flown and gone";
}

TEST(SushiMatchingTest, AnItemMatchesASushiOnlyWithTheSameNamesEachAsOften) {
    struct Case {
        Strings item, sushi;
        bool counting, loose;
    };
    // Row 2 is where the rules part: both lists have three names and each name of the item occurs
    // in the sushi, but Tuna is there twice against once, so only the loose rule accepts. Row 3
    // shows that order does not matter, row 4 that a different length fails both, row 5 that two
    // empty lists match.
    for (const Case& c :
         {Case{{"SushiRice", "Tuna", "Tuna"}, {"SushiRice", "Tuna", "Tuna"}, true, true},
          Case{{"SushiRice", "Tuna", "Tuna"}, {"SushiRice", "Tuna", "Salmon"}, false, true},
          Case{{"SushiRice", "Tuna", "Salmon"}, {"Salmon", "SushiRice", "Tuna"}, true, true},
          Case{{"SushiRice", "Tuna"}, {"SushiRice", "Tuna", "Tuna"}, false, false}, Case{{}, {}, true, true}}) {
        GD::ProductData item;
        item.elements = c.item;
        const std::string what = fmt::format("{} vs {}", fmt::join(c.item, ","), fmt::join(c.sushi, ","));
        // The tray's check and the shared counting rule must agree on each row, since both are
        // held to the same expected value.
        EXPECT_EQ(TraySushiRice::CheckCanGive(c.item, c.sushi), c.counting) << what;
        EXPECT_EQ(GiveRules::MatchesCounting(item, c.sushi), c.counting) << what;
        EXPECT_EQ(GiveRules::Matches(item, c.sushi), c.loose) << what;
    }
}

TEST_F(SushiCounterTest, TheHelpersGiveServesTheFirstItemThatCountsTheSameNotTheLooseMatch) {
    Open();
    RiceOnPlate(1);
    Tap("Salmon");
    Tap("Mackerel");
    Tap("Mackerel");
    // Called twice, once for each mackerel tap, as both ask for a picture outside the short grid.
    world.ExpectLogged(Engine::LogLevel::Error, "outside the 3 x 3 grid");
    world.ExpectLogged(Engine::LogLevel::Error, "outside the 3 x 3 grid");
    ASSERT_EQ(Rice(0)->ListFoodAdded, (Strings{"SushiRice", "Salmon", "Mackerel", "Mackerel"}));
    // The sushi has one salmon and two mackerels; this order has two and one. The names are the
    // same, so the loose rule would take it, and this guest is also the less patient.
    Customer* loose = AddCustomer("Loose", 5, {{"SushiRice", "Salmon", "Salmon", "Mackerel"}});
    Customer* second = AddCustomer(
        "Second", 10, {{"SushiRice", "Salmon", "Salmon", "Mackerel"}, {"SushiRice", "Mackerel", "Salmon", "Mackerel"}});
    EXPECT_TRUE(Plate(0)->CheckCanGiveProduct());
    // No tray is released from here on: the running helper has to make the give by itself.
    booster->IsUsingHelper.Value(true);
    world.RunFor(0.7f);
    EXPECT_EQ(Plate(0)->Food(), nullptr);
    // Ids count from 1 within one customer, so a remaining 1 means item 2 left, although its
    // toppings are listed in another order than on the sushi.
    EXPECT_EQ(Ids(second), (std::vector<int>{1})) << "the second item was served";
    EXPECT_EQ(Ids(loose), (std::vector<int>{1}));
}

TEST_F(SushiCounterTest, ADoubleTapBinsOnlyASushiNobodyStandingCanTake) {
    Open();
    RiceOnPlate(1);
    Tap("Salmon");
    Engine::Ref<FoodBase> sushi = Rice(0);
    Customer* wants = AddCustomer("Wants", 10, {{"SushiRice", "Salmon"}});
    AddCustomer("Other", 5, {{"SushiRice", "Mackerel"}});
    Plate(0)->DoubleClick();
    EXPECT_EQ(Plate(0)->Food(), sushi.Get()) << "somebody can take it";
    // Only the other guest, who wants mackerel, is left standing, so the same double tap now bins
    // the sushi.
    customers->ListStandingCustomer.Remove(wants);
    Plate(0)->DoubleClick();
    EXPECT_EQ(Plate(0)->Food(), nullptr) << "binned";
    // The tray is empty straight away; the object gets one step to be destroyed.
    world.Step();
    EXPECT_FALSE(sushi);
}

TEST_F(SushiCounterTest, WithoutABinTheDoubleTapDoesNothing) {
    // Must come before Open, which builds the kitchen from these records. The player still owns
    // the bin; only its record is removed.
    std::erase_if(data->MachineData, [](const GD::MachineData& m) { return m.type == "RecycleBin"; });
    Open();
    RiceOnPlate(1);
    FoodBase* sushi = Rice(0);
    Plate(0)->DoubleClick();
    EXPECT_EQ(Plate(0)->Food(), sushi);
}

TEST_F(SushiCounterTest, TheSodaTrayFollowsTheMachinesLevelAndItsCupReadiesAfterTheCookTime) {
    Open();
    auto* tray = dynamic_cast<TraySodaMachine*>(Tray("Soda", 0));
    ASSERT_NE(tray, nullptr);
    const std::string path = KitchenLayout::TrayPath("Soda", 0);
    EXPECT_EQ(Playing(Find(path + "/Holder")->GetComponent<Engine::SkeletonGraphic>()), "2");
    // Enough for a drink to appear, well short of its 1 s cook time, so the cup can be seen
    // inactive first.
    world.RunFor(0.3f);
    ASSERT_NE(tray->Food(), nullptr);
    EXPECT_FLOAT_EQ(tray->transform().localPosition.x, 10) << "the machine's level 2";
    EXPECT_FLOAT_EQ(tray->FoodContainer()->transform().localPosition.y, 5);
    EXPECT_EQ(Find(path + "/Handle")->GetComponent<Engine::Image>()->sprite, "soda_handle_2");
    auto* cup = Find(path + "/Cup")->GetComponent<Engine::SkeletonGraphic>();
    EXPECT_EQ(Playing(cup), "1_inactive");
    level->PauseJustPause(false);
    // Brings the clock to 1.3 s, past the 1 s delay.
    world.RunFor(1.0f);
    EXPECT_EQ(Playing(cup), "1_ready") << "the delay runs on while the level is paused";
    EXPECT_EQ(tray->Food()->transform().parent(), &tray->FoodContainer()->transform());
    EXPECT_EQ(tray->Food()->transform().GetSiblingIndex(), 0);
}

TEST_F(SushiCounterTest, ASodaShowsItsGridPictureWhenCookedAndUnderInstantCookItsCupIsReadyAtOnce) {
    // Switched on before the kitchen starts, so the very first soda falls under it: its cup is
    // ready after 0.3 s although the cook time is 1 s.
    booster->IsUsingInstantCook.Value(true);
    Open();
    world.RunFor(0.3f);
    auto* soda = FoodOn<Brasswick::Panterra::Core::Food::SodaFoodWater>("Soda", 0);
    ASSERT_NE(soda, nullptr);
    EXPECT_EQ(Playing(Find(KitchenLayout::TrayPath("Soda", 0) + "/Cup")->GetComponent<Engine::SkeletonGraphic>()),
              "1_ready");
    world.RunFor(1.1f);
    // The same grid rule as for the toppings: (2 - 1) * 3 + (1 - 1) = 3.
    EXPECT_EQ(soda->FoodImage()->sprite, "d21") << "entry 3: machine level 2, soda level 1";
}

// The drink cooks in 0.5 s when the level is sped up, while the cup's delay keeps the cook time of 3 s.
class SodaDelayTest : public SushiCounterTest {
protected:
    // Hides the base Open, so the tests of this fixture start with a first soda already served and
    // in flight, about 0.8 s after the level began.
    void Open() {
        // The base constructor has already recorded its machines; they are dropped so that the 3 s
        // soda record is the only one.
        data->MachineData.clear();
        Record("SushiRicePot", {5}, 2, 1);
        Record("SushiPlatter", {2}, 0, 1);
        Record("SodaBottle", {1, 1, 1}, 3, 2);
        Record("RecycleBin", {1}, 0, 1);
        SushiCounterTest::Open();
        level->OnSpeedUp();
        // Two sodas, so the guest still waits for one after the first is served.
        AddCustomer("Thirsty", 10, {{"Soda"}, {"Soda"}});
        // Past the 0.5 s of the sped-up cooking but far from the 3 s delay, which is the gap both
        // tests need.
        world.RunFor(0.7f);
        tray = dynamic_cast<TraySodaMachine*>(Tray("Soda", 0));
        first = tray->Food();
        ASSERT_TRUE(first);
        tray->Release();
        world.RunFor(0.1f);
        ASSERT_NE(tray->Food(), first.Get()) << "served";
    }
    Engine::SkeletonGraphic* Cup() {
        return Find(KitchenLayout::TrayPath("Soda", 0) + "/Cup")->GetComponent<Engine::SkeletonGraphic>();
    }
    TraySodaMachine* tray = nullptr;
    Engine::Ref<FoodBase> first;
};

TEST_F(SodaDelayTest, ASodaServedBeforeItsDelayEndsIsNotPulledBackOutOfItsFlight) {
    Open();
    level->PauseJustPause(false);  // holds the flight; the delay runs on
    // The clock reaches 3.8 s, so the first cup's 3 s delay runs out while the served soda hangs
    // in its paused flight.
    world.RunFor(3.0f);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform().parent(), &Find("Sky")->transform()) << "still flying under the tray's parent";
}

TEST_F(SodaDelayTest, TheNextSodasCupIsNotMadeReadyByTheOldDelay) {
    Open();
    world.RunFor(0.7f);
    EXPECT_FALSE(first) << "flown and gone";
    ASSERT_NE(tray->Food(), nullptr) << "the next soda";
    // At 3.5 s the first delay is over. The second soda cannot have started before the serve at
    // 0.7 s, so its own delay ends at 3.7 s or later.
    world.RunFor(2.0f);  // past the first delay, short of the second
    EXPECT_EQ(Playing(Cup()), "1_inactive");
}

TEST_F(SushiCounterTest, EndToEndASushiAndASodaAreServedThroughTheGiveQueue) {
    Open();
    Customer* guest = AddCustomer("Guest", 10, {{"SushiRice", "Salmon", "Salmon", "Salmon"}, {"Soda"}});
    RiceOnPlate(1);
    for (int i = 0; i < 3; ++i) Tap("Salmon");
    world.RunFor(1.2f);  // the soda is cooked
    // Both gives are made back to back without running the clock, so the queue has two foods for
    // the same guest at once.
    Plate(0)->Release();
    Tray("Soda", 0)->Release();
    world.RunFor(0.8f);
    EXPECT_TRUE(guest->FoodOrder.empty());
    EXPECT_EQ(Plate(0)->Food(), nullptr);
}

}  // namespace
}  // namespace KitchenTesting
