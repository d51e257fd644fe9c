/*
 * Checks the level's services one at a time on a bare object, with no scene, kitchen or display
 * loaded. Most tests add a service as a component, confirm that the locator hands back the same
 * instance, then call its methods and read its public state. The tests move time themselves in
 * fixed frames of a sixtieth of a second, and what follows from a destroyed object is checked only
 * after such a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MenuController.h"
#include "engine/base/Log.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/timer/Timer.h"
#include "foundation/tween/SequenceExtension.h"
#include "level/BoosterController.h"
#include "level/Customer.h"
#include "level/CustomerController.h"
#include "level/GameplayController.h"
#include "tutorial/TutorialController.h"

namespace {

namespace GD = Panterra::GameData;
using Panterra::Controller::EGameplayState;
using Panterra::Controller::GameplayController;

GD::ProductData Item(int id, std::vector<std::string> elements) {
    GD::ProductData p;
    p.id = id;
    p.elements = std::move(elements);
    return p;
}

// Members are built in the order they are declared, so the world must stay above the object: the
// object's initialiser creates it in a world that has to exist by then.
struct LevelServicesTest : ::testing::Test {
    Engine::TestWorld world{Engine::FixedFrame{1.0f / 60}};
    Engine::GameObject* gameplay = Engine::GameObject::Create("Gameplay");
};

TEST_F(LevelServicesTest, ACustomerLosesTheServedItemAtOnceSoASecondGiveSeesWhatTheFirstLeft) {
    auto* customer = Engine::GameObject::Create("Customer")->AddComponent<Customer>();
    customer->FoodOrder = {Item(1, {"Bun", "Patty"}), Item(2, {"Coffee"}), Item(1, {"Bun", "Patty"})};
    EXPECT_EQ(customer->IndexOfProductOrder(Item(2, {"Coffee"})), 1);
    // Items 0 and 2 are the same product, and the lookup answers with the first of them. A product
    // that was not ordered gives -1.
    EXPECT_EQ(customer->IndexOfProductOrder(Item(1, {"Bun", "Patty"})), 0);
    EXPECT_EQ(customer->IndexOfProductOrder(Item(9, {"Tea"})), -1);

    customer->ReceivedFood(0, nullptr, nullptr);
    EXPECT_EQ(customer->IndexOfProductOrder(Item(2, {"Coffee"})), 0);
    // With the first burger gone the order is coffee, burger, so this lookup gives 1 and the
    // coffee is what remains. An index kept from before the first serve would be out of date here.
    customer->ReceivedFood(customer->IndexOfProductOrder(Item(1, {"Bun", "Patty"})), nullptr, nullptr);
    ASSERT_EQ(customer->FoodOrder.size(), 1u);
    EXPECT_EQ(customer->FoodOrder[0].id, 2);

    // An index outside the order serves nothing and says so.
    customer->ReceivedFood(3, nullptr, nullptr);
    customer->ReceivedFood(-1, nullptr, nullptr);
    EXPECT_EQ(customer->FoodOrder.size(), 1u);
    world.ExpectLogged(Engine::LogLevel::Error, "no order item 3");
    world.ExpectLogged(Engine::LogLevel::Error, "no order item -1");
}

TEST_F(LevelServicesTest, TheSpawnerIsFoundWhileTheLevelRunsAndListsStandingCustomersWeakly) {
    auto* spawner = gameplay->AddComponent<CustomerController>();
    EXPECT_EQ(ServiceLocator::Instance().ResolveCache<CustomerController>(), spawner);
    auto* a = Engine::GameObject::Create("A")->AddComponent<Customer>();
    auto* b = Engine::GameObject::Create("B")->AddComponent<Customer>();
    spawner->ListStandingCustomer.Add(a);
    spawner->ListStandingCustomer.Add(b);
    // The list is never told about the destroyed customer. After the step that completes the
    // destruction, Alive() leaves out the dead entry by itself and still gives b.
    Engine::Destroy(&a->gameObject());
    world.Step();
    EXPECT_EQ(spawner->ListStandingCustomer.Alive(), (std::vector<Customer*>{b}));
}

TEST_F(LevelServicesTest, SelectionStatesOfThePreLevelBoostersOnly) {
    auto* booster = gameplay->AddComponent<BoosterController>();
    EXPECT_EQ(ServiceLocator::Instance().Resolve<BoosterController>(), booster);
    // Helper gets 1 while the other two get 2, so a lookup that only answered selected or not
    // would fail. The five boosters without a selection field must read 0.
    booster->IsSelectedAvoidBurnBooster.value = 2;
    booster->IsSelectedHelperBooster.value = 1;
    booster->IsSelectedFreezeComboBooster.value = 2;
    struct Case {
        GD::EBooster booster;
        int expected;
    };
    for (Case c :
         {Case{GD::EBooster::AvoidBurn, 2}, Case{GD::EBooster::Helper, 1}, Case{GD::EBooster::FreezeCombo, 2},
          Case{GD::EBooster::DoubleCoin, 0}, Case{GD::EBooster::InstantCook, 0}, Case{GD::EBooster::Lollipop, 0},
          Case{GD::EBooster::Cupcake, 0}, Case{GD::EBooster::SecondChance, 0}}) {
        EXPECT_EQ(booster->GetBoosterIsSelectedValue(c.booster), c.expected) << Engine::EnumName(c.booster);
    }
    // In-use flags: the current value at once, then each change; other boosters are ignored.
    std::vector<bool> heard;
    // Subscribing calls the listener at once with the current false. The first true is a change
    // and is heard, the repeated true is not, which leaves exactly two entries.
    booster->IsUsingInstantCook.Subscribe([&](bool v) { heard.push_back(v); });
    booster->SetBoosterIsUsingValue(GD::EBooster::InstantCook, true);
    booster->SetBoosterIsUsingValue(GD::EBooster::InstantCook, true);
    // Lollipop has a flag of its own, yet this setter does not touch it, so IsUsingLollipop()
    // stays false.
    booster->SetBoosterIsUsingValue(GD::EBooster::Lollipop, true);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_FALSE(booster->IsUsingLollipop());
}

// A component that owns a timer, as trays do.
class TimerOwner : public Engine::Component {
public:
    VeloraModule::Timer::Timer timer;
};

TEST_F(LevelServicesTest, EndGamePausesTheLevelOnceAndContinueResumesItsLists) {
    auto* level = gameplay->AddComponent<GameplayController>();
    auto* owner = Engine::GameObject::Create("Tray")->AddComponent<TimerOwner>();
    owner->timer.Start(10);
    // The timer is a plain member and not an engine object, so the reference is tied to the
    // component that owns it. The level's list can then tell when the timer has gone.
    level->ListTimer.Add(Engine::Ref<VeloraModule::Timer::Timer>::FromOwner(&owner->timer, owner));
    auto seq = Panterra::Utility::SequenceExtension::CreateSequence(&owner->transform(), {2, 2, 2}, 1.0f, 2, 0.5f, 1,
                                                                    Engine::Ease::Linear, GD::ESequenceType::Scale);
    level->ListSequence.Add(seq);
    // One frame runs before the level ends, so that the timer and the scaling are under way when
    // they are paused.
    world.Step();

    level->EndGame(GD::EMission::Burn);
    EXPECT_EQ(level->GameState, EGameplayState::NotPlaying);
    // Both values are taken after EndGame, so the half second that follows, about 30 frames, must
    // leave them exactly as they are.
    const float elapsed = owner->timer.GetElapsedTime();
    const float scale = owner->transform().localScale.x;
    world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(owner->timer.GetElapsedTime(), elapsed);
    EXPECT_FLOAT_EQ(owner->transform().localScale.x, scale);
    level->EndGame(GD::EMission::Trash);  // already not playing: nothing
    EXPECT_EQ(level->GameState, EGameplayState::NotPlaying);

    level->DoContinue();
    EXPECT_EQ(level->GameState, EGameplayState::Playing);
    // Only growth is checked, not an amount: 0.2 seconds is about 12 frames, enough for both the
    // timer and the scale to pass their paused values.
    world.RunFor(0.2f);
    EXPECT_GT(owner->timer.GetElapsedTime(), elapsed);
    EXPECT_GT(owner->transform().localScale.x, scale);
}

TEST_F(LevelServicesTest, TheSpeedUpIsOffWheneverTheControllerIsEnabled) {
    auto* level = gameplay->AddComponent<GameplayController>();
    EXPECT_FALSE(level->IsSpeedUp());
    level->OnSpeedUp();
    EXPECT_TRUE(level->IsSpeedUp());
    // Switching the component off and on again stands for a new start: enabling clears the
    // speed-up that OnSpeedUp() set, so it cannot carry over.
    level->SetEnabled(false);
    level->SetEnabled(true);
    EXPECT_FALSE(level->IsSpeedUp());
}

TEST_F(LevelServicesTest, WithItsTutorialsOffTheDirectorRunsLoseCallbacksAtOnceAndOffersNoThrowAway) {
    auto* tutorial = gameplay->AddComponent<TutorialController>();
    EXPECT_EQ(ServiceLocator::Instance().Resolve<TutorialController>(), tutorial);
    int calls = 0;
    tutorial->CheckShowTutorialLoseBurn({1, 2, 3}, [&] { ++calls; });
    tutorial->CheckShowTutorialLoseTrash({1, 2, 3}, [&] { ++calls; });
    // This callback adds 10 where the two before it add 1, so the total shows which of them ran. A
    // result of 2 means both lose callbacks ran before their calls returned and this one did not;
    // 12 would mean all three did.
    tutorial->CheckShowTutorialBurn({1, 2, 3}, [&] { calls += 10; });
    EXPECT_EQ(calls, 2);
}

TEST_F(LevelServicesTest, TheMenuControllerHoldsTheCountrysRestaurants) {
    auto* menu = gameplay->AddComponent<Panterra::Controller::MenuController>();
    EXPECT_EQ(ServiceLocator::Instance().Resolve<Panterra::Controller::MenuController>(), menu);
    GD::RestaurantData cafe;
    cafe.type = "Cafe";
    menu->restaurantDatas = {cafe};
    // Restaurants are looked up by their type, and an unknown type gives null, so callers have to
    // check the result.
    EXPECT_NE(menu->FindRestaurant("Cafe"), nullptr);
    EXPECT_EQ(menu->FindRestaurant("Bento"), nullptr);
    // Only the component is destroyed and its object lives on. The locator must still have dropped
    // the service after the next step.
    Engine::Destroy(menu);
    world.Step();
    EXPECT_FALSE(ServiceLocator::Instance().Contains<Panterra::Controller::MenuController>());
}

}  // namespace
