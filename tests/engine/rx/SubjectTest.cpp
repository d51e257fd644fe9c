#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/rx/Rx.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {

using V = std::vector<std::string>;

TEST(Subject, DeliversInSubscriptionOrderAndReplaysNothing) {
    Subject<int> s;
    V log;
    s.OnNext(0);  // nobody yet
    s.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
    s.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    s.OnNext(1);
    EXPECT_EQ(log, (V{"a1", "b1"}));
}

TEST(Subject, ASubscriberAddedDuringADeliveryWaitsForTheNextOne) {
    Subject<int> s;
    V log;
    bool added = false;
    s.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        if (!added) {
            added = true;
            s.Subscribe([&](int w) { log.push_back("late" + std::to_string(w)); });
        }
    });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(log, (V{"a1", "a2", "late2"}));
}

TEST(Subject, ASubscriberDisposedDuringADeliveryGetsNothingMore) {
    Subject<int> s;
    V log;
    Disposable second;
    s.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        second.Dispose();
    });
    second = s.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    s.Subscribe([&](int v) { log.push_back("c" + std::to_string(v)); });
    s.OnNext(1);
    EXPECT_EQ(log, (V{"a1", "c1"}));
    EXPECT_EQ(s.ObserverCount(), 2u);
}

// The subject reaches a lone subscriber by a shortcut; it must follow every way the count moves.
TEST(Subject, DeliveriesFollowTheSubscribersAsTheirNumberGoesBetweenOneAndMore) {
    Subject<int> s;
    V log;
    auto a = s.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
    auto b = s.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    s.OnNext(1);
    a.Dispose();  // back to one
    s.OnNext(2);
    b.Dispose();  // none
    s.OnNext(3);
    Disposable c;
    c = s.Subscribe([&](int v) {
        log.push_back("c" + std::to_string(v));
        if (v == 4) c.Dispose();  // the lone subscriber ends itself inside its delivery
    });
    s.OnNext(4);
    s.OnNext(5);
    s.Subscribe([&](int v) { log.push_back("d" + std::to_string(v)); });
    s.OnNext(6);
    EXPECT_EQ(log, (V{"a1", "b1", "b2", "c4", "d6"}));
}

// The lone subscriber hands over to a newcomer inside its delivery: once the subject has tidied up, the
// newcomer's handle still finds and ends it.
TEST(Subject, ANewcomerThatReplacesTheLoneSubscriberInsideItsDeliveryCanLaterEnd) {
    Subject<int> s;
    V log;
    Disposable first;
    Disposable second;
    first = s.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        first.Dispose();
        second = s.Subscribe([&](int w) { log.push_back("b" + std::to_string(w)); });
    });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(s.ObserverCount(), 1u);
    second.Dispose();
    s.OnNext(3);
    EXPECT_EQ(log, (V{"a1", "b2"}));
    EXPECT_EQ(s.ObserverCount(), 0u);
}

TEST(Subject, ASubscriberMayDisposeItselfWhileItRuns) {
    Subject<int> s;
    int calls = 0;
    auto self = std::make_shared<Disposable>();
    *self = s.Subscribe([&, self](int) {
        ++calls;
        self->Dispose();
    });
    s.OnNext(1);
    s.OnNext(2);
    EXPECT_EQ(calls, 1);
}

TEST(Subject, AValuePushedFromAHandlerIsDeliveredNestedBeforeTheOuterGoesOn) {
    Subject<int> s;
    V log;
    s.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        if (v == 1) s.OnNext(2);
    });
    s.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    s.OnNext(1);
    EXPECT_EQ(log, (V{"a1", "a2", "b2", "b1"}));
}

TEST(Subject, CompletionEndsSubscribersAndLaterOnesAtOnce) {
    Subject<int> s;
    V log;
    s.Subscribe([&](int) {}, [&] { log.push_back("done1"); });
    s.OnCompleted();
    s.OnNext(1);
    s.Subscribe([&](int) { log.push_back("value"); }, [&] { log.push_back("done2"); });
    EXPECT_EQ(log, (V{"done1", "done2"}));
}

// A subject that nobody has listened to yet still keeps its end for those who come later, and a stream
// taken of it before any subscriber follows the same subject.
TEST(Subject, AnEndBeforeAnySubscriberReachesLaterOnesAndAnEarlyStreamFollowsTheSubject) {
    Subject<int> ended;
    ended.OnNext(1);
    ended.OnError(std::make_exception_ptr(std::runtime_error("gone")));
    V log;
    ended.Subscribe([&](int) { log.push_back("value"); }, [&](std::exception_ptr) { log.push_back("error"); },
                    [&] { log.push_back("done"); });
    EXPECT_EQ(log, (V{"error"}));

    Subject<int> s;
    EXPECT_FALSE(s.HasObservers());
    Observable<int> early = s.AsObservable();
    early.Subscribe([&](int v) { log.push_back("early" + std::to_string(v)); });
    EXPECT_EQ(s.ObserverCount(), 1u);
    s.OnNext(2);
    EXPECT_EQ(log, (V{"error", "early2"}));
}

