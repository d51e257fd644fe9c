#pragma once
// Push streams: observers, observables and the operators the game uses. Everything here runs on the
// main thread and delivers synchronously.
//
// Ownership runs from the source down: a source holds its subscribers, each operator stage holds the
// next one, and a stage points back up only weakly. So a source that goes away frees its subscription
// chains, and a chain nobody keeps ends with its source.
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/Unit.h"

namespace Engine {

namespace detail {

template <class T>
class SubjectCore;
class SubjectLink;

// A subject's side of its subscriptions. Every source is one (doing nothing unless it holds links), so
// a subject's core needs one table pointer, not two.
class SubjectLinkHost {
public:
    virtual ~SubjectLinkHost() = default;
    // `link` has left (it was disposed): its entry is emptied and what it reached is let go.
    virtual void LinkDisposed(SubjectLink&) {}
};

// A subscription as a subject holds it. An observer that derives from this joins a subject as its own
// entry, with no subscription object made beside it. The host is set only while a subject holds the
// entry, and a subject clears it when it lets go, so a link never calls into a subject that is gone.
class SubjectLink : public DisposableBase {
public:
    // Itself when it can join a subject directly: in none now and never disposed.
    SubjectLink* FreeLink() { return host_ == nullptr && !IsDisposed() ? this : nullptr; }

protected:
    // Leaves the subject it is in, if any. Derived classes that override OnDispose call this.
    void Unlink() {
        if (SubjectLinkHost* h = std::exchange(host_, nullptr)) h->LinkDisposed(*this);
    }
    void OnDispose() override { Unlink(); }
    // The observer a separate link owns, handed over when the subject lets go of it.
    virtual std::shared_ptr<void> ReleaseTarget() { return nullptr; }
    // The subject ended or went away while holding this link.
    virtual void LetGo() {}

private:
    template <class>
    friend class SubjectCore;
    SubjectLinkHost* host_ = nullptr;
    std::uint32_t index_ = 0;  // its entry in the host; last, so a derived class's small field fills the word
};

}  // namespace detail

template <class T>
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnError(std::exception_ptr error) = 0;
    virtual void OnCompleted() = 0;
    // The link this observer can join a subject as, with no subscription object of its own; null when
    // it cannot (then the subject makes one).
    virtual detail::SubjectLink* DirectLink() { return nullptr; }
};
template <class T>
using ObserverPtr = std::shared_ptr<IObserver<T>>;

template <class T>
class IObservable : public detail::SubjectLinkHost {
public:
    ~IObservable() override = default;
    virtual Disposable Subscribe(ObserverPtr<T> observer) = 0;
    // The handlers given to Subscribe, as one observer at the end of the chain. A stream whose last stage
    // only maps its values may fold that stage into the observer: one object and one call less per value.
    virtual Disposable SubscribeHandlers(std::function<void(const T&)> next,
                                         std::function<void(std::exception_ptr)> error,
                                         std::function<void()> completed);
    // True when an observer that can be a link joins this source as its own entry (a subject's does), so
    // an observer made for it needs no link to a subscription above it.
    virtual bool LinksDirectly() const { return false; }
    // Subscribes an observer that ignores most values and checks each itself (one waiting for a mark).
    // A source whose publisher can tell which values it would ignore may skip it for those (a subject's
    // gate does); every other source delivers to it as Subscribe would. Either way it hears the same.
    virtual Disposable SubscribeGated(ObserverPtr<T> observer) { return Subscribe(std::move(observer)); }
};

template <class T>
class ISubject : public IObserver<T>, public IObservable<T> {};

template <class T>
class Observable;

namespace detail {

// Logs an error that reached a subscriber without an error handler.
void ReportUnhandledError(std::exception_ptr error);

// A stage's link to the subscription above it: weak, as the source owns the chain.
class UpstreamLink {
public:
    void Set(const Disposable& up, bool selfDisposed) {
        if (selfDisposed) {
            up.Dispose();
            return;
        }
        weak_ = up.Weak();
    }
    void Dispose() {
        auto up = std::exchange(weak_, {}).lock();
        if (up) up->Dispose();
    }

private:
    std::weak_ptr<DisposableBase> weak_;
};

// In place of an UpstreamLink for an observer that is its own subscription.
struct NoUpstream {
    void Set(const Disposable&, bool) {}
    void Dispose() {}
};

// One operator stage: observes In, pushes Out to the next stage.
template <class In, class Out>
class Sink : public IObserver<In>, public SubjectLink {
public:
    explicit Sink(ObserverPtr<Out> down) : down_(std::move(down)) {}

