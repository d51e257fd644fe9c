/*
 * Plays skeleton animations, animator states and particle effects in a test world and checks which
 * signals are heard, in what order, and how far time has moved. AnimWorld supplies fixed frames
 * and the fixture assets, Door builds a component to play, and Recorder turns the signals of its
 * animation state into one ordered log. A test creates the world before it loads anything,
 * attaches its listeners before the actions they should hear, and then steps frames. Expected
 * times are worked out from the frame length, the keyed event times and the time scales.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

// Eighth-second frames: the door's events at 0.25 and 0.5 fall on frames 2 and 4.
struct AnimWorld {
    // An eighth of a second is exact in binary, so four frames add up to exactly 0.5 and events
    // fall on their frame without rounding drift.
    TestWorld world{FixedFrame{0.125f}};
    AnimWorld() { Assets::SetRoot(std::filesystem::path(PANTERRA_SOURCE_DIR) / "tests/fixtures"); }

    // The fields must be set before the state is first asked for. GetAnimationState() then already
    // has the start animation on track 0, and its start signal has passed before a Recorder can
    // attach. With an empty name the track stays free until a test sets something.
    SkeletonAnimation* Door(const std::string& start = "", bool loop = false) {
        auto* s = GameObject::Create("Door")->AddComponent<SkeletonAnimation>();
        s->skeletonDataAsset = "anim/door";
        s->AnimationName = start;
        s->loop = loop;
        return s;
    }
};

// All four signals go into one log, so a test can compare their order across kinds. The handlers
// capture this, so a Recorder must stay where it is after Attach; a copy would receive nothing.
struct Recorder {
    std::vector<std::string> log;
    void Attach(AnimationState& st) {
        st.Start.Subscribe([this](TrackEntry& e) { log.push_back("start " + e.AnimationName()); });
        st.End.Subscribe([this](TrackEntry& e) { log.push_back("end " + e.AnimationName()); });
        st.Complete.Subscribe([this](TrackEntry& e) { log.push_back("complete " + e.AnimationName()); });
        st.EventFired.Subscribe([this](TrackEntry&, const SkeletonEvent& ev) { log.push_back("event " + ev.name); });
    }
};

}  // namespace

TEST(SkeletonData, ReportsNamesDurationsAndSkins) {
    AnimWorld w;
    auto data = SkeletonData::Load("anim/door");
    // This has to be an ASSERT, as does the size check, because the lines below dereference the
    // data and index its list.
    ASSERT_TRUE(data);
    ASSERT_EQ(data->animations.size(), 2u);
    EXPECT_EQ(data->animations[0].name, "idle");
    EXPECT_EQ(data->animations[1].name, "open");
    EXPECT_FLOAT_EQ(data->FindAnimation("idle")->duration, 1.0f);
    EXPECT_FLOAT_EQ(data->FindAnimation("open")->duration, 0.5f);
    EXPECT_EQ(data->FindAnimation("close"), nullptr);
    // Events come sorted by time; "default" is always a skin.
    EXPECT_EQ(data->FindAnimation("open")->events[0].name, "half");
    EXPECT_TRUE(data->HasSkin("default"));
    EXPECT_TRUE(data->HasSkin("usa"));
    EXPECT_EQ(SkeletonData::Load("anim/door"), data);  // read once
}

TEST(SkeletonData, BrokenOrMissingAssetsAreLoggedAndReadAsNoData) {
    AnimWorld w;
    const char* keys[] = {"anim/broken_event", "anim/unknown_field", "anim/missing"};
    for (const char* key : keys) {
        LogSink::ClearRecords();
        EXPECT_EQ(SkeletonData::Load(key), nullptr) << key;
        w.world.ExpectLogged(LogLevel::Error, key);
        // A failure is remembered like a success: the second Load returns null without another
        // error. Clearing the records between the two calls is what lets the last check see new
        // messages only.
        LogSink::ClearRecords();
        EXPECT_EQ(SkeletonData::Load(key), nullptr) << key;
        EXPECT_FALSE(LogSink::Contains(LogLevel::Error, key)) << key << ": reported once";
    }
    auto* s = GameObject::Create("S")->AddComponent<SkeletonAnimation>();
    s->skeletonDataAsset = "anim/broken_event";
    EXPECT_EQ(s->GetAnimationState(), nullptr);
    EXPECT_FALSE(s->HasDataAsset());
    // Runs one frame on a component that has no state, which its update has to cope with.
    w.world.Step();
    EXPECT_EQ(SkeletonData::Load(""), nullptr);
}

// Takes a bare TestWorld, without AnimWorld's switch to the fixtures, because the assets checked
// here are the authored ones.
TEST(SkeletonData, EveryAuthoredSkeletonAssetLoads) {
    TestWorld world;
    int count = 0;
    for (auto& f : std::filesystem::directory_iterator(Assets::Root() / "anim")) {
        if (f.path().extension() != ".json") continue;
        // The key is the path below the asset root without its extension, so "customer.json"
        // becomes "anim/customer".
        std::string key = "anim/" + f.path().stem().string();
        auto data = SkeletonData::Load(key);
        ASSERT_TRUE(data) << key;
        EXPECT_FALSE(data->animations.empty()) << key;
        ++count;
    }
    // Without a minimum, an empty folder would let the loop pass having checked nothing.
    EXPECT_GE(count, 4);
    // Names the game plays.
    EXPECT_GT(SkeletonData::Load("anim/customer")->FindAnimation("finish")->duration, 1.15f);
    for (const char* n : {"start", "cooking", "cooked", "burned"}) {
        auto* a = SkeletonData::Load("anim/smoke")->FindAnimation(n);
        ASSERT_TRUE(a) << n;
        ASSERT_FALSE(a->events.empty()) << n;
        // Events are kept in time order, so back() is the latest one: nothing may be keyed after
        // "end".
        EXPECT_EQ(a->events.back().name, "end") << n;
    }
}

TEST(AnimationState, FiresKeyedEventsAtTheirTimesAndCompletesOnce) {
    AnimWorld w;
    SkeletonAnimation* door = w.Door();
    AnimationState* st = door->GetAnimationState();
    ASSERT_TRUE(st);
    Recorder rec;
    rec.Attach(*st);
    int endOpenValue = 0;
    std::string endOpenText;
    auto entry = st->SetAnimation(0, "open", false);
    // This listener sits on the entry, while the recorder listens on the state. Both must hear the
    // same event, and this one also checks the values it carries.
    entry->EventFired.Subscribe([&](TrackEntry&, const SkeletonEvent& ev) {
        if (ev.name == "end_open") {
            endOpenValue = ev.intValue;
            endOpenText = ev.stringValue;
        }
    });
    // The index is the frame number, and row 0 is what SetAnimation fires before any frame. Frame
    // 2 reaches 0.25 and frame 4 reaches 0.5, the length of "open", where the last event must come
    // before the completion. Frames 5 and 6 are empty because an entry that does not loop
    // completes once.
    const std::vector<std::vector<std::string>> perFrame = {
        {"start open"}, {}, {"event half"}, {}, {"event end_open", "complete open"}, {}, {}};
    // The start is heard at once; then frame by frame.
    EXPECT_EQ(rec.log, perFrame[0]);
    for (std::size_t i = 1; i < perFrame.size(); ++i) {
        rec.log.clear();
        w.world.Step();
        EXPECT_EQ(rec.log, perFrame[i]) << "frame " << i;
    }
    EXPECT_EQ(endOpenValue, 3);
    EXPECT_EQ(endOpenText, "wide");
    EXPECT_TRUE(entry->IsComplete());
    EXPECT_EQ(st->GetCurrent(0), entry);  // it holds its last frame
    // Six frames make 0.75 seconds, but the animation time stops at the duration of 0.5.
    EXPECT_FLOAT_EQ(entry->AnimationTime(), 0.5f);
}

TEST(AnimationState, LoopsCompleteEveryPassEvenInOneLongFrame) {
    AnimWorld w;
    SkeletonAnimation* door = w.Door("open", true);
    Recorder rec;
    rec.Attach(*door->GetAnimationState());
    w.world.Steps(8);  // one second: two passes
    // Each pass lasts 0.5, so "end_open" and the completion fall on the same moment, and the event
    // comes first. No "start open" appears, since the animation began before the recorder was
    // attached.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"event half", "event end_open", "complete open", "event half",
                                                 "event end_open", "complete open"}));
    rec.log.clear();
    // The step begins exactly on a pass boundary, so passes end 0.5 and 1.0 into it and 0.1
    // remains. That is short of the event at 0.25, hence two "half" events and not three.
    w.world.Step(1.1f);  // two more passes and a bit
    EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "complete open"), 2);
    EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "event half"), 2);
    EXPECT_NEAR(door->GetAnimationState()->GetCurrent(0)->AnimationTime(), 0.1f, 1e-4f);
}

TEST(AnimationState, TimeScalesMultiplyAndZeroFreezes) {
    AnimWorld w;
    SkeletonAnimation* door = w.Door("idle", true);
    auto entry = door->GetAnimationState()->GetCurrent(0);
    door->timeScale = 0;
    w.world.Steps(10);
    EXPECT_FLOAT_EQ(entry->TrackTime, 0);
    door->timeScale = 2;
    door->GetAnimationState()->TimeScale = 0.5f;
    entry->TimeScale = 3;
    w.world.Step();
    // The scales of the component, the state and the entry multiply: 0.125 * 2 * 0.5 * 3 = 0.375.
    // The ten frozen frames before add nothing.
    EXPECT_FLOAT_EQ(entry->TrackTime, 0.125f * 2 * 0.5f * 3);
}

TEST(AnimationState, QueuedAnimationsTakeOverWithTheRestOfTheTime) {
    AnimWorld w;
    SkeletonAnimation* door = w.Door();
    AnimationState* st = door->GetAnimationState();
    Recorder rec;
    rec.Attach(*st);
    st->SetAnimation(0, "open", false);
    // Behind another entry, a delay of 0 means "when that one ends", not "now".
    auto idle = st->AddAnimation(0, "idle", true, 0);
    rec.log.clear();
    w.world.Steps(4);  // 0.5: open ends, idle starts
    EXPECT_EQ(rec.log,
              (std::vector<std::string>{"event half", "event end_open", "complete open", "end open", "start idle"}));
    EXPECT_EQ(st->GetCurrent(0), idle);
    // "idle" took over at exactly 0.5 with no time left over, so this one step is its whole track
    // time.
    w.world.Step(0.75f);
    EXPECT_FLOAT_EQ(idle->TrackTime, 0.75f);

    // After a loop, a queued entry waits for the end of the current pass.
    auto again = st->AddAnimation(0, "open", false, 0);
    // The delay of 0 was turned into a time on the track of the playing entry: "idle" is 0.75 into
    // a pass of 1.0, so the pass ends at 1.0.
    EXPECT_FLOAT_EQ(again->Delay, 1.0f);
    // Takes "idle" to 0.75 + 0.5 = 1.25, which is 0.25 past the delay. That remainder goes to
    // "open" instead of being lost.
    w.world.Step(0.5f);
    EXPECT_EQ(st->GetCurrent(0), again);
    EXPECT_FLOAT_EQ(again->TrackTime, 0.25f);

    // On an empty track it plays at once, after its delay.
    auto other = st->AddAnimation(1, "idle", false, 0.25f);
    // The entry is already current while its delay is still running. Three frames give 0.375, and
    // taking off the delay of 0.25 leaves the 0.125 checked below.
    EXPECT_EQ(st->GetCurrent(1), other);
    w.world.Steps(3);
    EXPECT_FLOAT_EQ(other->TrackTime, 0.125f);
}

TEST(AnimationState, TheEmptyAnimationHoldsItsTrackForItsMixTimeThenLeavesItEmpty) {
    AnimWorld w;
    SkeletonAnimation* door = w.Door("idle", true);
    AnimationState* st = door->GetAnimationState();
    // Queued only to be dropped. It never started, so the log below holds neither a start nor an
    // end for it.
    st->AddAnimation(0, "open", false, 0);
    Recorder rec;
    rec.Attach(*st);

    // It replaces what plays and what was queued; with a mix time it keeps the track that long.
    auto empty = st->SetEmptyAnimation(0, 0.25f);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->IsEmptyAnimation());
    EXPECT_EQ(empty->AnimationName(), TrackEntry::kEmptyAnimationName);
    EXPECT_FLOAT_EQ(empty->AnimationDuration(), 0);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"end idle", "start <empty>"}));
    // The hold is measured against the mix time of 0.25, not the animation's duration, which is
    // zero: after 0.125 the entry is still current, after 0.25 the track is empty.
    w.world.Step();  // 0.125
    EXPECT_EQ(st->GetCurrent(0), empty);
    w.world.Step();  // 0.25
    EXPECT_EQ(st->GetCurrent(0), nullptr);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"end idle", "start <empty>", "complete <empty>", "end <empty>"}));

    // Without a mix time, an animation set at once takes over; one queued behind it plays when it ends.
    rec.log.clear();
    st->SetEmptyAnimation(0, 0);
    auto open = st->SetAnimation(0, "open", false);
    // Replaced before any time has passed, the empty entry ends without completing.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"start <empty>", "end <empty>", "start open"}));
    EXPECT_EQ(st->GetCurrent(0), open);
    st->SetEmptyAnimation(1, 0);
    auto idle = st->AddAnimation(1, "idle", false, 0);
    w.world.Step();
    EXPECT_EQ(st->GetCurrent(1), idle);
    // The empty entry in front uses up none of the frame, so "idle" gets all 0.125 of it.
    EXPECT_FLOAT_EQ(idle->TrackTime, 0.125f);
    // Alone, it leaves the track at the next update.
    st->SetEmptyAnimation(2, 0);
    w.world.Step();
    EXPECT_EQ(st->GetCurrent(2), nullptr);
}

TEST(AnimationState, HandlersMayReplaceTheAnimationAndUnknownNamesAreRefused) {
    AnimWorld w;
    SkeletonAnimation* door = w.Door("open", false);
    AnimationState* st = door->GetAnimationState();
    int halfEvents = 0;
    st->EventFired.Subscribe([&](TrackEntry&, const SkeletonEvent& ev) {
        if (ev.name == "half") {
            ++halfEvents;
            // Replaces the animation from inside its own event, while the state is still working
            // through that frame. The update must drop the rest of the old entry.
            st->SetAnimation(0, "idle", true);  // the rest of "open" never plays
        }
    });
    int completes = 0;
    st->Complete.Subscribe([&](TrackEntry&) { ++completes; });
    // A step of 0.6 would carry "open" past its end at 0.5, so a count of zero completions shows
    // that the replacement cut it off. The pass of "idle", 1.0 long, cannot finish in this step
    // either.
    w.world.Step(0.6f);
    EXPECT_EQ(halfEvents, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(st->GetCurrent(0)->AnimationName(), "idle");

    // A refused name returns null and logs an error, and what was playing carries on.
    EXPECT_EQ(st->SetAnimation(0, "dance", false), nullptr);
    w.world.ExpectLogged(LogLevel::Error, "Animation not found: dance");
    EXPECT_EQ(st->GetCurrent(0)->AnimationName(), "idle");

    std::vector<std::string> ended;
    st->End.Subscribe([&](TrackEntry& e) { ended.push_back(e.AnimationName()); });
    // Clearing tells listeners that the current entry ended and leaves the track empty, but the
    // state itself remains and can still be asked.
    door->ClearState();
    EXPECT_EQ(ended, std::vector<std::string>{"idle"});
    EXPECT_EQ(st->GetCurrent(0), nullptr);
}

TEST(SkeletonAnimation, SkinsAndSwappingTheDataAsset) {
    AnimWorld w;
    auto* s = GameObject::Create("Coin")->AddComponent<SkeletonAnimation>();
    s->skeletonDataAsset = "anim/door";
    s->initialSkinName = "usa";
    EXPECT_EQ(s->GetAnimationState()->Data().animations.size(), 2u);
    EXPECT_EQ(s->skinName(), "usa");

    s->initialSkinName = "mars";
    // Passing true rebuilds a component that is already built. A skin the data lacks is reported
    // and replaced by "default", so the component stays usable.
    s->Initialize(true);
    EXPECT_EQ(s->skinName(), "default");
    w.world.ExpectLogged(LogLevel::Error, "Skin not found: mars");

    // A new data set, initialised again: a new state, without the old one's listeners.
    Assets::SetRoot(std::filesystem::path(PANTERRA_SOURCE_DIR) / "assets");
    // A rebuilt state might be allocated at the old address, so the serial number tells the two
    // apart where a pointer comparison could not.
    std::uint64_t before = s->GetAnimationState()->Serial();
    int heard = 0;
    s->GetAnimationState()->Start.Subscribe([&](TrackEntry&) { ++heard; });
    // Changing the asset, skin and animation fields does not touch the running state; they are
    // taken up by Initialize(true) further down.
    s->SetSkeletonDataAsset("anim/customer");
    s->initialSkinName.clear();
    s->AnimationName = "walk_happy";
    s->Initialize(false);  // already built: nothing changes
    EXPECT_EQ(s->GetAnimationState()->Serial(), before);
    s->Initialize(true);
    EXPECT_NE(s->GetAnimationState()->Serial(), before);
    EXPECT_EQ(s->GetAnimationState()->GetCurrent(0)->AnimationName(), "walk_happy");
    // "walk_happy" was started by the rebuild, yet the counter stayed at 0, because its listener
    // belonged to the old state. Code that rebuilds a component must subscribe again.
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(s->GetSkeletonData()->FindAnimation("finish"));
}

TEST(SkeletonScene, ComponentsReadFromASceneAsset) {
    AnimWorld w;
    w.world.LoadScene("tests/fixtures/anim/skeleton_scene.json");
    auto* customer = FindGameObject("Customer");
    ASSERT_TRUE(customer);
    auto* skel = customer->GetComponent<SkeletonAnimation>();
    EXPECT_EQ(skel->sortingOrder, 2);
    EXPECT_EQ(skel->skinName(), "usa");
    auto entry = skel->GetAnimationState()->GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->AnimationName(), "idle");
    EXPECT_TRUE(entry->Loop);
    w.world.Step();
    // The factor 1.5 is the time scale read from the scene, so one frame counts as 0.1875.
    EXPECT_FLOAT_EQ(entry->TrackTime, 0.125f * 1.5f);

    auto* mascot = FindGameObject("Mascot")->GetComponent<SkeletonGraphic>();
    auto open = mascot->GetAnimationState()->GetCurrent(0);
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->Loop);
    mascot->freeze = true;
    // The mascot has been playing since the scene was loaded, so its time is noted here instead of
    // being taken as zero.
    float held = open->TrackTime;
    w.world.Steps(4);
    EXPECT_FLOAT_EQ(open->TrackTime, held);
    mascot->freeze = false;
    mascot->timeScale = 2;
    w.world.Step();
    // One frame at double speed adds 0.25. The half second spent frozen is not caught up.
    EXPECT_FLOAT_EQ(open->TrackTime, held + 0.25f);
}

TEST(Animator, NamedTriggersDriveItsStates) {
    AnimWorld w;
    w.world.LoadScene("tests/fixtures/anim/skeleton_scene.json");
    auto* anim = FindGameObject("Customer")->GetComponent<Animator>();
    EXPECT_EQ(anim->CurrentStateName(), "idle");
    std::vector<std::string> entered;
    anim->StateEntered.Subscribe([&](const std::string& s) { entered.push_back(s); });
    anim->SetTrigger("scale");
    anim->SetTrigger("scale");  // still one pending
    EXPECT_TRUE(anim->IsTriggerSet("scale"));
    // The count goes up with each SetTrigger call, while the trigger itself is either pending or
    // not, so two calls still cause one transition.
    EXPECT_EQ(anim->TriggerCount("scale"), 2);
    w.world.Step();
    EXPECT_EQ(anim->CurrentStateName(), "scale");
    EXPECT_FALSE(anim->IsTriggerSet("scale"));
    // No further trigger is set, so the return to "idle" is the animator's own. "scale" is listed
    // once below, which shows that the second call left nothing waiting.
    w.world.Steps(3);
    EXPECT_EQ(anim->CurrentStateName(), "idle");
    EXPECT_EQ(entered, (std::vector<std::string>{"scale", "idle"}));

    // Without states a trigger is only remembered.
    auto* bare = GameObject::Create("OrderPanel")->AddComponent<Animator>();
    bare->SetTrigger("scale");
    w.world.Step();
    EXPECT_TRUE(bare->IsTriggerSet("scale"));
    // Resetting withdraws the pending trigger but leaves the count of calls as it was.
    bare->ResetTrigger("scale");
    EXPECT_FALSE(bare->IsTriggerSet("scale"));
    EXPECT_EQ(bare->TriggerCount("scale"), 1);
}

TEST(ParticleSystem, PlayPauseStopAndTheObjectsVisibility) {
    AnimWorld w;
    w.world.LoadScene("tests/fixtures/anim/skeleton_scene.json");
    GameObject* sparkle = FindGameObject("Sparkle");
    auto* ps = sparkle->GetComponent<ParticleSystem>();
    auto* child = sparkle->FindChild("Child")->GetComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());  // plays on awake
    EXPECT_TRUE(child->isStopped());
    ps->Pause();
    // The pause came before the first frame, so four more frames must leave the time at 0.
    w.world.Steps(4);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FLOAT_EQ(ps->time(), 0);
    ps->Play();  // with its children
    EXPECT_TRUE(child->isPlaying());
    w.world.Steps(8);  // one second: the parent does not loop
    EXPECT_TRUE(ps->isStopped());
    EXPECT_TRUE(child->isPlaying());
    // The parent has already stopped by itself, and Stop must still reach the child that is
    // playing.
    ps->Stop();
    EXPECT_TRUE(child->isStopped());

    sparkle->SetActive(false);
    // Passing false leaves the children out, which is why the child is still silent after the
    // object is shown again.
    ps->Play(false);
    EXPECT_FALSE(ps->isPlaying());  // a hidden effect cannot play
    sparkle->SetActive(true);
    // The refused Play is not what starts it now; showing the object applies play-on-awake again.
    // The child was stopped when the scene loaded and stays so here.
    EXPECT_TRUE(ps->isPlaying());  // shown again: plays on awake
    EXPECT_FALSE(child->isPlaying());
    child->Play(false);
    sparkle->SetActive(false);
    EXPECT_TRUE(child->isStopped());  // hiding stops what plays
}
