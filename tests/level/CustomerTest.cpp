/*
 * Checks how one customer's patience, orders, animations and walking behave in a loaded gameplay
 * scene. Most tests put a customer at a stand, write its patience or order fields directly instead
 * of waiting or serving, then step the world so that the customer's own update reacts. The outcome
 * is read from its state, its position and the level's customer count. Mission and level data are
 * set before the scene is loaded, while pauses and the lollipop are applied to the running level.
 */
#include <gtest/gtest.h>

#include "data/userdata/Country.h"
#include "engine/ui/Image.h"
#include "level/CustomerAnimationController.h"
#include "tests/level/LevelWorld.h"

namespace LevelTesting {
namespace {

constexpr float kFrame = 1.0f / 60;

class CustomerTest : public LevelWorld {
protected:
    // Loads and begins the level itself, so a test that needs other level or mission data must
    // change it before calling this.
    Customer* Ready(int stand = 1, std::vector<int> order = {1, 1}) {
        Load(Display::Scene);
        Begin();
        HoldSpawner();
        return StandingCustomer(stand, order);
    }
    static CustomerAnimationController* Anim(Customer* c) { return c->GetComponent<CustomerAnimationController>(); }
    // Names the animation on track 0, or gives an empty string when there is no animation state or
    // nothing is playing there.
    static std::string Playing(Customer* c) {
        auto* state = c->GetComponent<Engine::SkeletonAnimation>()->GetAnimationState();
        auto current = state ? state->GetCurrent(0) : nullptr;
        return current ? current->AnimationName() : "";
    }
};

// With a patience of 30 the limits are inclusive: the colour turns yellow at 15 and red at 6,
// while the sprite changes at 12 and 6. Between 15 and 12 the bar is therefore yellow but still
// shows the first sprite.
TEST_F(CustomerTest, ThePatienceBarTurnsYellowAtHalfAndRedAtAFifthWithItsSpritesAtFortyAndTwentyPercent) {
    Customer* c = Ready();
    ASSERT_TRUE(c);
    Engine::Image* bar = c->fillTimeCounter.Get();
    ASSERT_TRUE(bar);
    const Engine::Color green{117 / 255.0f, 209 / 255.0f, 43 / 255.0f, 1}, yellow{1, 231 / 255.0f, 66 / 255.0f, 1},
        red{1, 14 / 255.0f, 0, 1};
    struct Case {
        float left;
        Engine::Color colour;
        int sprite;
    };
    // Going down, as patience does: the sprite is only changed when it changes.
    for (Case k : {Case{30, green, 0}, Case{15.1f, green, 0}, Case{15, yellow, 0}, Case{12.1f, yellow, 0},
                   Case{12, yellow, 1}, Case{6.1f, yellow, 1}, Case{6, red, 2}, Case{0.5f, red, 2}}) {
        SCOPED_TRACE(k.left);
        c->_waitTimeLeft = k.left;
        world.Step();
        EXPECT_EQ(bar->color, k.colour);
        EXPECT_EQ(bar->sprite, c->fillTimeCounterSprites[static_cast<std::size_t>(k.sprite)]);
        // One frame of patience is worth 1/60/30, about 0.00056 of the bar, which is more than
        // this tolerance. The bar must therefore show the value set above, not one already lowered
        // by the frame.
        EXPECT_NEAR(bar->fillAmount, k.left / 30, 1e-4f);
    }
}

TEST_F(CustomerTest, OrdersOfOneTwoAndThreePlaceTheirPicturesDownTheBubble) {
    Load(Display::Scene);
    Begin();
    HoldSpawner();
    struct Case {
        std::vector<int> order;
        std::vector<float> ys;
    };
    int stand = 1;
    // The pictures are centred on zero, 80 apart for two orders and 70 apart for three. Each
    // customer gets a stand of its own, as the earlier ones are still present.
    for (const Case& k : {Case{{1}, {0}}, Case{{1, 2}, {40, -40}}, Case{{1, 2, 1}, {70, 0, -70}}}) {
        Customer* c = StandingCustomer(stand++, k.order);
        ASSERT_EQ(c->foodOrderPictures.size(), k.ys.size());
        for (std::size_t i = 0; i < k.ys.size(); ++i) {
            ASSERT_TRUE(c->foodOrderPictures[i]);
            EXPECT_FLOAT_EQ(c->foodOrderPictures[i]->transform().localPosition.y, k.ys[i]);
            EXPECT_FLOAT_EQ(c->foodOrderPictures[i]->transform().localPosition.x, -10);
        }
        EXPECT_EQ(c->OrdersLeft, static_cast<int>(k.ys.size()));
        EXPECT_TRUE(c->OrderPanel->activeSelf());
    }
    // Any other count leaves a picture where it is.
    auto* loose = Engine::GameObject::Create("Loose");
    loose->transform().localPosition = {3, 4, 0};
    Customer::SortOrders(4, 0, loose);
    EXPECT_FLOAT_EQ(loose->transform().localPosition.y, 4);
}

TEST_F(CustomerTest, OutOfPatienceItWalksOutSadToTheSideOfItsStandAndACompleteOrderWalksOutHappy) {
    Load(Display::Scene);
    Begin();
    HoldSpawner();
    struct Case {
        int stand;
        bool served;
        const char* walk;
        float direction;
    };
    // Stands 1 and 2 walk out to the left and stands 3 and 4 to the right, whatever the mood; the
    // mood picks the animation.
    for (Case k : {Case{2, false, "walk_sad", -1}, Case{3, false, "walk_sad", 1}, Case{1, true, "walk_happy", -1},
                   Case{4, true, "walk_happy", 1}}) {
        SCOPED_TRACE(k.stand);
        Customer* c = StandingCustomer(k.stand, {1});
        // An emptied order counts as complete, so running out of patience in the same frame still
        // gives the happy walk.
        if (k.served) c->FoodOrder.clear();
        c->_waitTimeLeft = 0;
        const int before = level->CurrentCustomer;
        world.Step();
        EXPECT_EQ(c->customerState, ECustomerState::Leave);
        EXPECT_EQ(Playing(c), k.walk);
        EXPECT_EQ(level->CurrentCustomer, before - 1);
        EXPECT_FALSE(spawner->ListStandingCustomer.Contains(c));
        // Taken after the frame in which the customer left, so the distance covers walking frames
        // alone: 3 frames at 250 units a second make 12.5 units.
        const float x = c->transform().localPosition.x;
        world.Steps(3);
        EXPECT_NEAR(c->transform().localPosition.x - x, k.direction * 3 * kFrame * 250, 0.1f);
        // Leaving twice counts out once.
        c->Leave();
        c->TransitionCustomer();
        EXPECT_EQ(level->CurrentCustomer, before - 1);
    }
}

TEST_F(CustomerTest, AFirstPlayOfTheFirstNewYorkLevelsNeverLosesItsCustomers) {
    data->LevelData.level = 2;
    Customer* c = Ready();
    EXPECT_TRUE(c->IsStandingForever());
    // Patience at zero would normally send the customer away on the next frame; here a whole
    // second passes and just the bar shows it.
    c->_waitTimeLeft = 0;
    world.RunFor(1);
    EXPECT_EQ(c->customerState, ECustomerState::Standing);
    EXPECT_EQ(c->fillTimeCounter->color, (Engine::Color{1, 14 / 255.0f, 0, 1}));
}

TEST_F(CustomerTest, OnALeaveLevelLostPatienceEndsTheLevelAndTheCustomerStays) {
    data->MissionTier3 = GD::StringIntSerialize{"Leave", 1};
    Customer* c = Ready();
    // The flag marks a customer whose patience was ended by the level timer. While it is set, zero
    // patience neither ends the level nor moves the customer; once it is cleared, a single frame
    // ends the level.
    c->SetAngryByTimerMission(true);
    c->_waitTimeLeft = 0;
    world.RunFor(0.5f);
    EXPECT_EQ(level->GameState, EGameplayState::Playing) << "a timed-out customer ends nothing";
    EXPECT_EQ(c->customerState, ECustomerState::Standing);
    c->SetAngryByTimerMission(false);
    world.Step();
    EXPECT_EQ(level->GameState, EGameplayState::NotPlaying);
    EXPECT_EQ(c->customerState, ECustomerState::Standing);
    EXPECT_TRUE(spawner->ListStandingCustomer.Contains(c));
}

TEST_F(CustomerTest, TheLollipopAndAPauseHoldWalkingPatienceAndAnimationTime) {
    Load(Display::Scene);
    Begin();
    HoldSpawner();
    // Starts at x 480 and walks left towards its stand, so a falling x later on means that it is
    // moving again.
    Customer* walker = spawner->CreateCustomer(spawner->customerContainer.Get(), {4, 1}, {480, -100, 0});
    walker->_directionCome = EDirection::Right;
    Customer* stander = StandingCustomer(1, {1, 1});
    world.Step();
    walker->IsAffectedByLollipop = stander->IsAffectedByLollipop = true;
    const float x = walker->transform().localPosition.x, patience = stander->GetWaitTime();
    world.RunFor(1);
    EXPECT_FLOAT_EQ(walker->transform().localPosition.x, x);
    EXPECT_FLOAT_EQ(stander->GetWaitTime(), patience);
    EXPECT_EQ(Playing(stander), "happy");
    // Both must be released first, otherwise the lollipop and not the pause could be what holds
    // them below.
    walker->IsAffectedByLollipop = stander->IsAffectedByLollipop = false;

    // A pause holds them too, and the finish animation's count: nobody walks out while it lasts.
    stander->FoodOrder.clear();
    Anim(stander)->PlayFinish();
    level->DoPause(false);
    const float held = walker->transform().localPosition.x, left = stander->GetWaitTime();
    world.RunFor(3);
    EXPECT_FLOAT_EQ(walker->transform().localPosition.x, held);
    EXPECT_FLOAT_EQ(stander->GetWaitTime(), left);
    EXPECT_TRUE(Anim(stander)->isPlayAnim);
    level->DoContinue();
    world.RunFor(0.5f);
    EXPECT_LT(walker->transform().localPosition.x, held);
    EXPECT_LT(stander->GetWaitTime(), left);
}

TEST_F(CustomerTest, AFinishThatEndsBeforeTheCustomerLeftItsStandWaitsForItThenWalksOut) {
    Customer* c = Ready(2, {1});
    // The order is still open, so this call must not start the walk. It is not repeated below: the
    // customer has to walk out by itself once it has left its stand.
    c->WalkOutAfterLeaving();  // the finish animation ended while the last strike-off still runs
    world.RunFor(0.5f);
    EXPECT_EQ(c->customerState, ECustomerState::Standing);
    EXPECT_FALSE(c->_isMoveOut);
    const int before = level->CurrentCustomer;
    c->FoodOrder.clear();
    // Both the order list and the count of orders left are emptied, since together they stand for
    // a finished strike-off.
    c->OrdersLeft = 0;  // the strike-off settled: the next tick leaves the stand
    world.Steps(2);
    EXPECT_EQ(level->CurrentCustomer, before - 1);
    EXPECT_TRUE(c->_isMoveOut);
    EXPECT_EQ(Playing(c), "walk_happy");
}

TEST_F(CustomerTest, PatienceStaysWithinItsCapacityAndTheTutorialSadnessHidesTheLike) {
    // Must come before the level is loaded, so that the customer is created with its like object.
    MainMission(GD::EMission::Like, 5);
    Customer* c = Ready(1, {1, 1});
    ASSERT_TRUE(c->_likeObject);
    EXPECT_TRUE(c->_isLike);
    c->UpdateWaitTime(100);
    EXPECT_FLOAT_EQ(c->GetWaitTime(), 30);
    // No frame runs while patience is 0, so the customer has no chance to leave before the value
    // is raised again.
    c->UpdateWaitTime(-100);
    EXPECT_FLOAT_EQ(c->GetWaitTime(), 0);
    c->_waitTimeLeft = 20;
    c->SetWaitTimeLeftToSad();
    // 14 lies just under half of 30, the point at which the bar turns yellow.
    EXPECT_FLOAT_EQ(c->GetWaitTime(), 14);
    EXPECT_FALSE(c->_isLike);
    EXPECT_FALSE(c->_likeObject->activeSelf());
    // Patience restored: the like comes back while items remain.
    c->_waitTimeLeft = 20;
    // Writing the field does not bring the like back by itself; the customer's update does that on
    // the next frame.
    world.Step();
    EXPECT_TRUE(c->_isLike);
    EXPECT_TRUE(c->_likeObject->activeSelf());
}

}  // namespace
}  // namespace LevelTesting