    void Attach(const Disposable& upstream) { upstream_.Set(upstream, IsDisposed()); }
    SubjectLink* DirectLink() override { return FreeLink(); }
    void OnError(std::exception_ptr e) override { Fail(e); }
    void OnCompleted() override { Complete(); }

protected:
    void Emit(const Out& v) {
        if (!IsDisposed()) down_->OnNext(v);
    }
    // The upstream is cut before the end is passed on, so nothing arrives while it is being handled.
    void Fail(std::exception_ptr e) {
        if (IsDisposed()) return;
        ObserverPtr<Out> d = down_;
        Dispose();
        d->OnError(e);
    }
    void Complete() {
        if (IsDisposed()) return;
        ObserverPtr<Out> d = down_;
        Dispose();
        d->OnCompleted();
    }
    void OnDispose() override {
        upstream_.Dispose();
        Unlink();
    }
    ObserverPtr<Out> down_;

private:
    UpstreamLink upstream_;
};

template <class T, class F>
class AnonymousObservable final : public IObservable<T> {
public:
    explicit AnonymousObservable(F f) : subscribe_(std::move(f)) {}
    Disposable Subscribe(ObserverPtr<T> observer) override { return subscribe_(std::move(observer)); }

private:
    F subscribe_;
};

template <class T, class F>
Observable<T> MakeObservable(F subscribe) {
    return Observable<T>(std::make_shared<AnonymousObservable<T, F>>(std::move(subscribe)));
}

// An operator over one source: each subscription makes a SinkT(down, args...) and subscribes it.
template <class Out, class SinkT, class In, class... A>
Observable<Out> Lift(Observable<In> src, A... args) {
    return MakeObservable<Out>([src = std::move(src), ... args = std::move(args)](ObserverPtr<Out> down) {
        auto sink = std::make_shared<SinkT>(std::move(down), args...);
        sink->Attach(src.Subscribe(sink));
        return Disposable(sink);
    });
}

struct NoMap {};

// The end of a chain: the handlers given to Subscribe, with the mapping of a Select stage folded in when
// Map is given (a mapping that throws ends the subscription with that error, as the stage would).
// Upstream is false for one subscribed to a source that links it directly: the subscription is itself.
template <class T, class In = T, class Map = NoMap, bool Upstream = true>
class LambdaObserver final : public IObserver<In>, public SubjectLink {
public:
    LambdaObserver(std::function<void(const T&)> next, std::function<void(std::exception_ptr)> error,
                   std::function<void()> completed, Map map = {})
        : map_(std::move(map)), next_(std::move(next)) {
        if (error || completed) ends_ = std::make_unique<Ends>(Ends{std::move(error), std::move(completed)});
    }

