/*
 * Drives two animation wrappers, AnimationController and AnimationGraphicController, through
 * scenes loaded from fixture files. A test builds a Scenes, loads one scene, fetches components by
 * object name, then calls the wrapper and checks the skeleton state behind it. Time moves only
 * when a test steps the world, so track times can be worked out from the number of frames. The
 * level scene also supplies a GameplayController whose ListAnimation holds the controllers to
 * pause; the map scene shows a controller outside a level, with an empty name cache.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "foundation/animation/AnimationController.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "foundation/core/ServiceLocator.h"
#include "level/GameplayController.h"

using namespace Engine;
using Panterra::Controller::GameplayController;

// A subclass that keeps the named events it hears.
class TestDoorAnimation : public AnimationController {
public:
    std::vector<std::string> heard;
    // Joins the animation and event names with a colon, so comparing one list checks which
    // animation fired, which event, and in what order: "half" during "open" becomes "open:half".
    void HandleEvent(TrackEntry& entry, const SkeletonEvent& e) override {
        heard.push_back(entry.AnimationName() + ":" + e.name);
    }
};
ENGINE_COMPONENT(TestDoorAnimation)

namespace {

// The frame is 0.125 s, which floating point holds exactly, so four steps add up to 0.5 without
// rounding. The world is a member, so it lives as long as the component pointers a test takes from
// it.
struct Scenes {
    TestWorld world{FixedFrame{0.125f}};
    Scenes() { Assets::SetRoot(std::filesystem::path(PANTERRA_SOURCE_DIR) / "tests/fixtures"); }
    void Load(const char* name) { world.LoadScene(std::string("tests/fixtures/anim/") + name); }
    template <class T = AnimationController>
    T* Get(const char* object) {
        // A missing object and a missing component both give null, so a test that dereferences the
        // result relies on the fixture having that object.
        GameObject* g = FindGameObject(object);
        return g ? g->GetComponent<T>() : nullptr;
    }
};

}  // namespace

TEST(AnimationController, OutsideALevelNothingIsCachedAndResumeGivesOne) {
    Scenes s;
    s.Load("wrappers_map.json");
    AnimationController* building = s.Get("Building");
    ASSERT_TRUE(building);
    // The empty string is tried along with real names: while _length is 0 no lookup may succeed,
    // not even for a blank.
    for (const char* name : {"idle", "open", ""}) EXPECT_FALSE(building->CheckExistAniamtion(name)) << name;
    EXPECT_EQ(building->_length, 0);
    EXPECT_FLOAT_EQ(building->SkeletonAnim()->timeScale, 1.5f);
    building->PauseAnimation();
    EXPECT_FLOAT_EQ(building->SkeletonAnim()->timeScale, 0);
    building->ResumeAnimation();
    // Resuming does not bring back the 1.5 seen before the pause; it gives 1.
    EXPECT_FLOAT_EQ(building->SkeletonAnim()->timeScale, 1);
    // Lengths and plays do not depend on the cache.
    EXPECT_FLOAT_EQ(building->DurationAnimation("open"), 0.5f);
    // An unknown name has length 0 and is not treated as an error.
    EXPECT_FLOAT_EQ(building->DurationAnimation("close"), 0);
    EXPECT_TRUE(building->IsAnimationPlaying("idle"));
    building->PlayAnimationWithName("open");
    EXPECT_TRUE(building->IsAnimationPlaying("open"));
    // No loop argument was passed, and the default is a single play.
    EXPECT_FALSE(building->SkeletonAnim()->GetAnimationState()->GetCurrent(0)->Loop);
}

TEST(AnimationController, InALevelItJoinsThePauseListAndCachesNames) {
    Scenes s;
    s.Load("wrappers_level.json");
    auto* gc = ServiceLocator::Instance().ResolveCache<GameplayController>();
    ASSERT_TRUE(gc);
    auto* door = s.Get<TestDoorAnimation>("Door");
    auto* notInGame = s.Get("NotInGame");
    auto* still = s.Get("NoDataStill");
    auto* fast = s.Get("NoDataFast");

    EXPECT_TRUE(gc->ListAnimation.Contains(door));
    EXPECT_FALSE(gc->ListAnimation.Contains(notInGame));
    EXPECT_TRUE(gc->ListAnimation.Contains(still));
    // Door, NoDataStill and NoDataFast make the three; NotInGame stays out.
    EXPECT_EQ(gc->ListAnimation.Count(), 3u);

    EXPECT_EQ(door->animationName, (std::vector<std::string>{"idle", "open"}));
    EXPECT_EQ(door->_length, 2);
    EXPECT_TRUE(door->CheckExistAniamtion("open"));
    EXPECT_FALSE(door->CheckExistAniamtion("close"));
    EXPECT_FALSE(notInGame->CheckExistAniamtion("open"));

    // Base time scales: with data it stays 1, without data it is the skeleton's own (1 for 0).
    EXPECT_FLOAT_EQ(door->baseTimeScale, 1);
    EXPECT_FLOAT_EQ(still->baseTimeScale, 1);
    EXPECT_FLOAT_EQ(fast->baseTimeScale, 2);

    // The level pauses and resumes its list: the door, set to 1.5 in the editor, comes back at 1.
    door->PlayAnimationWithName("idle", true);
    // The entry is taken before the pause, so the same track is measured through pause and resume.
    auto entry = door->SkeletonAnim()->GetAnimationState()->GetCurrent(0);
    gc->ListAnimation.ForEach([](AnimationController& a) { a.PauseAnimation(); });
    s.world.Steps(4);
    // Four frames at scale 1 would have moved the track to 0.5, so zero shows that the pause held.
    EXPECT_FLOAT_EQ(entry->TrackTime, 0);
    EXPECT_FLOAT_EQ(notInGame->SkeletonAnim()->timeScale, 1);  // not paused with the level
    gc->ListAnimation.ForEach([](AnimationController& a) { a.ResumeAnimation(); });
    EXPECT_FLOAT_EQ(door->SkeletonAnim()->timeScale, 1);
    // 2 and not 1, because a member returns to its own baseTimeScale.
    EXPECT_FLOAT_EQ(fast->SkeletonAnim()->timeScale, 2);
    s.world.Step();
    // One frame at scale 1 gives 0.125; at the editor's 1.5 it would be 0.1875.
    EXPECT_FLOAT_EQ(entry->TrackTime, 0.125f);

    // A member that is destroyed is skipped.
    Destroy(&fast->gameObject());
    // The destruction shows in the list after this step: the count goes from 3 to 2 without an
    // explicit removal.
    s.world.Step();
    EXPECT_EQ(gc->ListAnimation.Count(), 2u);
}

TEST(AnimationController, EventsReachTheSubclassWhileRegistered) {
    Scenes s;
    s.Load("wrappers_level.json");
    auto* door = s.Get<TestDoorAnimation>("Door");
    door->RegisterEvent();
    door->PlayAnimationWithName("open", false);
    // Four frames make 0.5 s, enough for "open" to pass its middle event and reach its end.
    s.world.Steps(4);
    EXPECT_EQ(door->heard, (std::vector<std::string>{"open:half", "open:end_open"}));
    door->UnRegisterEvent();
    door->PlayAnimationWithName("open", false);
    s.world.Steps(4);
    // The same animation ran again for the same number of frames, so an unchanged size means that
    // the handler was really detached.
    EXPECT_EQ(door->heard.size(), 2u);
    door->UnRegisterEvent();  // nothing left to remove

    // Without an animation state both do nothing.
    auto* still = s.Get("NoDataStill");
    still->RegisterEvent();
    still->UnRegisterEvent();
    EXPECT_FALSE(still->IsAnimationPlaying("idle"));
    EXPECT_FLOAT_EQ(still->DurationAnimation("idle"), 0);
    still->PlayAnimationWithName("idle");  // no data: nothing to play
}

TEST(AnimationController, SkinsApplyAtTheNextInitialisation) {
    Scenes s;
    s.Load("wrappers_level.json");
    auto* door = s.Get<TestDoorAnimation>("Door");
    door->ChangeSkins("usa");
    // The change is only remembered so far; the skeleton keeps its old skin until it is
    // initialised again.
    EXPECT_EQ(door->SkeletonAnim()->skinName(), "default");
    door->SkeletonAnim()->Initialize(true);
    EXPECT_EQ(door->SkeletonAnim()->skinName(), "usa");
}

TEST(AnimationController, AnUnknownNameIsLeftToTheRuntime) {
    Scenes s;
    s.Load("wrappers_map.json");
    AnimationController* building = s.Get("Building");
    building->PlayAnimationWithName("dance", true);
    s.world.ExpectLogged(LogLevel::Error, "Animation not found: dance");
    // The failed play leaves track 0 alone, so "idle" is still current.
    EXPECT_TRUE(building->IsAnimationPlaying("idle"));
    building->SkeletonAnim()->ClearState();
    EXPECT_FALSE(building->IsAnimationPlaying("idle"));  // nothing on track 0
}

TEST(AnimationGraphicController, NamesFromDataOrFromTheEditor) {
    Scenes s;
    s.Load("wrappers_ui.json");
    auto* mascot = s.Get<AnimationGraphicController>("Mascot");
    auto* named = s.Get<AnimationGraphicController>("Named");
    ASSERT_TRUE(mascot->SkeletonGraphic());
    EXPECT_EQ(mascot->animationName, (std::vector<std::string>{"idle", "open"}));
    EXPECT_EQ(mascot->_length, 2);
    EXPECT_TRUE(mascot->CheckExistAniamtion("open"));

    // Editor names are used by index but do not count as existing.
    EXPECT_EQ(named->_length, 0);
    EXPECT_FALSE(named->CheckExistAniamtion("open"));
    // Index 0 gives "open", the very name the existence check has just denied.
    named->PlayAnimationIndex(0, true);
    auto current = named->SkeletonGraphic()->GetAnimationState()->GetCurrent(0);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->AnimationName(), "open");
    EXPECT_TRUE(current->Loop);
    named->PlayAnimationIndex(2, false);
    s.world.ExpectLogged(LogLevel::Error, "no animation at index 2");
    // Comparing entries and not names also catches a restart of "open", which would put a
    // different entry on the track.
    EXPECT_EQ(named->SkeletonGraphic()->GetAnimationState()->GetCurrent(0), current);
    EXPECT_FLOAT_EQ(named->DurationAnimation("idle"), 1);
    EXPECT_FLOAT_EQ(named->DurationAnimation("close"), 0);
}

TEST(AnimationGraphicController, PlayFreezePauseAndAMissingSkeleton) {
    Scenes s;
    s.Load("wrappers_ui.json");
    auto* mascot = s.Get<AnimationGraphicController>("Mascot");
    SkeletonGraphic* g = mascot->SkeletonGraphic();
    // The third argument becomes the time scale, so the next frame moves the track by 0.125 * 2 =
    // 0.25.
    mascot->PlayAnimationWithName("open", true, 2);
    EXPECT_TRUE(g->startingLoop);
    EXPECT_FLOAT_EQ(g->timeScale, 2);
    auto open = g->GetAnimationState()->GetCurrent(0);
    EXPECT_EQ(open->AnimationName(), "open");
    s.world.Step();
    EXPECT_FLOAT_EQ(open->TrackTime, 0.25f);
    mascot->FreezeAnimation(true);
    s.world.Step();
    EXPECT_FLOAT_EQ(open->TrackTime, 0.25f);
    mascot->FreezeAnimation(false);
    // Unfreezing comes first, so the unchanged time below can only be the work of the pause.
    mascot->PauseAnimation();
    s.world.Step();
    EXPECT_FLOAT_EQ(open->TrackTime, 0.25f);
    mascot->ResumeAnimation();
    // Resuming gives 1 and does not return to the 2 passed to the play.
    EXPECT_FLOAT_EQ(g->timeScale, 1);
    // Despite its name this is a setter: its argument ends up in startingLoop.
    mascot->IsLoop(false);
    EXPECT_FALSE(g->startingLoop);

    auto* bare = s.Get<AnimationGraphicController>("Bare");
    EXPECT_EQ(bare->SkeletonGraphic(), nullptr);
    // Without a skeleton, plays by name do nothing, while the play by index reports an error that
    // names the object.
    bare->PlayAnimationWithName("idle", true);
    bare->PlayAnimationWithName("idle", true, 3);
    bare->PlayAnimationIndex(0, true);
    s.world.ExpectLogged(LogLevel::Error, "PlayAnimationIndex on 'Bare': no animation at index 0");
    EXPECT_FLOAT_EQ(bare->DurationAnimation("idle"), 0);
    EXPECT_FALSE(bare->CheckExistAniamtion("idle"));
}
