// The lives display of the road map's user bar follows the lives manager.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "retention/LivesController.h"
#include "retention/LivesManager.h"
#include "tests/level/kit/LevelKit.h"

namespace {

TEST(LivesDisplay, TheHeartMarksAndTheInfinitySignFollowTheLivesManager) {
    LevelKit::LevelRig kit;
    auto* object = Engine::GameObject::Create("Lives");
    // The object stays inactive until its hearts, sign and text are assigned, so the display does
    // not start on unset references.
    object->SetActive(false);
    auto* display = object->AddComponent<LivesController>();
    for (int i = 0; i < 5; ++i) display->iconHealthActive.push_back(Engine::GameObject::Create("Heart", object));
    display->infinity = Engine::GameObject::Create("Infinity", object);
    display->TimeToNextLifeText = Engine::GameObject::Create("Clock", object)->AddComponent<Engine::Text>();
    object->SetActive(true);
    kit.world.Step();

    auto shown = [&] {
        int n = 0;
        for (auto& heart : display->iconHealthActive) n += heart->activeSelf() ? 1 : 0;
        return n;
    };
    auto* lives = LevelKit::LevelRig::Lives();
    EXPECT_EQ(shown(), lives->lives);
    // Two lives go so that the hearts have to follow a change and a countdown runs; at full lives
    // there would be no time to show.
    ASSERT_TRUE(lives->ConsumeLife());
    ASSERT_TRUE(lives->ConsumeLife());
    EXPECT_EQ(shown(), lives->lives);
    EXPECT_FALSE(display->infinity->activeSelf());
    EXPECT_NE(display->TimeToNextLifeText->text, "") << "the countdown to the next life";

    // Infinite lives light the hearts up to the maximum, although the life count itself is still
    // below it.
    lives->GiveInifinite(10);
    EXPECT_EQ(shown(), lives->MaxLives());
    EXPECT_TRUE(display->infinity->activeSelf());
}

}  // namespace