    void Attach(const Disposable& upstream) { upstream_.Set(upstream, IsDisposed()); }
    SubjectLink* DirectLink() override { return FreeLink(); }
    void OnNext(const In& v) override {
        if constexpr (std::is_same_v<Map, NoMap>) {
            Deliver(v);
        } else {
            if (IsDisposed()) return;
            std::optional<T> out;
            try {
                out.emplace(map_(v));
            } catch (...) {
                OnError(std::current_exception());
                return;
            }
            Deliver(*out);
        }
    }
    void Deliver(const T& v) {
        if (IsDisposed() || !next_) return;
        Calling guard{*this};
        try {
            next_(v);
        } catch (...) {
            // A handler that throws is detached, as the stream cannot know what state it left; the
            // source logs the exception.
            Dispose();
            throw;
        }
    }
    void OnError(std::exception_ptr e) override {
        if (IsDisposed()) return;
        Calling guard{*this};
        auto handler = ends_ ? ends_->error : nullptr;
        Dispose();
        if (handler) handler(e);
        else ReportUnhandledError(e);
    }
    void OnCompleted() override {
        if (IsDisposed()) return;
        Calling guard{*this};
        auto handler = ends_ ? ends_->completed : nullptr;
        Dispose();
        if (handler) handler();
    }

protected:
    void OnDispose() override {
        upstream_.Dispose();
        Unlink();
        if (calling_ == 0) Release();
    }

private:
    // Handlers are dropped once disposed, so one that holds its own subscription does not keep itself
    // alive; never while one of them is running.
    struct Calling {
        LambdaObserver& o;
        explicit Calling(LambdaObserver& x) : o(x) { ++o.calling_; }
        ~Calling() {
            if (--o.calling_ == 0 && o.IsDisposed()) o.Release();
        }
    };
    void Release() {
        auto a = std::move(next_);
        auto b = std::move(ends_);
        next_ = nullptr;
    }
    // The end handlers, kept apart: most subscribers give only a value handler.
    struct Ends {
        std::function<void(std::exception_ptr)> error;
        std::function<void()> completed;
    };
    // What a delivery touches comes first, in one cache line with the object's header.
    int calling_ = 0;
    [[no_unique_address]] Map map_;
    std::function<void(const T&)> next_;
    std::unique_ptr<Ends> ends_;
    [[no_unique_address]] std::conditional_t<Upstream, UpstreamLink, NoUpstream> upstream_;
};

template <class T>
Disposable SubscribeLambda(IObservable<T>* src, std::function<void(const T&)> next,
                           std::function<void(std::exception_ptr)> error, std::function<void()> completed) {
    if (src && src->LinksDirectly()) {
        auto obs = std::make_shared<LambdaObserver<T, T, NoMap, false>>(std::move(next), std::move(error),
                                                                        std::move(completed));
        src->Subscribe(ObserverPtr<T>(obs));
        return Disposable(obs);
    }
    auto obs = std::make_shared<LambdaObserver<T>>(std::move(next), std::move(error), std::move(completed));
    if (src) obs->Attach(src->Subscribe(ObserverPtr<T>(obs)));
    return Disposable(obs);
}

template <class T, class F>
std::function<void(const T&)> WrapNext(F f) {
    if constexpr (std::invocable<F&, const T&>) return std::function<void(const T&)>(std::move(f));
    else return [f = std::move(f)](const T&) mutable { f(); };
}

// ---- operator stages ----------------------------------------------------------------------------

template <class In, class Out, class F>
class SelectSink final : public Sink<In, Out> {
public:
    SelectSink(ObserverPtr<Out> d, F f) : Sink<In, Out>(std::move(d)), f_(std::move(f)) {}
    void OnNext(const In& v) override {
        std::optional<Out> out;
        try {
            out.emplace(f_(v));
        } catch (...) {
            this->Fail(std::current_exception());
            return;
        }
        this->Emit(*out);
    }

private:
    F f_;
};

// A Select stream: a stage per subscriber, or none when the subscriber is a set of handlers.
template <class In, class Out, class F>
class SelectObservable final : public IObservable<Out> {
public:
    SelectObservable(Observable<In> src, F f) : src_(std::move(src)), f_(std::move(f)) {}
    Disposable Subscribe(ObserverPtr<Out> down) override {
        auto sink = std::make_shared<SelectSink<In, Out, F>>(std::move(down), f_);
        sink->Attach(src_.Subscribe(sink));
        return Disposable(sink);
    }
    Disposable SubscribeHandlers(std::function<void(const Out&)> next, std::function<void(std::exception_ptr)> error,
                                 std::function<void()> completed) override {
        if (src_.LinksDirectly()) {
            auto obs = std::make_shared<LambdaObserver<Out, In, F, false>>(std::move(next), std::move(error),
                                                                           std::move(completed), f_);
            src_.Subscribe(ObserverPtr<In>(obs));
            return Disposable(obs);
        }
        auto obs =
            std::make_shared<LambdaObserver<Out, In, F>>(std::move(next), std::move(error), std::move(completed), f_);
        obs->Attach(src_.Subscribe(ObserverPtr<In>(obs)));
        return Disposable(obs);
    }

private:
    Observable<In> src_;
    F f_;
};

template <class T, class F>
class WhereSink final : public Sink<T, T> {
public:
    WhereSink(ObserverPtr<T> d, F f) : Sink<T, T>(std::move(d)), f_(std::move(f)) {}
    void OnNext(const T& v) override {
        bool pass;
        try {
            pass = f_(v);
        } catch (...) {
            this->Fail(std::current_exception());
            return;
        }
        if (pass) this->Emit(v);
    }

private:
    F f_;
};

// Without a seed the first value is the first accumulation.
template <class T, class F>
class ScanSink final : public Sink<T, T> {
public:
    ScanSink(ObserverPtr<T> d, F f) : Sink<T, T>(std::move(d)), f_(std::move(f)) {}
    void OnNext(const T& v) override {
        try {
            if (acc_) *acc_ = f_(*acc_, v);
            else acc_.emplace(v);
        } catch (...) {
            this->Fail(std::current_exception());
            return;
        }
        T out = *acc_;
        this->Emit(out);
    }

private:
    F f_;
    std::optional<T> acc_;
};

template <class T, class A, class F>
class ScanSeedSink final : public Sink<T, A> {
public:
    ScanSeedSink(ObserverPtr<A> d, A seed, F f) : Sink<T, A>(std::move(d)), acc_(std::move(seed)), f_(std::move(f)) {}
    void OnNext(const T& v) override {
        try {
            acc_ = f_(acc_, v);
        } catch (...) {
            this->Fail(std::current_exception());
            return;
        }
        A out = acc_;
        this->Emit(out);
    }

private:
    A acc_;
    F f_;
};

template <class T>
class PassSink final : public Sink<T, T> {
public:
    using Sink<T, T>::Sink;
    void OnNext(const T& v) override { this->Emit(v); }
};

// First, with or without a predicate: the first match, then the end. It stops listening before it
// passes the value on, so a nested value cannot make it fire twice.
template <class T, class F>
class FirstSink final : public Sink<T, T> {
public:
    FirstSink(ObserverPtr<T> d, F f) : Sink<T, T>(std::move(d)), f_(std::move(f)) {}
    void OnNext(const T& v) override {
        if (this->IsDisposed()) return;
        bool match;
        try {
            match = f_(v);
        } catch (...) {
            this->Fail(std::current_exception());
            return;
        }
        if (!match) return;
        ObserverPtr<T> d = this->down_;
        this->Dispose();
        d->OnNext(v);
        d->OnCompleted();
    }
    void OnCompleted() override {
        this->Fail(std::make_exception_ptr(std::runtime_error("the sequence has no matching element")));
    }

private:
    F f_;
};

template <class T>
class TakeSink final : public Sink<T, T> {
public:
    TakeSink(ObserverPtr<T> d, int n) : Sink<T, T>(std::move(d)), left_(n) {}
    void OnNext(const T& v) override {
        if (this->IsDisposed() || left_ <= 0) return;
        if (--left_ > 0) {
            this->Emit(v);
            return;
        }
        ObserverPtr<T> d = this->down_;
        this->Dispose();
        d->OnNext(v);
        d->OnCompleted();
    }

private:
    int left_;
};

template <class T>
class SkipSink final : public Sink<T, T> {
public:
    SkipSink(ObserverPtr<T> d, int n) : Sink<T, T>(std::move(d)), left_(n) {}
    void OnNext(const T& v) override {
        if (left_ > 0) {
            --left_;
            return;
        }
        this->Emit(v);
    }

private:
    int left_;
};

template <class T>
class DistinctSink final : public Sink<T, T> {
public:
    using Sink<T, T>::Sink;
    void OnNext(const T& v) override {
        if (last_ && *last_ == v) return;
        last_.emplace(v);
        this->Emit(v);
    }

private:
    std::optional<T> last_;
};

// Forwards the values of a second subscription to a callback of its owner stage.
template <class U, class OnValue, class OnEnd>
class InnerObserver final : public IObserver<U>, public SubjectLink {
public:
    InnerObserver(OnValue v, OnEnd e) : value_(std::move(v)), end_(std::move(e)) {}
    void Attach(const Disposable& upstream) { upstream_.Set(upstream, IsDisposed()); }
    SubjectLink* DirectLink() override { return FreeLink(); }
    void OnNext(const U& v) override {
        if (!IsDisposed()) value_(v);
    }
    void OnError(std::exception_ptr e) override {
        if (IsDisposed()) return;
        Dispose();
        end_(e);
    }
    void OnCompleted() override {
        if (IsDisposed()) return;
        Dispose();
        end_(nullptr);
    }

protected:
    void OnDispose() override {
        upstream_.Dispose();
        Unlink();
    }

private:
    OnValue value_;
    OnEnd end_;
    UpstreamLink upstream_;
};

template <class T>
class TakeUntilSink final : public Sink<T, T> {
public:
    using Sink<T, T>::Sink;
    void OnNext(const T& v) override { this->Emit(v); }
    ~TakeUntilSink() override { other.Dispose(); }
    void Stop() { this->Complete(); }
    void StopWith(std::exception_ptr e) { this->Fail(e); }
    Disposable other;  // the trigger's subscription

protected:
    void OnDispose() override {
        Sink<T, T>::OnDispose();
        std::exchange(other, {}).Dispose();
    }
};

template <class T>
class MergeSink final : public Sink<T, T> {
public:
    MergeSink(ObserverPtr<T> d, std::size_t n) : Sink<T, T>(std::move(d)), open_(n) {}
    void OnNext(const T& v) override { this->Emit(v); }
    void OnCompleted() override {
        if (open_ > 0 && --open_ == 0) this->Complete();
    }
    void Fail(std::exception_ptr e) { Sink<T, T>::Fail(e); }
    // The inner subscriptions own this stage (each source keeps it alive); it points at them weakly.
    std::vector<std::weak_ptr<DisposableBase>> inner;

protected:
    void OnDispose() override {
        Sink<T, T>::OnDispose();
        auto list = std::move(inner);
        inner.clear();
        for (auto& w : list)
            if (auto d = w.lock()) d->Dispose();
    }

private:
    std::size_t open_;
};

}  // namespace detail