TEST(Subject, CompletedFromInsideADeliveryIsSafe) {
    Subject<int> s;
    V log;
    s.Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        s.OnCompleted();
    });
    s.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); }, [&] { log.push_back("b done"); });
    s.OnNext(1);
    EXPECT_EQ(log, (V{"a1", "b done"}));
}

TEST(Subject, DestroyingTheSubjectInsideItsOwnDeliveryIsSafe) {
    auto s = std::make_unique<Subject<int>>();
    V log;
    s->Subscribe([&](int v) {
        log.push_back("a" + std::to_string(v));
        s.reset();
    });
    s->Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    s->OnNext(1);
    EXPECT_EQ(log, (V{"a1"}));
}

TEST(Subject, AnErrorWithoutAHandlerIsLoggedNotThrown) {
    Subject<int> s;
    s.Subscribe([](int) {});
    EXPECT_NO_THROW(s.OnError(std::make_exception_ptr(std::runtime_error("broken feed"))));
}

TEST(Subject, AThrowingHandlerIsLoggedAndDetachedWhileTheOthersStillReceive) {
    TestWorld world;
    Subject<int> s;
    int calls = 0;
    std::vector<int> others;
    s.Subscribe([&](int) {
        ++calls;
        throw std::runtime_error("handler broke");
    });
    s.Subscribe([&](int v) { others.push_back(v); });
    EXPECT_NO_THROW(s.OnNext(1));
    s.OnNext(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(others, (std::vector<int>{1, 2}));
    world.ExpectLogged(LogLevel::Exception, "handler broke");
}

TEST(Subject, AThrowingHandlerOfANestedStreamDoesNotDetachTheOuterSubscription) {
    TestWorld world;
    Subject<int> outer;
    Subject<int> inner;
    std::vector<int> relayed;
    outer.Subscribe([&](int v) {
        relayed.push_back(v);
        inner.OnNext(v);
    });
    inner.Subscribe([](int) { throw std::runtime_error("inner handler"); });
    outer.OnNext(1);
    world.ExpectLogged(LogLevel::Exception, "inner handler");
    outer.OnNext(2);
    EXPECT_EQ(relayed, (std::vector<int>{1, 2}));
}

// A gated subscriber is passed by, with no call, for values short of the publisher's mark at its turn
// (so a mark moved by an earlier subscriber counts); without a mark it hears every value, and the end
// reaches it like any other. Alone it sits in the subject's inline entry, among others in its array.
TEST(Subject, AGatedSubscriberIsCalledOnlyForValuesItsMarkLetsThroughAtItsTurn) {
    struct Probe final : IObserver<int> {
        explicit Probe(V& l) : log(l) {}
        void OnNext(const int& v) override { log.push_back("g" + std::to_string(v)); }
        void OnError(std::exception_ptr) override { log.push_back("g error"); }
        void OnCompleted() override { log.push_back("g done"); }
        V& log;
    };
    for (bool alone : {true, false}) {
        SCOPED_TRACE(alone ? "alone" : "among others");
        Subject<int> s;
        V log;
        int mark = 3;
        if (!alone)
            s.Subscribe([&](int v) {
                log.push_back("a" + std::to_string(v));
                if (v == 2) mark = 2;
            });
        s.SubscribeGated(std::make_shared<Probe>(log));
        if (!alone) s.Subscribe([&](int v) { log.push_back("c" + std::to_string(v)); });
        s.OnNextAtMark(1, &mark);
        s.OnNextAtMark(2, &mark);
        s.OnNext(1);
        s.OnNextAtMark(5, &mark);
        s.OnCompleted();
        EXPECT_EQ(log, alone ? (V{"g1", "g5", "g done"})
                             : (V{"a1", "c1", "a2", "g2", "c2", "a1", "g1", "c1", "a5", "g5", "c5", "g done"}));
    }
}

// Two subscribers are held inline; what the first does inside its handler must reach the second exactly
// as it would in a longer list, and the entries must survive moving into an array and back.
TEST(Subject, WhatTheFirstOfTwoDoesInsideItsHandlerReachesTheSecondAsInALongerList) {
    struct Case {
        const char* name;
        int action;  // 0 subscribes two more, 1 ends the second, 2 replaces itself, 3 ends both
        V expected;
    };
    const Case cases[] = {
        {"grows into an array", 0, V{"a1", "b1", "a2", "b2", "x2", "y2", "b3", "y3"}},
        {"ends the second", 1, V{"a1", "a2"}},
        {"replaces itself", 2, V{"a1", "b1", "b2", "z2", "b3", "z3"}},
        {"ends both", 3, V{"a1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Subject<int> s;
        V log;
        Disposable a, b, x, y, z;
        a = s.Subscribe([&](int v) {
            log.push_back("a" + std::to_string(v));
            if (v != 1) return;
            if (c.action == 0) {
                x = s.Subscribe([&](int w) { log.push_back("x" + std::to_string(w)); });
                y = s.Subscribe([&](int w) { log.push_back("y" + std::to_string(w)); });
            } else if (c.action == 1) {
                b.Dispose();
            } else if (c.action == 2) {
                a.Dispose();
                z = s.Subscribe([&](int w) { log.push_back("z" + std::to_string(w)); });
            } else {
                a.Dispose();
                b.Dispose();
            }
        });
        b = s.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
        s.OnNext(1);
        s.OnNext(2);
        // Back to two or fewer: the rest keep their order and their handles still end them.
        a.Dispose();
        x.Dispose();
        s.OnNext(3);
        EXPECT_EQ(log, c.expected);
        b.Dispose();
        y.Dispose();
        z.Dispose();
        EXPECT_EQ(s.ObserverCount(), 0u);
    }
}

// A gated subscriber published to at a mark hears a value only when it has reached the mark at its
// turn; a null mark gates nobody.
TEST(Subject, AGatedSubscriberPublishedToAtAMarkHearsValuesFromTheMarkOn) {
    struct Probe final : IObserver<float> {
        explicit Probe(V& l) : log(l) {}
        void OnNext(const float& v) override { log.push_back("g" + std::to_string(static_cast<int>(v))); }
        void OnError(std::exception_ptr) override {}
        void OnCompleted() override {}
        V& log;
    };
    Subject<float> s;
    V log;
    float mark = 3;
    s.Subscribe([&](float v) {
        log.push_back("a" + std::to_string(static_cast<int>(v)));
        if (v == 2) mark = 2;  // read at the gated one's turn, in the same delivery
    });
    s.SubscribeGated(std::make_shared<Probe>(log));
    s.OnNextAtMark(1, &mark);
    s.OnNextAtMark(2, &mark);
    s.OnNextAtMark(1, &mark);
    s.OnNextAtMark(1, nullptr);
    EXPECT_EQ(log, (V{"a1", "a2", "g2", "a1", "a1", "g1"}));
}

TEST(Subject, ManyDisposalsOutsideDeliveriesKeepTheRest) {
    Subject<int> s;
    std::vector<Disposable> subs;
    int sum = 0;
    for (int i = 0; i < 1000; ++i) subs.push_back(s.Subscribe([&sum, i](int) { sum += i; }));
    for (int i = 0; i < 1000; ++i)
        if (i % 3 != 0) subs[i].Dispose();
    s.OnNext(0);
    int expected = 0;
    for (int i = 0; i < 1000; i += 3) expected += i;
    EXPECT_EQ(sum, expected);
    EXPECT_EQ(s.ObserverCount(), 334u);
}

TEST(ReactiveProperty, SendsTheCurrentValueOnSubscribeThenEachChange) {
    ReactiveProperty<bool> flag(false);
    V log;
    flag.Subscribe([&](bool v) { log.push_back(v ? "on" : "off"); });
    flag.Value(false);  // equal: nothing
    flag.Value(true);
    flag.SetValueAndForceNotify(true);
    EXPECT_EQ(log, (V{"off", "on", "on"}));
}

TEST(ReactiveProperty, WhereOnThePropertySeesTheCurrentValue) {
    ReactiveProperty<bool> flag(true);
    int hits = 0;
    flag.Where([](bool on) { return on; }).Subscribe([&](bool) { ++hits; });
    EXPECT_EQ(hits, 1);
    flag.Value(false);
    flag.Value(true);
    EXPECT_EQ(hits, 2);
}

TEST(ReactiveProperty, AChangeMadeByTheFirstValueHandlerReachesThatSubscriber) {
    ReactiveProperty<int> p(1);
    std::vector<int> got;
    p.Subscribe([&](int v) {
        got.push_back(v);
        if (v == 1) p.Value(2);
    });
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
}

TEST(CompositeDisposable, DisposesItsMembersAndLaterAdditionsAtOnce) {
    Subject<int> s;
    int seen = 0;
    {
        CompositeDisposable group;
        s.Subscribe([&](int) { ++seen; }).AddTo(group);
        s.OnNext(1);
        group.Dispose();
        s.OnNext(2);
        auto late = s.Subscribe([&](int) { ++seen; }).AddTo(group);
        EXPECT_TRUE(late.IsDisposed());
        s.Subscribe([&](int) { ++seen; });  // not in the group
    }
    s.OnNext(3);
    EXPECT_EQ(seen, 2);
}

TEST(CompositeDisposable, DestroyingTheGroupEndsItsMembers) {
    Subject<int> s;
    int seen = 0;
    {
        CompositeDisposable group;
        s.Subscribe([&](int) { ++seen; }).AddTo(group);
    }
    s.OnNext(1);
    EXPECT_EQ(seen, 0);
}

}  // namespace
