/*
 * Runs tweens on a small scene to pin down which property a sequence changes for a given type and
 * overload, and how a PlayAsObservable subscriber learns that it is over. A test builds a Fixture,
 * creates a sequence, advances the world by hand and then compares the transform, the image and
 * the handle. Expected values are therefore worked out from the 0.25 second frame. A SequenceRef
 * doubles as a life sign: it tests false once its sequence has finished or been killed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/rx/Disposable.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "foundation/tween/SequenceExtension.h"
#include "foundation/tween/SequenceObservableExtensions.h"

using namespace Engine;
using Panterra::GameData::ESequenceType;
using Panterra::Utility::SequenceExtension;

namespace {

// The members initialise in declaration order and depend on it: obj needs parent, and t and image
// are taken from obj. The parent sits at x = 100, so a local position and a world position never
// agree by accident; an untouched obj is at local (0, 0, 0) and world (100, 0, 0).
struct Fixture {
    TestWorld world{FixedFrame{0.25f}};
    GameObject* parent = GameObject::Create("Parent");
    GameObject* obj = GameObject::Create("Obj", parent);
    Transform* t = &obj->transform();
    Image* image = obj->AddComponent<Image>();
    Fixture() { parent->transform().localPosition = {100, 0, 0}; }
    struct Snapshot {
        Vector3 scale, local, world;
        float alpha, fill;
    };
    // Copies the values, so a snapshot keeps its numbers while the world runs on.
    Snapshot Take() const {
        return {t->localScale, t->localPosition, t->position(), image->color.a, image->fillAmount};
    }
};

enum class Moves { Scale, LocalPosition, Nothing };

}  // namespace

TEST(SequenceExtension, EachKindOfTheTransformOverloads) {
    const Vector3 value{2, 3, 1};
    struct Row {
        ESequenceType type;
        bool withPath;
        Moves midway;                              // what has moved half-way through
        Fixture::Snapshot (*end)(const Fixture&);  // unused marker
    };
    // Expected result for one type: the end values, and the one property that may differ from its
    // start after the first frame. Punches end where they began, so for them only midway shows
    // that anything happened.
    struct Expect {
        ESequenceType type;
        bool withPath;
        Vector3 endScale, endLocal;
        Moves midway;
    };
    const Vector3 one{1, 1, 1}, zero{0, 0, 0};
    // World targets become local ones by subtracting the parent: Move to x = 2 ends at local 2 -
    // 100 = -98, and the path's last point x = 40 ends at 40 - 100 = -60. LocalMove keeps its
    // value as given. The rows with a path and another type show that the type decides, not the
    // presence of points.
    const Expect rows[] = {
        {ESequenceType::PunchScale, false, one, zero, Moves::Scale},
        {ESequenceType::PunchPosition, false, one, zero, Moves::LocalPosition},
        {ESequenceType::Scale, false, value, zero, Moves::Scale},
        {ESequenceType::Move, false, one, {-98, 3, 1}, Moves::LocalPosition},  // world (2, 3, 1)
        {ESequenceType::LocalMove, false, one, value, Moves::LocalPosition},
        {ESequenceType::Fade, false, value, zero, Moves::Scale},  // a transform cannot fade: scale
        {ESequenceType::FillAmount, false, value, zero, Moves::Scale},
        {ESequenceType::Path, false, value, zero, Moves::Scale},  // no path given: scale
        {ESequenceType::Path, true, one, {-60, 0, 0}, Moves::LocalPosition},
        {ESequenceType::PunchScale, true, one, zero, Moves::Scale},
        {ESequenceType::Scale, true, value, zero, Moves::Scale},
    };
    for (const auto& r : rows) {
        // A new scene for each row, because the checks assume scale 1 and local position 0 at the
        // start.
        Fixture f;
        std::string what = EnumName(r.type) + (r.withPath ? " with path" : "");
        SequenceRef s = r.withPath ? SequenceExtension::CreateSequence(f.t, value, {{20, 10, 0}, {40, 0, 0}}, 1, 1,
                                                                       0.5f, 1, Ease::Linear, r.type)
                                   : SequenceExtension::CreateSequence(f.t, value, 1, 1, 0.5f, 1, Ease::Linear, r.type);
        ASSERT_TRUE(s) << what;
        // One frame is 0.25 of the 1 second duration, enough for a change to show and too short
        // for the sequence to end.
        f.world.Step();
        auto mid = f.Take();
        // Comparing two booleans checks both directions: the expected property has moved and the
        // other one has not.
        EXPECT_EQ(mid.scale != Vector3(1, 1, 1), r.midway == Moves::Scale) << what;
        EXPECT_EQ(mid.local != Vector3(0, 0, 0), r.midway == Moves::LocalPosition) << what;
        // Holds for the Fade row too: given a transform, it leaves the alpha of the image on the
        // same object alone.
        EXPECT_FLOAT_EQ(mid.alpha, 1) << what;
        // Brings the total to 1.25 seconds, past the end of the sequence, so the handle must now
        // be empty.
        f.world.RunFor(1);
        EXPECT_FALSE(s) << what;
        auto end = f.Take();
        EXPECT_NEAR(end.scale.x, r.endScale.x, 1e-4f) << what;
        EXPECT_NEAR(end.scale.y, r.endScale.y, 1e-4f) << what;
        EXPECT_NEAR(end.local.x, r.endLocal.x, 1e-3f) << what;
        EXPECT_NEAR(end.local.y, r.endLocal.y, 1e-3f) << what;
        EXPECT_NEAR(end.local.z, r.endLocal.z, 1e-3f) << what;
    }
}

TEST(SequenceExtension, DefaultsAndTheCurveOverload) {
    Fixture f;
    SequenceRef s = SequenceExtension::CreateSequence(f.t, {0.2f, 0.2f, 0});
    EXPECT_EQ(s->ease(), Ease::InOutQuad);
    EXPECT_FLOAT_EQ(s->Duration(), 0.05f);
    EXPECT_EQ(s->Loops(), 1);
    EXPECT_FALSE(s->isRelative());
    // The default 0.05 seconds fits inside one 0.25 second frame, so a single step finishes the
    // punch.
    f.world.Step();
    EXPECT_FALSE(s);
    EXPECT_EQ(f.t->localScale, Vector3(1, 1, 1));  // a punch ends where it began

    // Without a type the image overload fades: alpha goes from 1 to 0 in 0.5 seconds, so one
    // linear frame leaves 0.5.
    SequenceRef fade = SequenceExtension::CreateSequence(f.image, 0.0f);
    EXPECT_EQ(fade->ease(), Ease::Linear);
    EXPECT_FLOAT_EQ(fade->Duration(), 0.5f);
    f.world.Step();
    EXPECT_FLOAT_EQ(f.image->color.a, 0.5f);

    // An editor curve eases the whole step: with flat ends, a quarter of the time covers 0.15625.
    f.t->localScale = {0, 0, 0};
    // Scale runs from 0 to 1, so it equals the eased fraction itself: at t = 0.25, 3t² - 2t³ =
    // 0.1875 - 0.03125 = 0.15625. The result is dropped here, and the sequence plays all the same.
    SequenceExtension::CreateSequence(f.t, {1, 1, 1}, AnimationCurve::EaseInOut(0, 0, 1, 1), 1, 2, 0.5f, 1,
                                      ESequenceType::Scale);
    f.world.Step();
    EXPECT_NEAR(f.t->localScale.x, 0.15625f, 1e-5f);
}

TEST(SequenceExtension, ImageOverloadFadesFillsOrStaysEmpty) {
    Fixture f;
    f.image->fillAmount = 0;
    // Two sequences run on one image at once, each changing its own property: after a quarter of
    // the time fill has risen from 0 to 0.25 and alpha has dropped from 1 to 0.75.
    SequenceExtension::CreateSequence(f.image, 1.0f, 1, 1, Ease::Linear, ESequenceType::FillAmount);
    SequenceExtension::CreateSequence(f.image, 0.0f, 1, 1, Ease::Linear, ESequenceType::Fade);
    f.world.Step();
    EXPECT_FLOAT_EQ(f.image->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(f.image->color.a, 0.75f);

    // Any other kind: an empty sequence, with its ease, loops and play callback set all the same.
    int starts = 0;
    SequenceRef empty = SequenceExtension::CreateSequence(f.image, 5.0f, 1, -1, Ease::OutQuad,
                                                          ESequenceType::PunchScale, [&] { ++starts; });
    EXPECT_FLOAT_EQ(empty->Duration(false), 0);
    EXPECT_EQ(empty->ease(), Ease::OutQuad);
    EXPECT_EQ(empty->Loops(), -1);
    f.world.Steps(3);
    // The callback belongs to the start of play, not to a loop, so endless looping over three
    // frames still counts one.
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(empty);  // endless, and it does not spin
    EXPECT_EQ(f.t->localScale, Vector3(1, 1, 1));
}

// A start callback must tolerate being run again: one first play plus two resumes gives 3.
TEST(SequenceExtension, TheStartCallbackRunsAtFirstPlayAndAtEveryResume) {
    Fixture f;
    int starts = 0;
    SequenceRef s = SequenceExtension::CreateSequence(f.t, {5, 0, 0}, 1, 2, 0.5f, 1, Ease::Linear,
                                                      ESequenceType::LocalMove, [&] { ++starts; });
    // Creating the sequence does not run the callback; it waits for the first frame.
    EXPECT_EQ(starts, 0);
    f.world.Step();
    EXPECT_EQ(starts, 1);
    for (int i = 0; i < 2; ++i) {  // the level pauses and resumes its pause list
        s->Pause();
        f.world.Step();
        s->Play();
    }
    EXPECT_EQ(starts, 3);
}

TEST(SequenceExtension, AFailureRunsOnErrorAndReturnsThePartialSequence) {
    Fixture f;
    int errors = 0;
    // The null target makes building fail after the sequence object exists. The handler has run by
    // the time the call returns, and the caller still gets a live handle, so a valid result alone
    // does not prove success.
    SequenceRef s = SequenceExtension::CreateSequence(nullptr, {1, 1, 1}, 0.3f, 2, 0.5f, 3, Ease::OutQuad,
                                                      ESequenceType::Scale, {}, [&] { ++errors; });
    EXPECT_EQ(errors, 1);
    ASSERT_TRUE(s);
    EXPECT_FLOAT_EQ(s->Duration(false), 0);
    EXPECT_EQ(s->Loops(), 1);  // building stopped before the loops were set
    f.world.ExpectLogged(LogLevel::Error, "CreateSequence");

    // An empty path is an error of the tween library too; an onError that throws is contained.
    EXPECT_NO_THROW(SequenceExtension::CreateSequence(f.t, {}, std::vector<Vector3>{}, 0.3f, 2, 0.5f, 1, Ease::Linear,
                                                      ESequenceType::Path, {},
                                                      [] { throw std::runtime_error("handler"); }));
    // The target was valid in this call, so the error comes from the empty point list alone.
    f.world.ExpectLogged(LogLevel::Error, "a path needs at least one point");
    f.world.ExpectLogged(LogLevel::Exception, "handler");
    // The cast selects the image overload. No error handler is passed, and the failure is still
    // logged rather than thrown.
    EXPECT_NO_THROW(SequenceExtension::CreateSequence(static_cast<Image*>(nullptr), 1.0f));
    f.world.ExpectLogged(LogLevel::Error, "CreateSequence (Fade): tween target is empty");
}

TEST(PlayAsObservable, SendsTheSequenceOnceWhenItCompletes) {
    Fixture f;
    SequenceRef s =
        SequenceExtension::CreateSequence(f.t, {1, 0, 0}, 0.5f, 2, 0.5f, 1, Ease::Linear, ESequenceType::LocalMove);
    std::vector<std::string> log;
    // The handle passed to the subscriber must still equal s although the sequence has just ended.
    // The shared log also fixes the order, value first and completion second.
    SequenceObservableExtensions::PlayAsObservable(s).Subscribe(
        [&](const SequenceRef& r) { log.push_back(r == s ? "next(s)" : "next(other)"); },
        [&] { log.push_back("completed"); });
    // The sequence lasts 0.5 seconds, exactly two frames, so nothing may arrive after the first.
    f.world.Step();
    EXPECT_TRUE(log.empty());
    f.world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"next(s)", "completed"}));
    f.world.RunFor(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST(PlayAsObservable, DisposingKillsTheSequenceWithoutAnEnd) {
    Fixture f;
    int sent = 0, ended = 0;
    SequenceRef s =
        SequenceExtension::CreateSequence(f.t, {4, 0, 0}, 1, 2, 0.5f, 1, Ease::Linear, ESequenceType::LocalMove);
    Disposable d = SequenceObservableExtensions::PlayAsObservable(s).Subscribe([&] { ++sent; }, [&] { ++ended; });
    f.world.Step();
    // Disposing stops the tween where it stands: a quarter of the way to 4 is x = 1, and there is
    // no jump to the end value.
    d.Dispose();
    EXPECT_FALSE(s);
    f.world.RunFor(2);
    // Neither the value nor the completion callback may run after a dispose.
    EXPECT_EQ(sent + ended, 0);
    EXPECT_EQ(f.t->localPosition, Vector3(1, 0, 0));

    // Tied to an object: destroying the object ends the subscription and so the sequence.
    GameObject* button = GameObject::Create("Button");
    // The punch animates the button while its subscription is tied to f.obj, so the sequence can
    // only die through the subscription, not through loss of its own target.
    SequenceRef punch = SequenceExtension::CreateSequence(&button->transform(), {0.1f, 0.1f, 0}, 1);
    bool action = false;
    SequenceObservableExtensions::PlayAsObservable(punch).Subscribe([&] { action = true; }).AddTo(f.obj);
    // The kill is immediate: the handle is checked before another frame runs. Since f.t and
    // f.image belonged to this object, they are not used afterwards.
    Destroy(f.obj);
    EXPECT_FALSE(punch);
    f.world.RunFor(2);
    EXPECT_FALSE(action);
}

TEST(PlayAsObservable, EndlessLoopsNeverSendAndASecondSubscriberTakesTheEnd) {
    Fixture f;
    int sent = 0;
    SequenceRef endless =
        SequenceExtension::CreateSequence(f.t, {2, 2, 2}, 0.25f, 2, 0.5f, -1, Ease::Linear, ESequenceType::Scale);
    Disposable d = SequenceObservableExtensions::PlayAsObservable(endless).Subscribe([&] { ++sent; });
    // Five seconds cover twenty loops of 0.25 seconds, and finishing a loop does not count as
    // completion.
    f.world.RunFor(5);
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(endless);
    d.Dispose();
    EXPECT_FALSE(endless);

    int first = 0, second = 0;
    SequenceRef s =
        SequenceExtension::CreateSequence(f.t, {1, 1, 1}, 0.5f, 2, 0.5f, 1, Ease::Linear, ESequenceType::Scale);
    auto stream = SequenceObservableExtensions::PlayAsObservable(s);
    // Both subscriptions share one sequence, and the later one replaces the earlier one's end
    // notice, so first stays 0. Code that needs several listeners cannot subscribe each of them
    // this way.
    stream.Subscribe([&] { ++first; });
    stream.Subscribe([&] { ++second; });
    f.world.RunFor(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // A sequence that is already gone never sends.
    int late = 0;
    // s finished during the run above. Both callbacks raise the same counter, so 0 rules out a
    // completion as well as a value.
    SequenceObservableExtensions::PlayAsObservable(s).Subscribe([&] { ++late; }, [&] { ++late; });
    f.world.Step();
    EXPECT_EQ(late, 0);
}