// The operators, shared by every kind of stream (Observable, Subject, ReactiveProperty, ...). Derived
// gives AsObservable().
template <class Derived, class T>
class ObservableOps {
public:
    template <class F>
    requires std::invocable<F&, const T&> || std::invocable<F&> Disposable Subscribe(F onNext)
    const { return SubscribeWith(detail::WrapNext<T>(std::move(onNext)), nullptr, nullptr); }
    template <class F, class C>
    requires(std::invocable<F&, const T&> || std::invocable<F&>) && std::invocable<C&> Disposable
        Subscribe(F onNext, C onCompleted) const {
        return SubscribeWith(detail::WrapNext<T>(std::move(onNext)), nullptr, std::move(onCompleted));
    }
    template <class F, class E, class C>
    requires(std::invocable<F&, const T&> || std::invocable<F&>) &&
        std::invocable<E&, std::exception_ptr>&& std::invocable<C&> Disposable
        Subscribe(F onNext, E onError, C onCompleted) const {
        return SubscribeWith(detail::WrapNext<T>(std::move(onNext)), std::move(onError), std::move(onCompleted));
    }

    template <class F>
    auto Select(F f) const {
        using Out = std::decay_t<std::invoke_result_t<F&, const T&>>;
        return Observable<Out>(std::make_shared<detail::SelectObservable<T, Out, F>>(Self(), std::move(f)));
    }
    template <class F>
    Observable<T> Where(F pred) const {
        return detail::Lift<T, detail::WhereSink<T, F>>(Self(), std::move(pred));
    }
    // Running accumulation; the first value is taken as the first sum.
    template <class F>
    Observable<T> Scan(F f) const {
        return detail::Lift<T, detail::ScanSink<T, F>>(Self(), std::move(f));
    }
    template <class A, class F>
    Observable<A> Scan(A seed, F f) const {
        return detail::Lift<A, detail::ScanSeedSink<T, A, F>>(Self(), std::move(seed), std::move(f));
    }
    // Sends `value` to each new subscriber at once, then the source's values.
    Observable<T> StartWith(T value) const {
        Observable<T> src = Self();
        return detail::MakeObservable<T>([src, value](ObserverPtr<T> down) {
            auto sink = std::make_shared<detail::PassSink<T>>(std::move(down));
            sink->OnNext(value);
            sink->Attach(src.Subscribe(sink));
            return Disposable(sink);
        });
    }
    Observable<T> First() const {
        return First([](const T&) { return true; });
    }
    // The first value that matches, then the end; an error when the source ends first.
    template <class F>
    Observable<T> First(F pred) const {
        return detail::Lift<T, detail::FirstSink<T, F>>(Self(), std::move(pred));
    }
    Observable<T> Take(int count) const {
        Observable<T> src = Self();
        return detail::MakeObservable<T>([src, count](ObserverPtr<T> down) {
            if (count <= 0) {
                down->OnCompleted();
                return Disposable();
            }
            auto sink = std::make_shared<detail::TakeSink<T>>(std::move(down), count);
            sink->Attach(src.Subscribe(sink));
            return Disposable(sink);
        });
    }
    Observable<T> Skip(int count) const { return detail::Lift<T, detail::SkipSink<T>>(Self(), count); }
    Observable<T> DistinctUntilChanged() const { return detail::Lift<T, detail::DistinctSink<T>>(Self()); }
    // Passes values until `other` sends one; then ends.
    template <class O>
    Observable<T> TakeUntil(const O& other) const {
        Observable<T> src = Self();
        auto trigger = other.AsObservable();
        using U = typename decltype(trigger)::ValueType;
        return detail::MakeObservable<T>([src, trigger](ObserverPtr<T> down) {
            auto sink = std::make_shared<detail::TakeUntilSink<T>>(std::move(down));
            std::weak_ptr<detail::TakeUntilSink<T>> weak = sink;
            auto onValue = [weak](const U&) {
                if (auto s = weak.lock()) s->Stop();
            };
            auto onEnd = [weak](std::exception_ptr e) {
                if (auto s = weak.lock(); s && e) s->StopWith(e);
            };
            auto inner = std::make_shared<detail::InnerObserver<U, decltype(onValue), decltype(onEnd)>>(onValue, onEnd);
            inner->Attach(trigger.Subscribe(inner));
            sink->other = Disposable(inner);
            if (sink->IsDisposed()) sink->other.Dispose();
            if (!sink->IsDisposed()) sink->Attach(src.Subscribe(sink));
            return Disposable(sink);
        });
    }
    Observable<T> Merge(const Observable<T>& other) const {
        return MergeAll(std::vector<Observable<T>>{Self(), other});
    }
    auto AsUnitObservable() const {
        return Select([](const T&) { return Unit{}; });
    }

