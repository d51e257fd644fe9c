/*
 * Drives sequences of tweens frame by frame and compares the written values, callbacks and handle
 * states with worked numbers. A tween factory describes one change, Append and its relatives place
 * it on a sequence's timeline, and the world's tween pass advances the sequence at each step. A
 * SequenceRef turns false once its sequence has finished or been killed, so many tests read the
 * handle itself as a result. The last tests run twin sequences side by side to show that two ways
 * of advancing them agree, and create a sequence while others are being freed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

using namespace Engine;

namespace {

// Quarter-second frames make the value tables read as fractions of a one-second tween.
constexpr float kFrame = 0.25f;

// Member order matters: the world must exist before objects are created in it, the parent before
// its child, and the object before its image and transform pointer. The parent's offset of 100
// makes world and local positions differ, so a tween that writes in the wrong space is caught.
struct Fixture {
    TestWorld world{FixedFrame{kFrame}};
    GameObject* parent = GameObject::Create("Parent");
    GameObject* obj = GameObject::Create("Obj", parent);
    Image* image = obj->AddComponent<Image>();
    Transform* t = &obj->transform();
    Fixture() { parent->transform().localPosition = {100, 0, 0}; }
};

void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace

// Each tween kind over one second at quarter-second frames, linear.
TEST(TweenKinds, ValuesOverTime) {
    // A row holds functions rather than ready tweens because the targets exist only once the row's
    // fixture is built. Everything is read back as a Vector3; single numbers such as alpha go into
    // x.
    struct Row {
        const char* name;
        std::function<Tweener(Fixture&)> make;
        std::function<Vector3(Fixture&)> read;
        std::vector<Vector3> expected;  // after frames 1..4
        float tolerance = 1e-4f;
    };
    // Where possible a tween is read in the other space from the one it is set in: the world move
    // to 140 is read as local 40, the local move to 40 as world 140. The path begins at the
    // object's own position, world 100, so it is 40 long and each quarter second covers 10.
    const std::vector<Row> rows = {
        {"ScaleTo",
         [](Fixture& f) {
             return Tween::ScaleTo(f.t, {3, 5, 1}, 1);
         },
         [](Fixture& f) { return f.t->localScale; },
         {{1.5f, 2, 1}, {2, 3, 1}, {2.5f, 4, 1}, {3, 5, 1}}},
        {"MoveTo (world)",
         [](Fixture& f) {
             return Tween::MoveTo(f.t, {140, 8, 0}, 1);
         },
         [](Fixture& f) { return f.t->localPosition; },
         {{10, 2, 0}, {20, 4, 0}, {30, 6, 0}, {40, 8, 0}}},
        {"LocalMoveTo",
         [](Fixture& f) {
             return Tween::LocalMoveTo(f.t, {40, 8, 0}, 1);
         },
         [](Fixture& f) { return f.t->position(); },
         {{110, 2, 0}, {120, 4, 0}, {130, 6, 0}, {140, 8, 0}}},
        {"PunchScale (vibrato 1, elasticity 0.5)",
         [](Fixture& f) {
             return Tween::PunchScale(f.t, {1, 2, 0}, 1, 1, 0.5f);
         },
         [](Fixture& f) { return f.t->localScale; },
         // out to 3/4 of the strength, back through the start, half as far to the other side, home
         {{1.75f, 2.5f, 1}, {1, 1, 1}, {0.875f, 0.75f, 1}, {1, 1, 1}}},
        {"PunchPosition (vibrato 1, elasticity 0)",
         [](Fixture& f) {
             return Tween::PunchPosition(f.t, {8, 0, 0}, 1, 1, 0);
         },
         [](Fixture& f) { return f.t->localPosition; },
         {{6, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"FadeTo",
         [](Fixture& f) { return Tween::FadeTo(f.image, 0, 1); },
         [](Fixture& f) { return Vector3(f.image->color.a, 0); },
         {{0.75f, 0}, {0.5f, 0}, {0.25f, 0}, {0, 0}}},
        {"FillAmountTo",
         [](Fixture& f) {
             f.image->fillAmount = 0;
             return Tween::FillAmountTo(f.image, 1, 1);
         },
         [](Fixture& f) { return Vector3(f.image->fillAmount, 0); },
         {{0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {1, 0}}},
        {"PathTo along a line (world)",
         [](Fixture& f) {
             return Tween::PathTo(f.t, {{110, 0}, {120, 0}, {140, 0}}, 1);
         },
         [](Fixture& f) { return f.t->position(); },
         {{110, 0, 0}, {120, 0, 0}, {130, 0, 0}, {140, 0, 0}},
         0.5f},
    };
    for (const auto& row : rows) {
        // A fresh world for each row, so nothing from an earlier row is still running or has moved
        // the object.
        Fixture f;
        SequenceRef s = Sequence::Create();
        s->Append(row.make(f));
        // With no ease set, progress is linear: the scale to 3 passes 1.5, 2, 2.5 and 3. The
        // fourth frame both writes the end value and frees the sequence, which the handle shows
        // below.
        for (std::size_t i = 0; i < row.expected.size(); ++i) {
            f.world.Step();
            ExpectNear(row.read(f), row.expected[i], row.tolerance,
                       std::string(row.name) + " after frame " + std::to_string(i + 1));
        }
        EXPECT_FALSE(s) << row.name << ": a finished sequence is freed";
    }
}

TEST(TweenKinds, PathPassesItsPointsAndEndsOnTheLast) {
    TestWorld world(FixedFrame{0.01f});
    Transform* t = &GameObject::Create("Flyer")->transform();
    std::vector<Vector3> points = {{10, 20, 90}, {30, 25, 90}, {50, 0, 90}};
    Tween::Play(Tween::PathTo(t, points, 1));
    // Starts far above any distance in the scene, so the first frame always replaces it.
    std::vector<float> nearest(points.size(), 1e9f);
    for (int i = 0; i < 100; ++i) {
        world.Step();
        for (std::size_t k = 0; k < points.size(); ++k)
            nearest[k] = std::min(nearest[k], Vector3::Distance(t->position(), points[k]));
    }
    // Frames sample the flight at intervals and may fall either side of a point, so passing is
    // judged by the closest sample. The last point must be met exactly, because the final frame
    // writes the end of the path.
    for (std::size_t k = 0; k < points.size(); ++k) EXPECT_LT(nearest[k], 0.6f) << "point " << k;
    EXPECT_EQ(t->position(), points.back());
}

TEST(TweenKinds, EmptyOrDestroyedTargetsAreRefused) {
    TestWorld world;
    // The refusal comes from the factory call itself, before any sequence or frame, so the
    // exception points at the code that passed the bad target.
    EXPECT_THROW(Tween::ScaleTo(nullptr, {1, 1, 1}, 1), std::invalid_argument);
    EXPECT_THROW(Tween::FadeTo(nullptr, 1, 1), std::invalid_argument);
    EXPECT_THROW(Tween::PathTo(&GameObject::Create("P")->transform(), {}, 1), std::invalid_argument);
    GameObject* g = GameObject::Create("Dying");
    // The object can still be reached in this frame through its pointer, so a null check alone
    // would let it through; the factory has to ask whether it is already destroyed.
    Destroy(g);
    EXPECT_THROW(Tween::MoveTo(&g->transform(), {1, 1}, 1), std::invalid_argument);
}

TEST(Sequence, WholeSequenceEaseAndItsOvershoot) {
    Fixture f;
    f.t->localScale = {0, 0, 0};
    // Append returns the sequence, so SetEase applies to the whole timeline and not to the single
    // tween.
    Sequence::Create()->Append(Tween::ScaleTo(f.t, {1, 1, 1}, 1)).SetEase(Ease::InQuad);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        f.world.Step();
        seen.push_back(f.t->localScale.x);
    }
    // Scale runs from 0 to 1, so it equals the eased time itself: 0.25, 0.5 and 0.75 squared.
    EXPECT_NEAR(seen[0], 0.0625f, 1e-5f);
    EXPECT_NEAR(seen[1], 0.25f, 1e-5f);
    EXPECT_NEAR(seen[2], 0.5625f, 1e-5f);
    EXPECT_FLOAT_EQ(seen[3], 1);
}

TEST(Sequence, AnOvershootingEaseSettlesOnTheEndValue) {
    TestWorld world(FixedFrame{0.05f});
    GameObject* g = GameObject::Create("Popup");
    g->transform().localScale = {0, 0, 0};
    // Seven frames of 0.05 s make up the 0.35 s, so the summed frame times must count as having
    // reached the end on the seventh.
    Sequence::Create()->Append(Tween::ScaleTo(&g->transform(), {1, 1, 1}, 0.35f)).SetEase(Ease::OutBack);
    float top = 0;
    for (int i = 0; i < 7; ++i) {
        world.Step();
        top = std::max(top, g->transform().localScale.x);
    }
    // Both halves matter: the scale must go past 1 on the way, which a clamp on the eased value
    // would prevent, and still end on exactly 1.
    EXPECT_GT(top, 1.05f);
    EXPECT_FLOAT_EQ(g->transform().localScale.x, 1);
}

TEST(Sequence, AnEasingCurveEasesTheWholeSequence) {
    Fixture f;
    f.t->localScale = {0, 0, 0};
    Sequence::Create()->Append(Tween::ScaleTo(f.t, {1, 1, 1}, 1)).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
    f.world.Step();
    // The curve takes the place of a named ease: a quarter of the way in, its smooth step gives 3
    // * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(f.t->localScale.x, 0.15625f, 1e-5f);
    f.world.Step();
    EXPECT_NEAR(f.t->localScale.x, 0.5f, 1e-5f);
}

TEST(Sequence, LengthDoesNotDependOnTheFrameTime) {
    // A 0.05 s punch ends on the frame that reaches 0.05 s, at 60 and at 20 frames a second.
    const std::pair<float, int> frameTimes[] = {{1.0f / 60, 3}, {0.05f, 1}, {0.02f, 3}, {0.01f, 5}};
    for (auto [dt, expectedFrames] : frameTimes) {
        TestWorld world(FixedFrame{dt});
        GameObject* g = GameObject::Create("G");
        int frames = 0;
        bool done = false;
        Tween::Play(Tween::PunchScale(&g->transform(), {0.2f, 0.2f, 0}, 0.05f, 2, 0.5f))->OnComplete([&] {
            done = true;
        });
        // The limit of 100 frames turns a sequence that never completes into a failed count
        // instead of a hang.
        while (!done && frames < 100) {
            world.Step();
            ++frames;
        }
        EXPECT_EQ(frames, expectedFrames) << "frame time " << dt;
        // A punch has to leave the scale as it found it, even at 20 frames a second, where a
        // single frame covers its whole length.
        EXPECT_EQ(g->transform().localScale, Vector3(1, 1, 1));
    }
    // Three loops of 0.3 s at 0.25 s frames: the rest of each loop carries into the next.
    Fixture f;
    f.t->localScale = {0, 0, 0};
    int steps = 0;
    bool complete = false;
    Sequence::Create()
        ->Append(Tween::ScaleTo(f.t, {3, 3, 3}, 0.3f))
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { complete = true; });
    // The third loop's end counts as a step as well as the completion. At 1 s the 0.9 s total has
    // been passed, so the fourth frame brings the count to 3 and stops at scale 3 instead of
    // starting a fourth loop.
    const int expectedSteps[] = {0, 1, 2, 3};
    const float expectedScale[] = {2.5f, 2.0f, 1.5f, 3.0f};  // 0.25, 0.2 and 0.15 into loops 1-3, then the end
    for (int i = 0; i < 4; ++i) {
        f.world.Step();
        EXPECT_EQ(steps, expectedSteps[i]) << "frame " << i + 1;
        EXPECT_NEAR(f.t->localScale.x, expectedScale[i], 1e-4f) << "frame " << i + 1;
    }
    EXPECT_TRUE(complete);
}

TEST(Sequence, EndlessLoopsRestartFromTheStartValues) {
    Fixture f;
    f.t->localScale = {0, 0, 0};
    int steps = 0;
    bool complete = false;
    SequenceRef s = Sequence::Create();
    s->Append(Tween::ScaleTo(f.t, {1, 1, 1}, 1)).SetLoops(-1).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        complete = true;
    });
    // One full loop and a quarter of the next. The scale reads 0.25 because each loop begins again
    // from 0; had it built on the last end value, it would stay at 1.
    f.world.RunFor(1.25f);
    EXPECT_NEAR(f.t->localScale.x, 0.25f, 1e-5f);
    f.world.RunFor(10);
    // 1.25 + 10 = 11.25 s in all, hence eleven finished loops.
    EXPECT_EQ(steps, 11);
    EXPECT_FALSE(complete);
    EXPECT_TRUE(s);
    EXPECT_EQ(s->Duration(), Sequence::kInfinity);
    // Complete leaves an endless sequence alive and running no callback, so it cannot be relied on
    // to stop one; Kill does that.
    s->Complete();  // no end to jump to
    EXPECT_TRUE(s);
    EXPECT_FALSE(complete);
}

TEST(Sequence, KillStopsWithoutCompleting) {
    Fixture f;
    bool complete = false, killed = false;
    SequenceRef s = Sequence::Create();
    s->Append(Tween::LocalMoveTo(f.t, {8, 0, 0}, 1)).OnComplete([&] { complete = true; }).OnKill([&] {
        killed = true;
    });
    f.world.Step();
    // Kill acts at once and not at the next pass: the kill callback has run and the handle is
    // empty on the very next line, and using the handle then throws instead of touching freed
    // memory.
    s->Kill();
    EXPECT_FALSE(s);
    EXPECT_TRUE(killed);
    EXPECT_THROW(s->Play(), DeadReference);
    f.world.RunFor(2);
    EXPECT_FALSE(complete);
    // One frame moved it a quarter of 8. Kill leaves the value there, neither finishing the move
    // nor undoing it.
    EXPECT_EQ(f.t->localPosition, Vector3(2, 0, 0));
    EXPECT_EQ(Sequence::ActiveCount(), 0u);

    // Kill(true) completes first.
    complete = false;
    SequenceRef s2 = Sequence::Create();
    s2->Append(Tween::LocalMoveTo(f.t, {0, 0, 0}, 1)).OnComplete([&] { complete = true; });
    // No frame is stepped between creation and kill, so the jump from 2 to 0 and the completion
    // callback both happen inside this call.
    s2->Kill(true);
    EXPECT_TRUE(complete);
    EXPECT_EQ(f.t->localPosition, Vector3(0, 0, 0));
}

TEST(Sequence, PauseHoldsAndEveryResumeRunsThePlayCallbackAgain) {
    Fixture f;
    int plays = 0, starts = 0, pauses = 0;
    SequenceRef s = Sequence::Create();
    s->Append(Tween::LocalMoveTo(f.t, {4, 0, 0}, 1)).OnPlay([&] { ++plays; }).OnStart([&] { ++starts; }).OnPause([&] {
        ++pauses;
    });
    EXPECT_EQ(plays, 0);  // it enters play at its first pass
    f.world.Step();
    EXPECT_EQ(plays, 1);
    // Play on a running sequence is not a resume and must not run the callback a second time.
    s->Play();  // already playing
    EXPECT_EQ(plays, 1);
    s->Pause();
    // Three seconds is far more than the tween's length, so time that passed during a pause must
    // not be made up later. The next frame after Play moves it just one quarter further, from 1 to
    // 2.
    f.world.RunFor(3);
    EXPECT_EQ(f.t->localPosition, Vector3(1, 0, 0));
    EXPECT_TRUE(s);
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    EXPECT_EQ(plays, 2);
    f.world.Step();
    EXPECT_EQ(f.t->localPosition, Vector3(2, 0, 0));
    s->Pause();
    // Pausing twice counts once, so the pause total below is 2 and not 3. The start callback runs
    // once in a sequence's life, however often it is resumed.
    s->Pause();
    s->Play();
    EXPECT_EQ(plays, 3);
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(starts, 1);

    // Paused before its first pass: the first play callback waits for the resume's first pass.
    plays = 0;
    SequenceRef held = Sequence::Create();
    held->Append(Tween::ScaleTo(f.t, {2, 2, 2}, 1)).OnPlay([&] { ++plays; });
    held->Pause();
    f.world.Step();
    EXPECT_EQ(plays, 0);
    // Play does not run the callback here, unlike the resumes above: the sequence has not had a
    // first pass, and that pass is what reports the play. Calling it in both places would count 2.
    held->Play();
    EXPECT_EQ(plays, 0);
    f.world.Step();
    EXPECT_EQ(plays, 1);
}

TEST(Sequence, DiesSilentlyWithItsTarget) {
    Fixture f;
    bool complete = false, killed = false;
    SequenceRef s = Tween::Play(Tween::ScaleTo(f.t, {2, 2, 2}, 1));
    s->OnComplete([&] { complete = true; }).OnKill([&] { killed = true; });
    // A paused sequence is not advanced, so it must learn of its target's end by another way than
    // failing to write to it.
    SequenceRef paused = Tween::Play(Tween::FadeTo(f.image, 0, 1));
    paused->Pause();
    f.world.Step();
    Destroy(f.obj);
    // The handle outlives the target for a moment: Destroy only tells the sequence, and the next
    // pass removes it. Code running in between can still hold a valid handle to a sequence whose
    // target is gone.
    EXPECT_TRUE(s);  // until the next tween pass
    f.world.Step();
    EXPECT_FALSE(s);
    EXPECT_FALSE(paused);
    // Neither callback runs, unlike with Kill, which reports through the kill callback. Cleanup
    // that must happen when the target dies cannot depend on them.
    EXPECT_FALSE(complete);
    EXPECT_FALSE(killed);
    EXPECT_FALSE(LogSink::Contains(LogLevel::Error, ""));
    EXPECT_FALSE(LogSink::Contains(LogLevel::Exception, ""));

    // A sequence linked to an object dies with it even without tweens on it.
    GameObject* owner = GameObject::Create("Owner");
    bool called = false;
    SequenceRef call = Sequence::Create();
    // An interval and a callback have no target to watch, so without the link the callback would
    // still run after its owner was destroyed. Two seconds is well past the one-second mark.
    call->AppendInterval(1).AppendCallback([&] { called = true; }).SetLink(owner);
    Destroy(owner);
    f.world.RunFor(2);
    EXPECT_FALSE(called);
    EXPECT_FALSE(call);
}

// Targets tell their sequences of their end through their destroyed hooks: a sequence that ends lets go
// of its hooks, so a long-lived object animated again and again does not collect them, and a link moved
// to another object no longer ties the sequence to the first.
TEST(Sequence, HooksOnTargetsAreReleasedAndALinkMovedElsewhereNoLongerCounts) {
    Fixture f;
    // Taken as a baseline and compared at the end, so hooks the object holds for other reasons do
    // not matter.
    const std::size_t before = f.obj->LifeHookCount();
    for (int i = 0; i < 50; ++i) {
        SequenceRef punch = Tween::Play(Tween::PunchScale(f.t, {0.2f, 0.2f, 0}, 0.25f));
        // Odd rounds kill before any frame has run and even rounds let the 0.25 s punch complete,
        // so both ways of ending must release the hook.
        if (i % 2) punch->Kill();
        else f.world.Steps(2);  // completes and is freed
    }
    // The last round, i = 49, is a kill with no frame after it. This step gives the pass a chance
    // to drop that sequence before anything is counted.
    f.world.Step();
    EXPECT_EQ(f.obj->LifeHookCount(), before);
    EXPECT_EQ(Sequence::ActiveCount(), 0u);

    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    SequenceRef s = Sequence::Create();
    // The interval gives the sequence no target, so the link is its only tie to an object. At 10 s
    // it cannot end by itself during the test.
    s->AppendInterval(10).SetLink(first);
    s->SetLink(second);
    // The old hook goes as soon as the link moves, with no frame in between.
    EXPECT_EQ(first->LifeHookCount(), 0u);
    Destroy(first);
    f.world.Step();
    EXPECT_TRUE(s);
    Destroy(second);
    f.world.Step();
    EXPECT_FALSE(s);

    // A tween target that is also the link: the link moving away leaves the target's watch in place.
    SequenceRef own = Tween::Play(Tween::ScaleTo(f.t, {2, 2, 2}, 10));
    // The object is watched for two reasons, as target and as link. Clearing the link must drop
    // only its own reason, or the sequence would go on writing to a destroyed object.
    own->SetLink(f.obj).SetLink(nullptr);
    Destroy(f.obj);
    f.world.Step();
    EXPECT_FALSE(own);
}

TEST(Sequence, TimelineOfAppendJoinInsertIntervalAndCallbacks) {
    Fixture f;
    std::vector<std::string> log;
    SequenceRef s = Sequence::Create();
    // Append places a step at the current end and moves the end on. Join starts together with the
    // step appended last, while Insert takes a time from the start of the sequence and leaves
    // later appends where they are.
    s->Append(Tween::LocalMoveTo(f.t, {10, 0, 0}, 1))    // 0 - 1
        .Join(Tween::ScaleTo(f.t, {2, 2, 2}, 0.5f))      // 0 - 0.5
        .Append(Tween::LocalMoveTo(f.t, {10, 5, 0}, 1))  // 1 - 2, from where the first move ended
        .AppendInterval(0.5f)                            // 2 - 2.5
        .AppendCallback([&] { log.push_back("end"); })   // 2.5
        .InsertCallback(0.5f, [&] { log.push_back("half"); })
        .Insert(0.5f, Tween::FadeTo(f.image, 0, 0.5f))  // 0.5 - 1
        .OnComplete([&] { log.push_back("complete"); });
    // The length is known before the first frame: 1 + 1 + 0.5, with the joined and inserted steps
    // lying inside it and callbacks taking no time.
    EXPECT_FLOAT_EQ(s->Duration(), 2.5f);
    f.world.Step();  // 0.25
    EXPECT_EQ(f.t->localPosition, Vector3(2.5f, 0, 0));
    EXPECT_EQ(f.t->localScale, Vector3(1.5f, 1.5f, 1.5f));
    // The fade begins at 0.5, so at 0.25 the alpha must be untouched.
    EXPECT_FLOAT_EQ(f.image->color.a, 1);
    EXPECT_TRUE(log.empty());
    f.world.Step();  // 0.5
    EXPECT_EQ(log, std::vector<std::string>{"half"});
    f.world.Step();  // 0.75
    // Sequence time 0.75 is halfway through the fade's own span from 0.5 to 1.
    EXPECT_FLOAT_EQ(f.image->color.a, 0.5f);
    f.world.Steps(3);  // 1.5
    // Halfway through the second move. Its x stays at 10 because it starts from the position at 1
    // s; a start value taken when the sequence was built would have x moving from 0 again.
    EXPECT_EQ(f.t->localPosition, Vector3(10, 2.5f, 0));
    f.world.Steps(2);  // 2.0
    EXPECT_EQ(f.t->localPosition, Vector3(10, 5, 0));
    EXPECT_EQ(log.size(), 1u);
    f.world.Steps(2);  // 2.5
    // A callback placed at the very end still runs, and it runs before the completion callback.
    EXPECT_EQ(log, (std::vector<std::string>{"half", "end", "complete"}));

    // Prepend and PrependInterval push what is there later.
    SequenceRef p = Sequence::Create();
    // The scale was added first but ends up last: interval 0 - 0.25, fade 0.25 - 0.75, scale 0.75
    // - 1.75.
    p->Append(Tween::ScaleTo(f.t, {1, 1, 1}, 1)).Prepend(Tween::FadeTo(f.image, 1, 0.5f)).PrependInterval(0.25f);
    EXPECT_FLOAT_EQ(p->Duration(), 1.75f);
}

TEST(Sequence, AFinishedStepNoLongerWritesItsValue) {
    Fixture f;
    Sequence::Create()->Append(Tween::LocalMoveTo(f.t, {10, 0, 0}, 0.5f)).Append(Tween::ScaleTo(f.t, {2, 2, 2}, 1));
    f.world.Steps(3);  // the move ended at 0.5
    // Set by hand while the sequence is still running its second step. If the finished move kept
    // writing its end value, x would jump back to 10 on the next frame.
    f.t->localPosition = {0, 0, 0};
    f.world.Steps(3);
    EXPECT_EQ(f.t->localPosition, Vector3(0, 0, 0));
    EXPECT_EQ(f.t->localScale, Vector3(2, 2, 2));
}

TEST(Sequence, DelayRelativeTimeScaleAndUnscaledTime) {
    Fixture f;
    SequenceRef delayed = Tween::Play(Tween::LocalMoveTo(f.t, {4, 0, 0}, 1));
    delayed->SetDelay(0.6f);
    f.world.Steps(2);
    EXPECT_EQ(f.t->localPosition, Vector3(0, 0, 0));
    f.world.Step();  // 0.75: 0.15 past the delay
    // Time beyond the delay is not lost: 0.75 - 0.6 = 0.15 s of a one-second move to 4 gives 0.6.
    EXPECT_NEAR(f.t->localPosition.x, 0.6f, 1e-4f);
    // The move has not finished, so it is ended here to keep it out of the steps that follow.
    delayed->Kill();

    // A relative target is added to the start value: 1 + 1 = 2. Taken as absolute, the scale would
    // stay at 1.
    Tween::Play(Tween::ScaleTo(f.t, {1, 1, 1}, 1))->SetRelative();
    f.world.RunFor(1);
    EXPECT_EQ(f.t->localScale, Vector3(2, 2, 2));

    GameObject* other = GameObject::Create("Other");
    // Scaled time stands still from here on, so only the tween set to unscaled time advances: 1 +
    // 3 * 0.25 = 1.75.
    Time::timeScale = 0;
    Tween::Play(Tween::ScaleTo(f.t, {4, 4, 4}, 1));
    Tween::Play(Tween::ScaleTo(&other->transform(), {4, 4, 4}, 1))->SetUpdate(true);
    f.world.Step();
    EXPECT_EQ(f.t->localScale, Vector3(2, 2, 2));
    EXPECT_EQ(other->transform().localScale, Vector3(1.75f, 1.75f, 1.75f));
    // Restored before the next part, because a sequence's own time scale multiplies scaled time
    // and would have nothing to multiply. At 4 times speed, one 0.25 s frame covers the whole
    // second.
    Time::timeScale = 1;
    SequenceRef fast = Tween::Play(Tween::ScaleTo(&other->transform(), {1, 1, 1}, 1));
    fast->SetTimeScale(4);
    f.world.Step();
    EXPECT_FALSE(fast);
}

TEST(Sequence, ZeroLengthSequencesNeverSpin) {
    Fixture f;
    int completes = 0, steps = 0;
    // An empty sequence still completes, on its first pass and only once in the three frames.
    Sequence::Create()->OnComplete([&] { ++completes; });
    SequenceRef endless = Sequence::Create();
    // Zero length and endless loops together could finish any number of loops within one frame.
    // The rule is one loop per pass, so three frames give three steps and the pass always returns.
    endless->SetLoops(-1).OnStepComplete([&] { ++steps; });
    f.world.Steps(3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(endless);
}

TEST(Sequence, ItCannotChangeOnceStartedAndAFaultyCallbackIsLogged) {
    Fixture f;
    SequenceRef s = Tween::Play(Tween::ScaleTo(f.t, {2, 2, 2}, 1));
    s->OnUpdate([] { throw std::runtime_error("callback fault"); });
    f.world.Step();
    // Refused after the first frame because the timeline has begun to play. Steps have to be added
    // in the same frame the sequence is made, before a pass reaches it.
    EXPECT_THROW(s->Append(Tween::ScaleTo(f.t, {1, 1, 1}, 1)), std::logic_error);
    f.world.ExpectLogged(LogLevel::Exception, "callback fault");
    f.world.Steps(3);
    // The callback throws on each frame, four in all, and each is expected separately. The
    // exception is caught by the pass, so neither this sequence nor the frame is cut short.
    for (int frame = 0; frame < 3; ++frame) f.world.ExpectLogged(LogLevel::Exception, "callback fault");
    EXPECT_EQ(f.t->localScale, Vector3(2, 2, 2));  // it ran on
}

TEST(Sequence, OneMadeDuringTheTweenPassStartsInTheNext) {
    Fixture f;
    // The new move is made inside the pass that completes the scale. If that pass also advanced
    // it, x would already be 0.5 after the first step.
    Tween::Play(Tween::ScaleTo(f.t, {2, 2, 2}, 0.25f))->OnComplete([&] {
        Tween::Play(Tween::LocalMoveTo(f.t, {1, 0, 0}, 0.5f));
    });
    f.world.Step();
    EXPECT_EQ(f.t->localPosition, Vector3(0, 0, 0));
    f.world.Step();
    EXPECT_EQ(f.t->localPosition, Vector3(0.5f, 0, 0));
}

TEST(Sequence, RestartAndKillTarget) {
    Fixture f;
    SequenceRef s = Tween::Play(Tween::LocalMoveTo(f.t, {4, 0, 0}, 1));
    // Keeps the finished sequence alive. Without this the handle would be empty after one second,
    // and Restart would throw.
    s->SetAutoKill(false);
    f.world.RunFor(1);
    EXPECT_TRUE(s);
    EXPECT_TRUE(s->IsComplete());
    s->Restart();
    // Restart puts the start value back at once, without a frame, and sets the sequence playing
    // again.
    EXPECT_EQ(f.t->localPosition, Vector3(0, 0, 0));
    f.world.Step();
    EXPECT_EQ(f.t->localPosition, Vector3(1, 0, 0));

    GameObject* other = GameObject::Create("Other");
    SequenceRef keep = Tween::Play(Tween::ScaleTo(&other->transform(), {2, 2, 2}, 1));
    SequenceRef fade = Tween::Play(Tween::FadeTo(f.image, 0, 1));
    // The count covers tweens on the object's transform and on its components alike. The sequence
    // on the other object is untouched.
    EXPECT_EQ(Sequence::KillTarget(f.obj), 2);  // the move and the fade of the object's image
    EXPECT_FALSE(s);
    EXPECT_FALSE(fade);
    EXPECT_TRUE(keep);
}

TEST(SequenceList, SkipsAndDropsDeadMembers) {
    Fixture f;
    SequenceList list;
    SequenceRef a = Tween::Play(Tween::ScaleTo(f.t, {2, 2, 2}, 1));
    SequenceRef b = Tween::Play(Tween::FadeTo(f.image, 0, 0.25f));
    SequenceRef c = Tween::Play(Tween::LocalMoveTo(f.t, {4, 0, 0}, 1));
    list.Add(a);
    list.Add(b);
    list.Add(c);
    list.Add(SequenceRef());  // an empty handle is not added
    EXPECT_EQ(list.Count(), 3u);
    f.world.Step();  // b completes
    // One member ends by completing and one by being killed; the list has to notice both by
    // itself, since nobody removes them. Count, Contains and ForEach then deal only with the
    // living.
    c->Kill();
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_TRUE(list.Contains(a));
    EXPECT_FALSE(list.Contains(b));
    int paused = 0;
    list.ForEach([&](Sequence& s) {
        s.Pause();
        ++paused;
    });
    EXPECT_EQ(paused, 1);
    f.world.Step();
    // The frame just stepped changed nothing, which shows that ForEach reached the real sequence.
    // After the resume it goes on from 1.25 to 1.5.
    EXPECT_EQ(f.t->localScale, Vector3(1.25f, 1.25f, 1.25f));
    list.ForEach([](Sequence& s) { s.Play(); });
    f.world.Step();
    EXPECT_EQ(f.t->localScale, Vector3(1.5f, 1.5f, 1.5f));
    // Remove takes the sequence off the list and reports whether it was there.
    EXPECT_TRUE(list.Remove(a));
    EXPECT_FALSE(list.Remove(a));
    EXPECT_EQ(list.Count(), 0u);
}

// A running one-tween sequence is advanced by the pass from a compact record of its own; one with an update
// callback always runs itself. Side by side on twin targets, through loop ends, pauses, a change of speed,
// a frame longer than a loop, still frames and a restart, both write the same values bit for bit and report
// the same state.
TEST(Sequence, ARecordRunSequenceMatchesOneThatRunsItself) {
    struct Row {
        const char* name;
        std::function<Tweener(Transform*)> make;
        Ease ease;
        int loops;
        bool stepCallback;
    };
    // Each tween lasts 0.25 s, or fifteen frames at 60 a second, so loop ends come often. The rows
    // vary the ease, the loop count and the space written to; the path and move in world
    // coordinates have to allow for the parent's offset.
    const std::vector<Row> rows = {
        {"ScaleTo, linear, endless",
         [](Transform* t) {
             return Tween::ScaleTo(t, {3, 5, 1}, 0.25f);
         },
         Ease::Linear, -1, false},
        {"LocalMoveTo, in-out, 3 loops",
         [](Transform* t) {
             return Tween::LocalMoveTo(t, {40, 8, 2}, 0.25f);
         },
         Ease::InOutQuad, 3, false},
        {"LocalMoveTo, overshooting, endless with a step callback",
         [](Transform* t) {
             return Tween::LocalMoveTo(t, {-7, 3, 0}, 0.25f);
         },
         Ease::OutBack, -1, true},
        {"PunchScale, unset ease, endless",
         [](Transform* t) {
             return Tween::PunchScale(t, {0.3f, 0.2f, 0}, 0.25f, 3, 0.5f);
         },
         Ease::Unset, -1, false},
        {"PunchPosition, in-out, 2 loops",
         [](Transform* t) {
             return Tween::PunchPosition(t, {5, 1, 0}, 0.25f, 2, 1);
         },
         Ease::InOutQuad, 2, false},
        {"PathTo (world, under a parent), endless",
         [](Transform* t) {
             return Tween::PathTo(t, {{110, 30}, {140, -5}, {150, 20}}, 0.25f);
         },
         Ease::InOutSine, -1, false},
        {"LocalPathTo, 4 loops",
         [](Transform* t) {
             return Tween::LocalPathTo(t, {{10, 30}, {40, -5}}, 0.25f, 4);
         },
         Ease::Linear, 4, false},
        {"MoveTo (world), endless",
         [](Transform* t) {
             return Tween::MoveTo(t, {130, 9, 0}, 0.25f);
         },
         Ease::OutQuad, -1, false},
    };
    for (const auto& row : rows) {
        TestWorld world(FixedFrame{1.0f / 60});
        GameObject* parent = GameObject::Create("Parent");
        parent->transform().localPosition = {100, 0, 0};
        Transform* a = &GameObject::Create("A", parent)->transform();
        Transform* b = &GameObject::Create("B", parent)->transform();
        int stepsA = 0, stepsB = 0, completesA = 0, completesB = 0;
        SequenceRef sa = Sequence::Create();
        sa->Append(row.make(a)).SetEase(row.ease).SetLoops(row.loops).OnComplete([&] { ++completesA; });
        SequenceRef sb = Sequence::Create();
        sb->Append(row.make(b)).SetEase(row.ease).SetLoops(row.loops).OnComplete([&] { ++completesB; });
        // The empty callback does nothing itself; its presence is what keeps this twin off the
        // compact record. Without it both would run the same way and the comparison would prove
        // nothing.
        sb->OnUpdate([] {});  // runs itself every frame
        if (row.stepCallback) {
            sa->OnStepComplete([&] { ++stepsA; });
            sb->OnStepComplete([&] { ++stepsB; });
        }
        // Finite rows end partway through the phases, after which their handles are empty and must
        // not be followed.
        auto both = [&](const std::function<void(Sequence&)>& f) {
            if (sa) f(*sa);
            if (sb) f(*sb);
        };
        auto compare = [&](const std::string& when) {
            const std::string what = std::string(row.name) + ", " + when;
            // Compared for equality, not nearness: a sequence can change from one way of running
            // to the other at any time, so even a rounding difference would be a change in
            // behaviour.
            EXPECT_EQ(a->localPosition, b->localPosition) << what;
            EXPECT_EQ(a->localScale, b->localScale) << what;
            // Both must end on the same frame. Inside a lambda the assertion leaves only the
            // lambda, so the remaining frames still run and report.
            ASSERT_EQ(bool(sa), bool(sb)) << what;
            EXPECT_EQ(completesA, completesB) << what;
            EXPECT_EQ(stepsA, stepsB) << what;
            if (!sa) return;
            EXPECT_EQ(sa->Elapsed(), sb->Elapsed()) << what;
            EXPECT_EQ(sa->Elapsed(false), sb->Elapsed(false)) << what;
            EXPECT_EQ(sa->CompletedLoops(), sb->CompletedLoops()) << what;
            EXPECT_EQ(sa->IsPlaying(), sb->IsPlaying()) << what;
        };
        auto frames = [&](int count, float dt, const char* phase) {
            for (int i = 0; i < count; ++i) {
                world.Step(dt);
                compare(std::string(phase) + " frame " + std::to_string(i + 1));
            }
        };
        frames(40, 1.0f / 60, "steady");
        // A still frame writes nothing: what was set meanwhile stays.
        a->localPosition = b->localPosition = {1, 2, 3};
        a->localScale = b->localScale = {4, 5, 6};
        frames(2, 0, "still");
        // 0.3 s is longer than a loop, so each frame crosses at least one loop end. By the end of
        // this phase about 1.57 s have passed, more than the longest finite row's 4 * 0.25 = 1 s,
        // so the phases below exercise the endless rows only.
        frames(3, 0.3f, "a loop and more");
        both([](Sequence& s) { s.Pause(); });
        frames(5, 1.0f / 60, "paused");
        both([](Sequence& s) { s.Play(); });
        frames(7, 1.0f / 60, "resumed");
        // Applied in the middle of a loop: the new speed must count from here on without rescaling
        // the time already played. At 2.5 times, a loop takes six frames instead of fifteen.
        both([](Sequence& s) { s.SetTimeScale(2.5f); });
        frames(30, 1.0f / 60, "faster");
        both([](Sequence& s) { s.SetAutoKill(false); });
        both([](Sequence& s) { s.Restart(); });
        // Compared before any frame, since the restart itself already writes the start values.
        compare("restarted");
        // 0.02 s does not divide the 0.25 s loop evenly, so every loop end leaves a remainder to
        // carry over.
        frames(40, 0.02f, "after the restart");
    }
}

// Every public mutator reaches a sequence the pass runs from its record through the one entry point that
// settles it first: applied mid-loop to such a sequence and to a twin that runs itself, each leaves both
// writing the same values and reporting the same state from then on.
TEST(Sequence, EveryMutatorOfARecordRunSequenceActsAsOnOneThatRunsItself) {
    // The counter is passed in so that each twin counts its own callbacks. Rows that add no
    // callback ignore it.
    struct Row {
        const char* name;
        std::function<void(Sequence&, int& calls)> change;
    };
    const std::vector<Row> rows = {
        {"SetEase", [](Sequence& s, int&) { s.SetEase(Ease::OutQuad); }},
        {"SetLoops, more", [](Sequence& s, int&) { s.SetLoops(5); }},
        {"SetLoops, fewer", [](Sequence& s, int&) { s.SetLoops(2); }},
        {"SetLoops without end", [](Sequence& s, int&) { s.SetLoops(-1); }},
        {"SetTimeScale", [](Sequence& s, int&) { s.SetTimeScale(0.4f); }},
        {"SetUpdate", [](Sequence& s, int&) { s.SetUpdate(true); }},
        {"SetAutoKill", [](Sequence& s, int&) { s.SetAutoKill(false); }},
        {"SetDelay", [](Sequence& s, int&) { s.SetDelay(1); }},
        {"KeepAlive", [](Sequence& s, int&) { s.KeepAlive(std::make_shared<int>(1)); }},
        {"OnStepComplete", [](Sequence& s, int& calls) { s.OnStepComplete([&calls] { ++calls; }); }},
        {"OnUpdate", [](Sequence& s, int& calls) { s.OnUpdate([&calls] { ++calls; }); }},
        {"OnComplete", [](Sequence& s, int& calls) { s.OnComplete([&calls] { ++calls; }); }},
        {"Pause", [](Sequence& s, int&) { s.Pause(); }},
        {"TogglePause", [](Sequence& s, int&) { s.TogglePause(); }},
        {"Restart", [](Sequence& s, int&) { s.Restart(); }},
        {"Complete", [](Sequence& s, int&) { s.Complete(); }},
        {"Kill", [](Sequence& s, int&) { s.Kill(); }},
        {"Kill, completing", [](Sequence& s, int&) { s.Kill(true); }},
    };
    for (const auto& row : rows) {
        TestWorld world(FixedFrame{1.0f / 60});
        Transform* a = &GameObject::Create("A")->transform();
        Transform* b = &GameObject::Create("B")->transform();
        int callsA = 0, callsB = 0;
        SequenceRef sa = Sequence::Create();
        sa->Append(Tween::LocalMoveTo(a, {40, 8, 2}, 0.25f)).SetLoops(3);
        SequenceRef sb = Sequence::Create();
        sb->Append(Tween::LocalMoveTo(b, {40, 8, 2}, 0.25f)).SetLoops(3);
        sb->OnUpdate([] {});  // runs itself every frame
        // Twenty frames end five frames into the second of three loops, so both sequences are
        // alive when changed, and lowering the loop count to 2 still leaves time to run.
        world.Steps(20);      // a has been run from its record for a while, past a loop's end
        row.change(*sa, callsA);
        row.change(*sb, callsB);
        // Round 0 compares before stepping, which catches changes that act at once, such as
        // Complete, Kill and Restart. Unchanged, the sequence would have 25 frames left, so fifty
        // also cover its end and the time after it.
        for (int i = 0; i <= 50; ++i) {
            const std::string what = std::string(row.name) + ", frame " + std::to_string(i);
            EXPECT_EQ(a->localPosition, b->localPosition) << what;
            ASSERT_EQ(bool(sa), bool(sb)) << what;
            EXPECT_EQ(callsA, callsB) << what;
            if (sa) {
                EXPECT_EQ(sa->Elapsed(), sb->Elapsed()) << what;
                EXPECT_EQ(sa->CompletedLoops(), sb->CompletedLoops()) << what;
                EXPECT_EQ(sa->IsPlaying(), sb->IsPlaying()) << what;
                EXPECT_EQ(sa->IsComplete(), sb->IsComplete()) << what;
            }
            world.Step();
        }
    }
}

// The sweep that drops killed sequences frees them after both of its lists are whole again: a step whose
// destruction creates a sequence (a setter holding the last share of something) leaves that one running.
TEST(Sequence, ASequenceMadeWhileTheKilledAreFreedRunsInTheNextPass) {
    Fixture f;
    bool ranAfter = false;
    // The deleter stands in for any destructor with side effects: it runs when the last share goes
    // and starts a new tween at that moment.
    std::shared_ptr<int> onRelease(new int(0), [&](int* p) {
        delete p;
        Tween::Play(Tween::ScaleTo(f.t, {2, 2, 2}, 0.25f))->OnComplete([&] { ranAfter = true; });
    });
    std::vector<SequenceRef> others;
    // These are killed together with the float tween, so the new sequence is added while the sweep
    // has many others to drop.
    for (int i = 0; i < 40; ++i) others.push_back(Tween::Play(Tween::LocalMoveTo(f.t, {1, 0, 0}, 10)));
    // The share is moved into the setter, leaving the local pointer empty. A copy would keep the
    // value alive to the end of the test, and the deleter would never run during the sweep.
    SequenceRef s = Tween::Play(Tween::FloatTo([] { return 0.0f; }, [held = std::move(onRelease)](float) {}, 1, 1));
    f.world.Step();
    s->Kill();
    for (auto& o : others) o->Kill();
    f.world.Step();  // the sweep frees the float tween's step and with it the setter
    // The forty-one killed sequences are gone and exactly the new one remains. A sweep that freed
    // steps while still rebuilding its lists could lose it or keep a dead entry.
    EXPECT_EQ(Sequence::ActiveCount(), 1u);
    // The new tween lasts one frame, so a single further step is enough to show that it is really
    // being run and not merely counted.
    f.world.Step();
    EXPECT_TRUE(ranAfter);
}
