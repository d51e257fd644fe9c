/*
 * Covers scenes made by registered builder functions, including builders that read a JSON document
 * into the scene the load has opened for them. The first two tests load an empty "base" scene
 * first, so that an additive load has a scene to stand beside and a failed load has one that must
 * stay active. Async loads move on as the world steps; LoadNow finishes or throws before it
 * returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"

namespace {

// A builder that turns a scene document into the scene the load made for it.
void RegisterDocument(const std::string& name, const std::string& doc) {
    // The builder runs at load time, long after this call, so it holds its own copies; references
    // to the caller's temporary strings would dangle by then.
    Engine::SceneManager::RegisterBuilder(name, [doc, name](Engine::Scene& scene) {
        Engine::SceneManager::BuildJsonInto(Engine::ParseJson(doc, name), name, scene);
    });
}

TEST(SceneBuilder, ADocumentBuiltIntoABuildersSceneResolvesItsReferencesThereAndWakes) {
    Engine::TestWorld world;
    Engine::SceneManager::RegisterBuilder("base", [](Engine::Scene&) {});
    Engine::SceneManager::LoadNow("base");  // an empty scene to add to
    // The document's own name differs from the registered one on purpose: the scene must be found
    // as "kitchen".
    RegisterDocument("kitchen", R"({ "name": "ignored", "objects": [
        { "name": "Root", "children": [ { "name": "Child", "active": false } ] } ] })");
    int loadedEvents = 0;
    Engine::SceneManager::sceneLoaded.Subscribe([&](Engine::Scene& s, Engine::LoadSceneMode) {
        if (s.name() == "kitchen") ++loadedEvents;
    });
    auto op = Engine::SceneManager::LoadSceneAsync("kitchen", Engine::LoadSceneMode::Additive);
    world.Steps(2);
    ASSERT_TRUE(op->isDone);
    Engine::Scene* scene = Engine::SceneManager::GetSceneByName("kitchen");
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->FindByPath("Root/Child"), nullptr);
    EXPECT_FALSE(scene->FindByPath("Root/Child")->activeSelf());
    EXPECT_EQ(loadedEvents, 1);  // the load's own event, not a second one from the document
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(&Engine::SceneManager::GetActiveScene(), Engine::SceneManager::GetSceneByName("base"));
}

TEST(SceneBuilder, ABrokenDocumentLeavesNoSceneAndNoObjectBehind) {
    Engine::TestWorld world;
    Engine::SceneManager::RegisterBuilder("base", [](Engine::Scene&) {});
    Engine::SceneManager::LoadNow("base");
    // "Fine" comes before the faulty object, so a loader that creates objects as it reads has
    // already made one when "colour" is refused. The search at the end shows it was not left in a
    // remaining scene.
    RegisterDocument("broken", R"({ "objects": [ { "name": "Fine" }, { "name": "Bad", "colour": 3 } ] })");
    RegisterDocument("unknown_key", R"({ "objects": [], "lights": [] })");
    for (const char* name : {"broken", "unknown_key"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(Engine::SceneManager::LoadNow(name, Engine::LoadSceneMode::Additive), Engine::FieldError);
        EXPECT_EQ(Engine::SceneManager::GetSceneByName(name), nullptr);
        EXPECT_EQ(Engine::SceneManager::sceneCount(), 1u);
        EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "base");
    }
    for (auto& scene : Engine::World::Current().Scenes()) EXPECT_EQ(scene->FindRoot("Fine"), nullptr);
}

TEST(SceneBuilder, ACancelledLoadNeverActivatesAndTheLoadBehindItGoesOn) {
    Engine::TestWorld world;
    std::vector<std::string> built;
    for (const char* name : {"held", "behind"})
        Engine::SceneManager::RegisterBuilder(name, [&built, name](Engine::Scene&) { built.push_back(name); });
    auto held = Engine::SceneManager::LoadSceneAsync("held");
    // Set before the first step, so the load cannot activate in the meantime.
    held->allowSceneActivation = false;
    auto behind = Engine::SceneManager::LoadSceneAsync("behind", Engine::LoadSceneMode::Additive);
    world.Steps(3);
    EXPECT_TRUE(Engine::SceneManager::CancelLoad(held));
    // The first cancel took the load out, so a second one finds nothing to cancel and says so.
    EXPECT_FALSE(Engine::SceneManager::CancelLoad(held));
    world.Steps(3);
    // "held" is missing altogether: its builder ran neither during the three steps of waiting nor
    // after the cancel.
    EXPECT_EQ(built, (std::vector<std::string>{"behind"}));
    EXPECT_FALSE(held->isDone);
    EXPECT_FALSE(Engine::SceneManager::CancelLoad(behind));  // done already
}

}  // namespace