    static Observable<T> MergeAll(std::vector<Observable<T>> sources) {
        return detail::MakeObservable<T>([sources = std::move(sources)](ObserverPtr<T> down) {
            if (sources.empty()) {
                down->OnCompleted();
                return Disposable();
            }
            auto sink = std::make_shared<detail::MergeSink<T>>(std::move(down), sources.size());
            for (auto& s : sources) {
                if (sink->IsDisposed()) break;
                auto onValue = [sink](const T& v) { sink->OnNext(v); };
                auto onEnd = [sink](std::exception_ptr e) {
                    if (e) sink->Fail(e);
                    else sink->OnCompleted();
                };
                auto inner =
                    std::make_shared<detail::InnerObserver<T, decltype(onValue), decltype(onEnd)>>(onValue, onEnd);
                sink->inner.push_back(inner);
                inner->Attach(s.Subscribe(inner));
            }
            return Disposable(sink);
        });
    }

private:
    Observable<T> Self() const { return static_cast<const Derived*>(this)->AsObservable(); }
    Disposable SubscribeWith(std::function<void(const T&)> next, std::function<void(std::exception_ptr)> error,
                             std::function<void()> completed) const {
        return Self().SubscribeHandlers(std::move(next), std::move(error), std::move(completed));
    }
};

