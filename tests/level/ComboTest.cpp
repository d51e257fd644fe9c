/*
 * Drives the serve combo meter in a loaded gameplay scene and checks its steps, lights, badges,
 * coins and countdown. The tests serve through one helper, let simulated time pass, then read the
 * meter back, so the results depend on the gaps between serves. The last test also follows the
 * meter's registration across a scene load.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "foundation/timer/Timer.h"
#include "level/ComboControl.h"
#include "tests/level/LevelWorld.h"

namespace LevelTesting {
namespace {

class ComboTest : public LevelWorld {
protected:
    void SetUp() override {
        Load(Display::Scene);
        Begin();
        HoldSpawner();
        ASSERT_TRUE(combo);
    }
    // A serve as the customer makes it: the action pays the step's combo coin.
    void Serve() {
        // The step is read when the action runs, not when it is handed over, so the logged coin
        // belongs to the meter's state at that moment.
        combo->IncreaseCombo([this] { coins.push_back(ComboControl::ComboCoin(combo->CurrentCombo)); });
    }
    int LightsOn() const {
        int n = 0;
        for (auto& l : combo->element) n += l->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    int Badges() const {
        int n = 0;
        // Searching from position 0 matches the start of the name alone, so text after the prefix
        // does not matter.
        for (auto& c : combo->gameObject().children())
            if (c->name.rfind("BadgeTemplate", 0) == 0 && c->activeSelf() && !c->IsDestroyed()) ++n;
        return n;
    }
    std::vector<int> coins;
};

TEST_F(ComboTest, AServeAfterTheCountdownRanOutStartsAgainWithoutACoin) {
    Serve();
    EXPECT_EQ(combo->CurrentCombo, ECombo::OutCombo1);
    world.RunFor(1);
    Serve();
    EXPECT_EQ(combo->CurrentCombo, ECombo::OutCombo2);
    EXPECT_EQ(LightsOn(), 2);
    // The countdown lasts 2 s, so it has just run out here; the next serve comes 3 s after the
    // second.
    world.RunFor(2.05f);
    EXPECT_EQ(combo->CurrentCombo, ECombo::None);
    EXPECT_EQ(LightsOn(), 0);
    world.RunFor(0.95f);
    Serve();
    EXPECT_EQ(combo->CurrentCombo, ECombo::OutCombo1);
    EXPECT_EQ(coins, (std::vector<int>{0, 0, 0}));
}

TEST_F(ComboTest, FiveInARowLightEveryLightShowThreeBadgesAndEmpty200MillisecondsAfterTheFifth) {
    std::vector<int> lights;
    for (int i = 0; i < 5; ++i) {
        Serve();
        // Read before time moves on: the fifth reading is 5, although those lights go out during
        // the 0.5 s that follow.
        lights.push_back(LightsOn());
        world.RunFor(0.5f);
        if (i == 3) {
            EXPECT_EQ(Badges(), 2);
        }
    }
    EXPECT_EQ(lights, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(coins, (std::vector<int>{0, 0, 10, 15, 15}));
    EXPECT_EQ(combo->CurrentCombo, ECombo::None) << "0.5 s after the fifth";
    EXPECT_EQ(LightsOn(), 0);
    EXPECT_FALSE(combo->TimeClock().IsPlaying());
    EXPECT_FLOAT_EQ(combo->clockTime->fillAmount, 0);
    world.RunFor(2.1f);
    EXPECT_EQ(Badges(), 0) << "each badge grows, fades and goes";
}

TEST_F(ComboTest, AServeWithinThe200MillisecondsEmptiesTheMeterWithoutACoin) {
    for (int i = 0; i < 5; ++i) {
        Serve();
        // No time passes after the fifth serve, so the 0.1 s below ends inside its 200 ms and the
        // further 0.15 s ends at 0.25 s, past them.
        if (i < 4) world.RunFor(0.3f);
    }
    world.RunFor(0.1f);
    Serve();
    EXPECT_EQ(combo->CurrentCombo, ECombo::None);
    // The fifth serve pays 15, so a last entry of 0 shows that the sixth serve's action ran and
    // paid nothing.
    EXPECT_EQ(coins.back(), 0);
    EXPECT_EQ(LightsOn(), 5) << "the lights wait for the 200 ms";
    world.RunFor(0.15f);
    EXPECT_EQ(LightsOn(), 0);
    EXPECT_FALSE(combo->TimeClock().IsPlaying());
}

TEST_F(ComboTest, TheFreezeComboExtendsTheRunningCountdownToFiveSecondsAndUsesItsOwnLooks) {
    Serve();
    world.RunFor(0.8f);
    const float left = combo->TimeClock().GetRemainTime();
    EXPECT_NEAR(left, 1.2f, 0.02f);
    combo->ActiveFreezeCombo();
    world.Step();
    // The countdown grows from 2 s to 5 s, so 3 s join the 1.2 s left: 4.2 s, less the one frame
    // stepped.
    EXPECT_NEAR(combo->TimeClock().GetRemainTime(), 4.2f - 1.0f / 60, 0.03f);
    EXPECT_EQ(combo->timeCountDown, 5);
    for (auto& l : combo->element) EXPECT_EQ(l->sprite, combo->easyComboElementSprite);
    Serve();
    EXPECT_NEAR(combo->TimeClock().CurrentFinishTime(), 5, 1e-4f);
    auto* picture = Engine::GameObject::Create("Picture");
    const std::size_t before = combo->gameObject().children().size();
    combo->CreatDishCombo(picture, ECombo::Combo1);
    ASSERT_EQ(combo->gameObject().children().size(), before + 1);
    EXPECT_EQ(combo->gameObject().children().back()->GetComponent<Engine::Image>()->sprite,
              combo->comboSprites.data[6]);
    // Below Combo1 there is no dish badge.
    combo->CreatDishCombo(picture, ECombo::OutCombo2);
    EXPECT_EQ(combo->gameObject().children().size(), before + 1);
}

TEST_F(ComboTest, ThePausedLevelHoldsTheCountdownAndTheMeterLeavesTheRegistryWithItsScene) {
    Serve();
    level->DoPause(false);
    // Longer than the whole 2 s countdown, so an unpaused meter would be empty by now.
    world.RunFor(3);
    EXPECT_EQ(combo->CurrentCombo, ECombo::OutCombo1);
    level->DoContinue();
    world.RunFor(2.1f);
    EXPECT_EQ(combo->CurrentCombo, ECombo::None);
    auto& registry = ServiceLocator::Instance();
    ASSERT_TRUE(registry.Contains<ComboControl>());
    EXPECT_EQ(registry.Resolve<ComboControl>(), combo);
    Engine::SceneManager::LoadNow("gameplay");
    world.Step();
    // The new scene's meter replaced the old one, which is gone.
    ASSERT_TRUE(registry.Contains<ComboControl>());
    EXPECT_NE(registry.Resolve<ComboControl>(), nullptr);
    EXPECT_EQ(registry.Resolve<ComboControl>(), registry.ResolveCache<GameplayController>()->comboControl.Get());
}

}  // namespace
}  // namespace LevelTesting
