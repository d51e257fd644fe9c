/*
 * Checks what the level's display shows for different missions: texts, icons, the progress bar,
 * the backgrounds, the closed tag and the debug buttons. The fixture first creates a bridge object
 * with named sprites, so an icon can be checked by its sprite name. A test then writes its
 * missions into the level data and calls Open, which loads the scene and starts the level. After
 * that it drives the display directly and lets the world run wherever an animation has to move.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/CloseTagAnimationController.h"
#include "tests/level/LevelWorld.h"

namespace LevelTesting {
namespace {

class DisplayTest : public LevelWorld {
protected:
    BridgeDataHandle* bridge = nullptr;
    DisplayTest() {
        auto* g = Engine::GameObject::Create("Bridge");
        bridge = g->AddComponent<BridgeDataHandle>();
        bridge->spriteMission.data = {"m_coin",  "m_like", "m_dish",  "m_time", "m_customer",
                                      "m_leave", "m_burn", "m_trash", "m_bonus"};
        bridge->countrySpriteData.data = {{GD::ECountry::Paris, "coin_paris"}, {GD::ECountry::NewYork, "coin_newyork"}};
        // The bridge is created before Open loads the scene, so it has to be kept across that
        // load.
        Engine::DontDestroyOnLoad(g);
    }
    void Missions(std::vector<GD::StringIntSerialize> missions) { data->LevelMission.mission = std::move(missions); }
    // Call this after the missions and other level data are set, because the display builds its
    // texts and icons from them while the level starts.
    void Open() {
        Load(Display::Scene);
        Begin();
        HoldSpawner();
    }
    std::string Text(int i) { return display->missionsTextObject[static_cast<std::size_t>(i)]->text; }
    Engine::Image* Icon(int i) { return display->missionsImageObject[static_cast<std::size_t>(i)].Get(); }
};

TEST_F(DisplayTest, AGoalPassedShowsItsCountAndFreezesTheBarAtItsEnd) {
    MainMission(GD::EMission::Coin, 500);
    Missions({{"Customer", 10}, {"Coin", 500}});
    Open();
    // Slot 1 belongs to the main mission and shows progress against the goal. The other mission
    // goes to slot 0 with its bare number, although it comes first in the list.
    EXPECT_EQ(Text(1), "0 / 500");
    EXPECT_EQ(Text(0), "10");
    // A coin mission takes the coin of the level's country, not the general m_coin sprite.
    EXPECT_EQ(Icon(1)->sprite, "coin_newyork");
    EXPECT_EQ(Icon(0)->sprite, "m_customer");
    EXPECT_EQ(display->backgroundUI->sprite, display->sprites[0]);
    EXPECT_FALSE(Icon(2)->gameObject().activeSelf());

    auto& fill = display->currentMissionValue->transform();
    // The fill slides from -length at zero to 0 at the goal, so 250 of 500 puts it at half the
    // length. The short run gives it time to get there.
    display->UpdateTextSliderMissionUi(250, 500);
    world.RunFor(0.25f);
    const float length = display->missionRequiresBg->size().x;
    // With a length of 0 the position checks would pass without any movement.
    ASSERT_GT(length, 0.0f);
    EXPECT_NEAR(fill.localPosition.x, -length / 2, 0.01f);  // half of the bar
    display->UpdateTextSliderMissionUi(520, 500);
    world.RunFor(0.25f);
    EXPECT_EQ(Text(1), "520 / 500");
    EXPECT_NEAR(fill.localPosition.x, 0, 0.01f);
    // The text follows the count back down, but the bar does not. An unfrozen bar would move to
    // -0.8 of its length for 100 of 500.
    display->UpdateTextSliderMissionUi(100, 500);
    world.RunFor(0.25f);
    EXPECT_EQ(Text(1), "100 / 500");
    EXPECT_NEAR(fill.localPosition.x, 0, 0.01f) << "frozen once passed";
}

TEST_F(DisplayTest, ABonusLevelShowsTheBareNumberAndItsOwnIcons) {
    data->MissionTier3 = GD::StringIntSerialize{"Bonus", 1};
    Missions({{"Time", 60}, {"Coin", 0}, {"Bonus", 1}});
    Open();
    EXPECT_EQ(Icon(0)->sprite, "coin_newyork");
    EXPECT_EQ(Text(0), "0");
    EXPECT_EQ(Icon(1)->sprite, "m_time");
    EXPECT_EQ(Icon(2)->sprite, "m_bonus");
    EXPECT_TRUE(Icon(2)->gameObject().activeSelf());
    // Time holds slot 1 here, and its text is the plain 12 instead of 12 / 60.
    display->UpdateTextSliderMissionUi(12, 60);
    EXPECT_EQ(Text(1), "12");
}

TEST_F(DisplayTest, ASubMissionTakesTheSecondBackgroundAndShowsItsIconAndLikeLevelsShowTheirBonus) {
    data->MissionTier3 = GD::StringIntSerialize{"Leave", 1};
    MainMission(GD::EMission::Like, 8);
    data->coinPerLike = 3;
    Missions({{"Time", 90}, {"Like", 8}, {"Leave", 1}});
    Open();
    // The third mission is what selects the second background; the test without one expects
    // sprites[0].
    EXPECT_EQ(display->backgroundUI->sprite, display->sprites[1]);
    EXPECT_TRUE(Icon(2)->gameObject().activeSelf());
    EXPECT_EQ(Icon(2)->sprite, "m_leave");
    EXPECT_EQ(Icon(1)->sprite, "m_like");
    EXPECT_EQ(Icon(0)->sprite, "m_time");
    EXPECT_EQ(Text(1), "0 / 8");
    EXPECT_TRUE(display->coinBonus->gameObject().activeSelf());
    // The amount comes from coinPerLike, which was set to 3 before the scene was opened.
    EXPECT_EQ(display->txtCoinBonus->text, "+3");
    EXPECT_FALSE(display->vipIcon->activeSelf());
    EXPECT_FLOAT_EQ(display->backgroundUI->transform().localScale.x, 0.9f);
}

TEST_F(DisplayTest, TheClosedTagPlaysOnceThoughAskedEveryFrameAndTheOpenedTagHidesAtItsEnd) {
    TimeLevel(9);
    Open();
    CloseTagAnimationController* tag = display->closeTag.Get();
    auto* state = tag->SkeletonAnim();
    world.RunUntil([&] { return tag->gameObject().activeSelf(); }, 3);
    ASSERT_TRUE(tag->gameObject().activeSelf());
    world.RunFor(0.5f);  // asked again at every clock update between 8 and 7 s left
    auto current = state->GetAnimationState()->GetCurrent(0);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->AnimationName(), "close");
    // A restart at each request would put the animation back to its start, and the time could not
    // have passed 0.4 after half a second.
    EXPECT_GT(current->AnimationTime(), 0.4f) << "not restarted";
    world.RunFor(0.6f);  // past the last second's requests
    display->OpenRestaurant();
    // Long enough for the opening animation to finish, since the tag hides only at its end.
    world.RunFor(1.1f);
    EXPECT_FALSE(tag->gameObject().activeSelf());
}

TEST_F(DisplayTest, TheDebugButtonsSpeedTheKitchenUpAndHideThePanel) {
    Open();
    display->OnSpeedUp();
    EXPECT_TRUE(level->IsSpeedUp());
    display->OnHideCheat();
    EXPECT_FALSE(display->cheat->activeSelf());
}

}  // namespace
}  // namespace LevelTesting
