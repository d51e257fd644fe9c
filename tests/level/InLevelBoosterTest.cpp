/*
 * Checks the boosters used during a level: the lollipop that freezes the restaurant, the cupcake
 * that refills one customer, and the effects of the freeze-combo and double-profit flags. Most
 * tests call Open, which starts a timed level and stops the spawner, and then place their own
 * standing or walking customers. A booster call returns whether it was accepted, and its effect
 * shows over the following frames. Tests therefore run the world for times just before and just
 * after each expected change.
 */
#include <gtest/gtest.h>

#include "level/Customer.h"
#include "level/GameplayUI.h"
#include "tests/level/LevelWorld.h"

namespace LevelTesting {
namespace {

// The lollipop and the cupcake over the gameplay scene's own display, with customers placed by the test.
class InLevelBoosterTest : public LevelWorld {
protected:
    void Open() {
        TimeLevel(90);
        Load(Display::Scene);
        Begin();
        world.RunFor(3.1f);  // past the spawner's start
        // Stops arrivals, so the customers in a test are those it creates itself.
        spawner->CancelSpawnCustomer();
    }
    std::vector<Engine::Image*> Icons() {
        // Made on first use and then kept, so later checks look at the same images that were
        // handed to the booster. The first use has to come after Open, as loading a scene would
        // take the images away.
        if (icons.empty())
            for (const char* name : {"IconBack", "IconLollipop", "IconAmount"})
                icons.push_back(Engine::GameObject::Create(name)->AddComponent<Engine::Image>());
        return icons;
    }
    bool Lollipop() {
        auto i = Icons();
        // The material name is put on the three icons while the lollipop runs and is removed at
        // its end.
        return booster->UseLollipopBooster(i[0], i[1], i[2], "grey");
    }
    std::size_t Bottles() {
        std::size_t n = 0;
        for (auto& marker : spawner->lollipopBottlePosition)
            if (marker) n += marker->transform().childCount();
        return n;
    }
    std::vector<Engine::Image*> icons;
};

TEST_F(InLevelBoosterTest, TheLollipopIsRefusedWithNobodyPresentOrWhileOneRuns) {
    Open();
    EXPECT_FALSE(Lollipop());
    EXPECT_FALSE(booster->IsUsingLollipop());
    EXPECT_EQ(Bottles(), 0u);

    StandingCustomer(1, {1});
    // Asserted because the refusal on the next line means something only if the first lollipop is
    // really running.
    ASSERT_TRUE(Lollipop());
    EXPECT_FALSE(Lollipop()) << "one at a time";
}

TEST_F(InLevelBoosterTest, TheLollipopStandsTheRestaurantStillForFifteenSecondsThenAsksForOneCustomerPerFreePlace) {
    Open();
    Customer* tired = StandingCustomer(1, {1});
    Customer* walker = spawner->CreateCustomer(spawner->customerContainer.Get(), {4, 1}, {480, -100, 0});
    // This customer comes from the right, so its x falls as it walks. The last check of the test
    // relies on that.
    walker->_directionCome = EDirection::Right;
    // Takes patience away first, otherwise the refill could not be seen.
    tired->UpdateWaitTime(-20);
    world.Step();
    // The level clock and the number of spawned customers are noted before the start, to compare
    // them near the end of the freeze.
    const float clock = level->CurrentTime()->GetRemainTime();
    const int spawned = data->TotalCustomerSpawned;

    ASSERT_TRUE(Lollipop());
    world.Step();
    EXPECT_TRUE(booster->IsUsingLollipop());
    EXPECT_FLOAT_EQ(tired->GetWaitTime(), tired->TotalWaitTime()) << "everyone present is refilled";
    EXPECT_EQ(Bottles(), spawner->lollipopBottlePosition.size());
    for (auto* icon : Icons()) EXPECT_EQ(icon->material, "grey");
    ASSERT_TRUE(display->lollipopParticle);
    EXPECT_TRUE(display->lollipopParticle->IsPlaying());

    const float x = walker->transform().localPosition.x;
    LeaveNow(tired);  // a departure would ask for the next customer
    // Together with the single step before it this stays just under the 15 seconds. The 0.6 s
    // further down carry the test past them.
    world.RunFor(14.5f);
    // Counted after the tired customer has left, because the requests at the end depend on the
    // places that are free then.
    const int present = static_cast<int>(spawner->ListTotalCustomer.Count());
    EXPECT_TRUE(booster->IsUsingLollipop());
    EXPECT_FLOAT_EQ(walker->transform().localPosition.x, x) << "walking stops";
    EXPECT_FLOAT_EQ(walker->GetWaitTime(), walker->TotalWaitTime()) << "no patience lost";
    EXPECT_NEAR(level->CurrentTime()->GetRemainTime(), clock, 0.05f) << "the level clock holds";
    EXPECT_EQ(data->TotalCustomerSpawned, spawned) << "nobody arrives";
    // The departure asked for no replacement yet. Requests are held back until the lollipop ends.
    EXPECT_TRUE(spawner->ListCustomerFillingTimer().empty());

    world.RunFor(0.6f);
    EXPECT_FALSE(booster->IsUsingLollipop());
    EXPECT_FALSE(walker->IsAffectedByLollipop);
    // One more frame, after which the bottles are really gone and the icons have their own
    // material back.
    world.Step();
    EXPECT_EQ(Bottles(), 0u);
    EXPECT_FALSE(display->lollipopParticle->IsPlaying());
    for (auto* icon : Icons()) EXPECT_EQ(icon->material, "");
    EXPECT_EQ(static_cast<int>(spawner->ListCustomerFillingTimer().size()), spawner->customerMax - present)
        << "one request per free place, at once";
    world.RunFor(0.2f);
    EXPECT_LT(walker->transform().localPosition.x, x) << "walking again";
}

TEST_F(InLevelBoosterTest, APauseDuringTheLollipopMovesItsEndLater) {
    Open();
    StandingCustomer(1, {1});
    ASSERT_TRUE(Lollipop());
    world.RunFor(5);
    level->DoPause(true);
    world.RunFor(10);
    level->DoContinue();
    // 5 s before the pause and 9.8 s after it make 14.8 s, just short of 15, although 24.8 s have
    // passed in all. The next 0.4 s bring it to 15.2 s.
    world.RunFor(9.8f);
    EXPECT_TRUE(booster->IsUsingLollipop()) << "the paused seconds do not count";
    world.RunFor(0.4f);
    EXPECT_FALSE(booster->IsUsingLollipop());
}

TEST_F(InLevelBoosterTest, TheCupcakeFliesToTheLeastPatientStandingCustomerAndOnlyOneFliesAtATime) {
    Open();
    Customer* calm = StandingCustomer(1, {1});
    Customer* first = StandingCustomer(2, {1});
    Customer* second = StandingCustomer(3, {1});
    first->UpdateWaitTime(-20);
    second->UpdateWaitTime(-20);  // as needy: the first in the standing list wins
    calm->UpdateWaitTime(-5);
    Customer* walker = spawner->CreateCustomer(spawner->customerContainer.Get(), {4, 1}, {480, -100, 0});
    // The least patience of all four, so the walker would be chosen if standing were not required.
    walker->UpdateWaitTime(-29);  // not standing: never chosen

    ASSERT_TRUE(booster->UseCupcakeBooster());
    EXPECT_FALSE(booster->UseCupcakeBooster()) << "one in flight";
    ASSERT_EQ(display->paymentContainer->transform().childCount(), 1u);
    Engine::Transform* cake = display->paymentContainer->transform().GetChild(0);

    // The pause is longer than the whole flight, so a cake that ignored it would have arrived by
    // now.
    level->DoPause(true);  // the flight is in the level's pause list
    world.RunFor(2);
    EXPECT_TRUE(booster->_isUsingCupCake);
    level->DoContinue();
    // Enough for the cake to reach the customer but not for the 0.3 s that pass before the refill.
    world.RunFor(0.5f);
    EXPECT_NEAR(cake->position().x, first->fillTimeBG->transform().position().x, 0.5f);
    EXPECT_LT(first->GetWaitTime(), first->TotalWaitTime()) << "filled only after its 0.3 s";
    world.RunFor(0.35f);
    EXPECT_NEAR(first->GetWaitTime(), first->TotalWaitTime(), 0.1f) << "filled, then a few frames of waiting";
    // The second and the calm customer are still near what the subtractions above left them, so
    // the cake refilled the first one alone.
    EXPECT_LT(second->GetWaitTime(), 11.0f);
    EXPECT_LT(calm->GetWaitTime(), 25.0f);
    EXPECT_FALSE(booster->_isUsingCupCake);
    // The landed cake leaves the container by the next frame.
    world.Step();
    EXPECT_EQ(display->paymentContainer->transform().childCount(), 0u);
    EXPECT_TRUE(booster->UseCupcakeBooster()) << "the next one may fly";
}

TEST_F(InLevelBoosterTest, TheCupcakeWaitsForSomebodyStanding) {
    Open();
    spawner->CreateCustomer(spawner->customerContainer.Get(), {4, 1}, {480, -100, 0});
    EXPECT_FALSE(booster->UseCupcakeBooster());
    // The refusal must not set the flag, or the next cupcake would be refused as already in
    // flight.
    EXPECT_FALSE(booster->_isUsingCupCake);
}

TEST_F(InLevelBoosterTest, TheFreezeComboIconFliesToTheComboClockBeforeTheComboFreezes) {
    TimeLevel(90);
    MainMission(GD::EMission::Coin, 50);
    Load(Display::Scene);
    Begin();
    // Remembered before the flight, because combo->clockTime points to the icon's own clock once
    // the icon has landed.
    Engine::GameObject* clock = &combo->clockTime->gameObject();
    world.RunFor(1.1f);  // the level subscribes to the flags after a second
    booster->SetBoosterIsUsingValue(GD::EBooster::FreezeCombo, true);
    // The flight takes between 0.3 and 0.6 s, so the two runs check the combo on either side of
    // the landing.
    world.RunFor(0.3f);
    EXPECT_FALSE(combo->IsUsingFreezeCombo()) << "still in flight";
    world.RunFor(0.3f);
    EXPECT_TRUE(combo->IsUsingFreezeCombo());
    ASSERT_EQ(clock->transform().childCount(), 1u);
    Engine::Transform* icon = clock->transform().GetChild(0);
    // The icon is now a child of the old clock and sits exactly on it.
    EXPECT_EQ(icon->localPosition, (Engine::Vector3{0, 0, 0}));
    EXPECT_EQ(&combo->clockTime->gameObject(), &icon->GetChild(0)->gameObject()) << "the icon's clock counts down now";
}

TEST_F(InLevelBoosterTest, DoubleProfitMarksACoinLevelAndDoublesTheLikeOrDishBonus) {
    TimeLevel(90);
    MainMission(GD::EMission::Coin, 50);
    Load(Display::Scene);
    Begin();
    world.RunFor(1.1f);  // the level subscribes to the flags after a second
    booster->SetBoosterIsUsingValue(GD::EBooster::DoubleCoin, true);
    EXPECT_TRUE(display->doubleProfit->activeSelf());

    struct Case {
        GD::EMission mission;
        int perItem;
        const char* bonus;
    };
    // The bonus text is twice the amount per item: 5 gives +10 and 3 gives +6.
    for (auto c : {Case{GD::EMission::Dish, 5, "+10"}, Case{GD::EMission::Like, 3, "+6"}}) {
        SCOPED_TRACE(Engine::EnumName(c.mission));
        // The coin level above switched the mark on. It is cleared so that the check below shows
        // whether a like or dish level switches it on again.
        display->doubleProfit->SetActive(false);
        MainMission(c.mission, 5);
        level->CoinOfLikeDishMission = c.perItem;
        // Called directly, since the booster flag is already set and only the mission has changed.
        display->ActiveDoubleProfitBooster();
        EXPECT_FALSE(display->doubleProfit->activeSelf());
        EXPECT_EQ(display->txtCoinBonus->text, c.bonus);
    }
}

}  // namespace
}  // namespace LevelTesting