// A handle to a stream. Copies share the same source; an empty one never sends anything.
template <class T>
class Observable : public ObservableOps<Observable<T>, T> {
public:
    using ValueType = T;
    Observable() = default;
    explicit Observable(std::shared_ptr<IObservable<T>> source) : src_(std::move(source)) {}

    Disposable Subscribe(ObserverPtr<T> observer) const {
        if (!src_ || !observer) return {};
        return src_->Subscribe(std::move(observer));
    }
    using ObservableOps<Observable<T>, T>::Subscribe;
    Disposable SubscribeHandlers(std::function<void(const T&)> next, std::function<void(std::exception_ptr)> error,
                                 std::function<void()> completed) const {
        if (!src_) return detail::SubscribeLambda<T>(nullptr, std::move(next), std::move(error), std::move(completed));
        return src_->SubscribeHandlers(std::move(next), std::move(error), std::move(completed));
    }

    // See IObservable::SubscribeGated.
    Disposable SubscribeGated(ObserverPtr<T> observer) const {
        if (!src_ || !observer) return {};
        return src_->SubscribeGated(std::move(observer));
    }

    Observable AsObservable() const { return *this; }
    explicit operator bool() const { return src_ != nullptr; }
    bool LinksDirectly() const { return src_ && src_->LinksDirectly(); }

private:
    std::shared_ptr<IObservable<T>> src_;
};

template <class T>
Disposable IObservable<T>::SubscribeHandlers(std::function<void(const T&)> next,
                                             std::function<void(std::exception_ptr)> error,
                                             std::function<void()> completed) {
    return detail::SubscribeLambda<T>(this, std::move(next), std::move(error), std::move(completed));
}

}  // namespace Engine
