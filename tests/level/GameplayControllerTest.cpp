/*
 * Checks the level controller's registration and the four lists through which a pause reaches
 * timers, skeleton animations, particles and tween sequences. Members join a list and are then
 * stopped and resumed through ForEach, without the controller knowing their owners. The helpers
 * PauseAll and ContinueAll walk the lists as a level pause would. The later tests follow one kind
 * of member, the particle player, which joins by itself in its first frame if a live controller is
 * registered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "foundation/animation/AnimationController.h"
#include "foundation/core/ServiceLocator.h"
#include "foundation/timer/Timer.h"
#include "foundation/tween/SequenceExtension.h"
#include "level/GameplayController.h"
#include "level/ParticlePlay.h"

using namespace Engine;
using Panterra::Controller::EGameplayState;
using Panterra::Controller::GameplayController;
using VeloraModule::Timer::Timer;

namespace {

// A component that owns a timer, as trays and machines do.
class TimerOwner : public Component {
public:
    // Lives inside the component, so it disappears with its owner. Whoever keeps a reference to it
    // has to watch the owner as well.
    Timer timer;
};

struct Level {
    // One frame is 0.125 s, a value that floats hold exactly, so 2 s are 16 whole frames.
    TestWorld world{FixedFrame{0.125f}};
    Level() { Assets::SetRoot(std::filesystem::path(PANTERRA_SOURCE_DIR) / "tests/fixtures"); }
    void Load(const char* name) { world.LoadScene(std::string("tests/fixtures/anim/") + name); }
};

// What the level's pause and continue will do with its lists.
void PauseAll(GameplayController& gc) {
    gc.GameState = EGameplayState::NotPlaying;
    gc.ListTimer.ForEach([](Timer& t) { t.Pause(); });
    gc.ListAnimation.ForEach([](AnimationController& a) { a.PauseAnimation(); });
    gc.ListParticle.ForEach([](ParticlePlay& p) { p.PlayParticle(false); });
    gc.ListSequence.ForEach([](Sequence& s) { s.Pause(); });
}
void ContinueAll(GameplayController& gc) {
    gc.GameState = EGameplayState::Playing;
    gc.ListTimer.ForEach([](Timer& t) { t.Resume(); });
    gc.ListAnimation.ForEach([](AnimationController& a) { a.ResumeAnimation(); });
    // Also starts particles that were already stopped before the pause, because the earlier state
    // is not remembered.
    gc.ListParticle.ForEach([](ParticlePlay& p) { p.PlayParticle(true); });
    gc.ListSequence.ForEach([](Sequence& s) { s.Play(); });
}

}  // namespace

TEST(GameplayControllerShell, RegistersInTheLevelTableWhileItsSceneIsLoaded) {
    Level l;
    EXPECT_FALSE(ServiceLocator::Instance().ContainsCache<GameplayController>());
    l.Load("level_shell.json");
    auto& loc = ServiceLocator::Instance();
    ASSERT_TRUE(loc.ContainsCache<GameplayController>());
    // The level table is separate from the long-lived one and is read with ResolveCache.
    GameplayController* gc = loc.ResolveCache<GameplayController>();
    ASSERT_TRUE(gc);
    EXPECT_EQ(gc->GameState, EGameplayState::Playing);
    EXPECT_EQ(EnumName(EGameplayState::NotPlaying), "NotPlaying");
    EXPECT_EQ(static_cast<int>(EGameplayState::End), 4);
    Destroy(&gc->gameObject());
    l.world.Step();
    // The check is on the resolved pointer, because an entry can outlast its controller:
    // ContainsCache may still be true for a destroyed one.
    EXPECT_EQ(loc.ResolveCache<GameplayController>(), nullptr);
}

TEST(GameplayControllerShell, TheFourPauseListsHoldAndReleaseTheirMembers) {
    Level l;
    l.Load("level_shell.json");
    GameplayController* gc = ServiceLocator::Instance().ResolveCache<GameplayController>();
    l.world.Step();  // first frame: the particle player joins

    auto* owner = GameObject::Create("Tray")->AddComponent<TimerOwner>();
    owner->timer.Start(10);
    // The reference names the owner next to the timer, so the list can tell that the timer is gone
    // once the Tray object is destroyed.
    gc->ListTimer.Add(Ref<Timer>::FromOwner(&owner->timer, owner));

    Transform* food = &GameObject::Create("Food")->transform();
    SequenceRef move = Panterra::Utility::SequenceExtension::CreateSequence(
        food, {10, 0, 0}, 1, 2, 0.5f, 1, Ease::Linear, Panterra::GameData::ESequenceType::LocalMove);
    gc->ListSequence.Add(move);

    auto* door = FindGameObject("Door")->GetComponent<AnimationController>();
    door->PlayAnimationWithName("idle", true);
    // Kept for the whole test, so the same track's time can be compared before, during and after
    // the pause.
    auto entry = door->SkeletonAnim()->GetAnimationState()->GetCurrent(0);
    auto* smoke = FindGameObject("Smoke")->GetComponent<ParticlePlay>();
    ASSERT_TRUE(smoke->IsPlaying());
    EXPECT_EQ(gc->ListParticle.Count(), 1u);

    // Lets the timer, the door and the food leave their starting values before these are recorded.
    l.world.Step();
    const float remain = owner->timer.GetRemainTime();
    const float doorTime = entry->TrackTime;
    const float x = food->localPosition.x;
    PauseAll(*gc);
    // The timer, the track and the move would all change visibly in these 16 frames if one of them
    // were missed by the pause.
    l.world.RunFor(2);
    EXPECT_FLOAT_EQ(owner->timer.GetRemainTime(), remain);
    EXPECT_FLOAT_EQ(entry->TrackTime, doorTime);
    EXPECT_FLOAT_EQ(food->localPosition.x, x);
    EXPECT_FALSE(smoke->IsPlaying());
    EXPECT_TRUE(smoke->Particle()->isPaused());
    ContinueAll(*gc);
    // A single frame is enough to see each of them go on from where it was held.
    l.world.Step();
    EXPECT_LT(owner->timer.GetRemainTime(), remain);
    EXPECT_GT(entry->TrackTime, doorTime);
    EXPECT_GT(food->localPosition.x, x);
    EXPECT_TRUE(smoke->IsPlaying());

    // Members that end or die are skipped and dropped.
    Destroy(&owner->gameObject());
    Destroy(&smoke->gameObject());
    l.world.RunFor(1);  // the move ends
    // Nobody removes the members by hand. The lists drop those whose owner was destroyed or whose
    // sequence has ended.
    EXPECT_EQ(gc->ListTimer.Count(), 0u);
    EXPECT_EQ(gc->ListParticle.Count(), 0u);
    EXPECT_EQ(gc->ListSequence.Count(), 0u);
    PauseAll(*gc);  // nothing left to touch but the skeletons
}

TEST(ParticlePlay, JoinsTheLevelsListOnlyWhileALevelRuns) {
    Level l;
    l.Load("wrappers_map.json");
    l.world.Step();
    auto* snow = FindGameObject("Snow")->GetComponent<ParticlePlay>();
    // The map scene has no level controller, and the particles play without one.
    EXPECT_TRUE(snow->IsPlaying());

    // A level controller that appears later does not collect it: it joins at its first frame only.
    auto* gc = GameObject::Create("Gameplay")->AddComponent<GameplayController>();
    l.world.Step();
    EXPECT_EQ(gc->ListParticle.Count(), 0u);

    // A registered but destroyed controller collects nothing.
    Destroy(&gc->gameObject());
    // Created after the controller was destroyed but while its table entry is still there. The
    // first frame of this player finds that entry and must not add itself through it.
    auto* late = GameObject::Create("Late");
    auto* ps = late->AddComponent<ParticleSystem>();
    auto* pp = late->AddComponent<ParticlePlay>();
    // Set before the first step, since the player looks for a list to join in its first frame.
    pp->SetParticle(ps);
    l.world.Step();
    EXPECT_TRUE(ServiceLocator::Instance().ContainsCache<GameplayController>());
    EXPECT_EQ(pp->Particle(), ps);
}

TEST(ParticlePlay, PauseResumeShowAndHide) {
    Level l;
    l.Load("level_shell.json");
    l.world.Step();
    GameplayController* gc = ServiceLocator::Instance().ResolveCache<GameplayController>();
    auto* smoke = FindGameObject("Smoke")->GetComponent<ParticlePlay>();
    EXPECT_EQ(gc->ListParticle.Count(), 1u);
    l.world.Step();
    // A second frame does not add the player again. A double entry would make each pause and
    // continue reach it twice.
    EXPECT_EQ(gc->ListParticle.Count(), 1u);  // once

    // Resuming plays it whether or not it played before the pause.
    smoke->Particle()->Stop();
    // The particle was stopped just before, so the pause finds it not playing, and the continue
    // starts it all the same.
    PauseAll(*gc);
    EXPECT_FALSE(smoke->IsPlaying());
    ContinueAll(*gc);
    EXPECT_TRUE(smoke->IsPlaying());

    smoke->PlayParticle(false, true);  // hidden: it cannot play
    EXPECT_FALSE(smoke->gameObject().activeSelf());
    EXPECT_FALSE(smoke->IsPlaying());
    // The first argument says whether to play, the second whether to hide or show along with it.
    // Showing has to come before pausing: activation starts the particles, and the other order
    // would leave them running.
    smoke->PlayParticle(true, false);  // shown (it plays on awake), then paused
    EXPECT_TRUE(smoke->gameObject().activeSelf());
    EXPECT_FALSE(smoke->IsPlaying());
    EXPECT_TRUE(smoke->Particle()->isPaused());
    smoke->PlayParticle(true, true);
    EXPECT_TRUE(smoke->IsPlaying());
}
