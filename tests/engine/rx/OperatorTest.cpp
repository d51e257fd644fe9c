#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/rx/Rx.h"

using namespace Engine;

namespace {

// Records what reaches a subscriber: values, "done" and "error: ..." in arrival order.
struct Recorder {
    std::vector<std::string> log;
    template <class T>
    Disposable Watch(const Observable<T>& o) {
        return o.Subscribe([this](const T& v) { log.push_back(ToText(v)); },
                           [this](std::exception_ptr e) {
                               try {
                                   std::rethrow_exception(e);
                               } catch (const std::exception& x) {
                                   log.push_back(std::string("error: ") + x.what());
                               }
                           },
                           [this] { log.push_back("done"); });
    }
    static std::string ToText(int v) { return std::to_string(v); }
    static std::string ToText(const std::string& v) { return v; }
    static std::string ToText(Unit) { return "unit"; }
};

using V = std::vector<std::string>;

struct OperatorCase {
    const char* name;
    std::function<Observable<int>(Observable<int>)> build;
    std::vector<int> input;
    bool complete;  // the source completes after its input
    V expected;
};

class OperatorTable : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(OperatorTable, DeliversExactly) {
    const auto& c = GetParam();
    Subject<int> source;
    Recorder rec;
    rec.Watch(c.build(source.AsObservable()));
    for (int v : c.input) source.OnNext(v);
    if (c.complete) source.OnCompleted();
    EXPECT_EQ(rec.log, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rx, OperatorTable,
    ::testing::Values(
        OperatorCase{"select",
                     [](Observable<int> s) { return s.Select([](int v) { return v * 10; }); },
                     {1, 2},
                     true,
                     V{"10", "20", "done"}},
        OperatorCase{"where",
                     [](Observable<int> s) { return s.Where([](int v) { return v % 2 == 1; }); },
                     {1, 2, 3, 4},
                     false,
                     V{"1", "3"}},
        OperatorCase{"scan takes the first value as the first sum",
                     [](Observable<int> s) { return s.Scan([](int a, int b) { return a + b; }); },
                     {5, 1, 2},
                     false,
                     V{"5", "6", "8"}},
        OperatorCase{"scan with a seed",
                     [](Observable<int> s) { return s.Scan(100, [](int a, int b) { return a - b; }); },
                     {5, 1},
                     false,
                     V{"95", "94"}},
        OperatorCase{"start with comes first",
                     [](Observable<int> s) { return s.StartWith(-1); },
                     {7},
                     true,
                     V{"-1", "7", "done"}},
        OperatorCase{
            "first ends after one", [](Observable<int> s) { return s.First(); }, {3, 4}, false, V{"3", "done"}},
        OperatorCase{"first with a predicate",
                     [](Observable<int> s) { return s.First([](int v) { return v > 2; }); },
                     {1, 2, 3, 4},
                     false,
                     V{"3", "done"}},
        OperatorCase{"first of a source that ends without a match is an error",
                     [](Observable<int> s) { return s.First([](int v) { return v > 9; }); },
                     {1},
                     true,
                     V{"error: the sequence has no matching element"}},
        OperatorCase{"take", [](Observable<int> s) { return s.Take(2); }, {1, 2, 3}, false, V{"1", "2", "done"}},
        OperatorCase{"take 0 ends at once", [](Observable<int> s) { return s.Take(0); }, {1}, false, V{"done"}},
        OperatorCase{"skip", [](Observable<int> s) { return s.Skip(2); }, {1, 2, 3, 4}, true, V{"3", "4", "done"}},
        OperatorCase{"distinct until changed",
                     [](Observable<int> s) { return s.DistinctUntilChanged(); },
                     {1, 1, 2, 2, 1},
                     false,
                     V{"1", "2", "1"}},
        OperatorCase{"a throwing selector becomes an error",
                     [](Observable<int> s) {
                         return s.Select([](int v) -> int {
                             if (v == 2) throw std::runtime_error("bad 2");
                             return v;
                         });
                     },
                     {1, 2, 3},
                     false,
                     V{"1", "error: bad 2"}},
        // A select that ends a chain is folded into its subscriber; one before another stage stays a stage.
        OperatorCase{"select before another stage",
                     [](Observable<int> s) {
                         return s.Select([](int v) { return v * 10; }).Where([](int v) { return v > 10; });
                     },
                     {1, 2, 3},
                     true,
                     V{"20", "30", "done"}},
        OperatorCase{"a throwing selector before another stage becomes an error",
                     [](Observable<int> s) {
                         return s
                             .Select([](int v) -> int {
                                 if (v == 2) throw std::runtime_error("bad 2");
                                 return v;
                             })
                             .Take(5);
                     },
                     {1, 2, 3},
                     false,
                     V{"1", "error: bad 2"}},
        OperatorCase{
            "chained stages",
            [](Observable<int> s) {
                return s.Where([](int v) { return v > 0; }).Scan([](int a, int b) { return a + b; }).First([](int sum) {
                    return sum >= 5;
                });
            },
            {2, -7, 2, 1, 9},
            false,
            V{"5", "done"}}),
    [](const ::testing::TestParamInfo<OperatorCase>& i) {
        std::string n = i.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(RxOperators, StartWithFirstEndsDuringSubscribeAndLeavesNoSubscription) {
    Subject<int> source;
    Recorder rec;
    auto d = rec.Watch(source.AsObservable().StartWith(0).First([](int v) { return v >= 0; }));
    EXPECT_EQ(rec.log, (V{"0", "done"}));
    EXPECT_FALSE(source.HasObservers());
    EXPECT_TRUE(d.IsDisposed());
}

TEST(RxOperators, FirstCannotFireTwiceFromANestedValue) {
    Subject<int> source;
    std::vector<int> got;
    source.AsObservable().First().Subscribe([&](int v) {
        got.push_back(v);
        source.OnNext(v + 1);  // nested: the stage has already stopped listening
    });
    source.OnNext(1);
    EXPECT_EQ(got, (std::vector<int>{1}));
}

TEST(RxOperators, TakeUntilEndsWhenTheTriggerSends) {
    Subject<int> source;
    Subject<Unit> stop;
    Recorder rec;
    rec.Watch(source.TakeUntil(stop));
    source.OnNext(1);
    stop.OnNext(Unit{});
    source.OnNext(2);
    EXPECT_EQ(rec.log, (V{"1", "done"}));
    EXPECT_FALSE(source.HasObservers());
    EXPECT_FALSE(stop.HasObservers());
}

TEST(RxOperators, MergeInterleavesAndEndsWhenAllEnd) {
    Subject<int> a, b;
    Recorder rec;
    rec.Watch(a.Merge(b.AsObservable()));
    a.OnNext(1);
    b.OnNext(2);
    a.OnCompleted();
    b.OnNext(3);
    EXPECT_EQ(rec.log, (V{"1", "2", "3"}));
    b.OnCompleted();
    EXPECT_EQ(rec.log.back(), "done");
}

TEST(RxOperators, DisposingTheEndOfAChainUnsubscribesFromTheSource) {
    Subject<int> source;
    int seen = 0;
    auto d = source.Where([](int) { return true; }).Select([](int v) { return v; }).Subscribe([&](int) { ++seen; });
    source.OnNext(1);
    d.Dispose();
    source.OnNext(2);
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(source.HasObservers());
}

TEST(RxOperators, CreateIsColdAndItsResourceEndsWithTheSubscription) {
    int subscribed = 0, cleaned = 0;
    std::vector<ObserverPtr<int>> producers;  // a producer that keeps its observers, as a tween or routine does
    auto cold = Rx::Create<int>([&](ObserverPtr<int> o) {
        ++subscribed;
        o->OnNext(subscribed);
        producers.push_back(o);
        return Disposable::Create([&] { ++cleaned; });
    });
    Recorder a, b;
    auto da = a.Watch(cold);
    auto db = b.Watch(cold);
    producers[1]->OnNext(20);
    EXPECT_EQ(a.log, (V{"1"}));
    EXPECT_EQ(b.log, (V{"2", "20"}));
    EXPECT_EQ(cleaned, 0);
    da.Dispose();
    EXPECT_EQ(cleaned, 1);
    producers[0]->OnNext(10);  // ended: nothing arrives
    EXPECT_EQ(a.log, (V{"1"}));
    db.Dispose();
    db.Dispose();
    EXPECT_EQ(cleaned, 2);
}

TEST(RxOperators, ACreateResourceIsReleasedWhenTheProducerLetsGoOfItsObserver) {
    int cleaned = 0;
    ObserverPtr<int> kept;
    auto cold = Rx::Create<int>([&](ObserverPtr<int> o) {
        kept = o;
        return Disposable::Create([&] { ++cleaned; });
    });
    std::vector<int> got;
    cold.Subscribe([&](int v) { got.push_back(v); });  // fire and forget: the producer owns the chain
    kept->OnNext(1);
    EXPECT_EQ(got, (std::vector<int>{1}));
    EXPECT_EQ(cleaned, 0);
    kept.reset();
    EXPECT_EQ(cleaned, 1);
}

TEST(RxOperators, AChainEndsWithItsSourceWhenNobodyDisposesIt) {
    std::weak_ptr<int> alive;
    {
        Subject<int> source;
        auto token = std::make_shared<int>(0);
        alive = token;
        source.Select([](int v) { return v; }).Subscribe([token](int) {});
    }
    EXPECT_TRUE(alive.expired());
}

TEST(RxOperators, AHandlerHoldingItsOwnSubscriptionIsFreedOnceDisposed) {
    Subject<int> source;
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> alive = token;
    auto holder = std::make_shared<Disposable>();
    *holder = source.AsObservable().Subscribe([holder, token](int) { holder->Dispose(); });
    token.reset();
    source.OnNext(1);
    EXPECT_TRUE(alive.expired());
    holder.reset();
}

TEST(RxOperators, ReturnAndEmpty) {
    Recorder r1, r2;
    r1.Watch(Rx::Return<int>(4));
    r2.Watch(Rx::Empty<int>());
    EXPECT_EQ(r1.log, (V{"4", "done"}));
    EXPECT_EQ(r2.log, (V{"done"}));
}

}  // namespace
