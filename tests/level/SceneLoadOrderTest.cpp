/*
 * Checks that scene loads activate in the order they were requested, even when the first one is
 * held back. Two registered builders note their names as they run, and that list shows the order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

namespace {

// A level load: "gameplay" alone with activation held, the restaurant's scene added behind it.
TEST(SceneLoadOrder, AnAdditiveLoadRequestedBehindAHeldSingleLoadActivatesAfterIt) {
    Engine::TestWorld world;
    std::vector<std::string> built;
    for (const char* name : {"gameplay_test", "restaurant_test"})
        Engine::SceneManager::RegisterBuilder(name, [&built, name](Engine::Scene&) {
            built.push_back(name);
            Engine::GameObject::Create(std::string(name) + "_root");
        });
    auto single = Engine::SceneManager::LoadSceneAsync("gameplay_test");
    single->allowSceneActivation = false;
    auto additive = Engine::SceneManager::LoadSceneAsync("restaurant_test", Engine::LoadSceneMode::Additive);
    // Five frames give the second load ample time to overtake if it could. The held one waits at a
    // progress of 0.9 and is not done.
    world.Steps(5);
    EXPECT_TRUE(built.empty());  // the held load holds the one behind it
    EXPECT_FLOAT_EQ(single->progress, 0.9f);
    EXPECT_FALSE(additive->isDone);
    single->allowSceneActivation = true;
    world.Step();
    EXPECT_EQ(built, (std::vector<std::string>{"gameplay_test"}));
    EXPECT_TRUE(single->isDone);
    world.Steps(2);
    EXPECT_EQ(built, (std::vector<std::string>{"gameplay_test", "restaurant_test"}));
    EXPECT_TRUE(additive->isDone);
    // The second load was additive, so it must not have replaced the first scene.
    EXPECT_NE(Engine::SceneManager::GetSceneByName("gameplay_test"), nullptr);
    EXPECT_NE(Engine::SceneManager::GetSceneByName("restaurant_test"), nullptr);
}

}  // namespace
