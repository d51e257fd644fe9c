#pragma once
// A plain subject: pushes each value to its current subscribers, replays nothing.
//
// Delivery is in subscription order. A subscriber added during a delivery does not receive that
// delivery; one disposed during a delivery receives nothing more, from that moment; a value pushed from
// inside a handler is delivered at once, nested, before the outer delivery goes on. A handler that
// throws is logged and detached; the other subscribers still get the value and the pusher never sees
// the exception (so one broken handler cannot stop, say, the stopwatch that feeds it).
//
// A subscriber may join gated (SubscribeGated): one that ignores most values and checks each itself. A
// publisher that knows which values such subscribers ignore passes a gate with the value, and a gated
// entry that the gate turns away is skipped at its turn, with no call; without a gate it hears every
// value. Skipping changes nothing it would do, so the order and the values heard stay those above.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/rx/Observable.h"

namespace Engine {

// Whether a gated subscriber needs to hear `value`; `context` is the publisher's.
template <class T>
using Gate = bool (*)(const T& value, const void* context);

namespace detail {

// Logs an exception that a subscriber's handler threw during a delivery.
void ReportHandlerException(std::exception_ptr error);

template <class T>
class SubjectCore final : public IObservable<T> {
public:
    // The subscription made for an observer that cannot be its own link. It owns its observer; the core
    // owns it while it is registered.
    struct Node final : SubjectLink {
        ObserverPtr<T> obs;

    protected:
        std::shared_ptr<void> ReleaseTarget() override { return std::move(obs); }
        void LetGo() override { Dispose(); }
    };

    ~SubjectCore() override {
        for (std::size_t i = 0; i < Size(); ++i)
            if (Entry& e = At(i); e.obs) e.link->host_ = nullptr;
    }

    // An observer that is a free link joins as its own entry (sharing its owner's ownership); any other
    // gets a Node. Either way the entry holds what it reaches, and the handle ends that entry.
    Disposable Subscribe(ObserverPtr<T> observer) override { return Join(std::move(observer), false); }
    Disposable SubscribeGated(ObserverPtr<T> observer) override { return Join(std::move(observer), true); }

    bool LinksDirectly() const override { return true; }

    void OnNext(const T& v) { Deliver(v, nullptr, nullptr); }
    // Gated entries hear `v` only when `gate(v, context)` holds at their turn.
    void OnNext(const T& v, Gate<T> gate, const void* context) { Deliver(v, gate, context); }

    void OnError(std::exception_ptr e) {
        if (stopped_) return;
        stopped_ = true;
        Rare().error = e;
        End(e);
    }
    void OnCompleted() {
        if (stopped_) return;
        stopped_ = true;
        End(nullptr);
    }

    // The owning subject is gone: its subscribers will hear nothing more. `self` is the owner's handle
    // to this core, kept when a delivery is still running inside it.
    void DetachAll(const std::shared_ptr<SubjectCore>& self) {
        std::vector<std::shared_ptr<void>> released;
        for (std::size_t i = 0; i < Size(); ++i) {
            Entry& e = At(i);
            if (!e.obs) continue;
            e.obs = nullptr;
            Release(e, released);
            ++dead_;
        }
        if (depth_ == 0) {
            Compact();
        } else {
            compactPending_ = true;
            Defer(released);
            // The owner is going away in the middle of a delivery: stay alive until it unwinds.
            Rare().selfKeep = self;
        }
        // `released` is freed here, once the entries are consistent again.
    }

    bool HasObservers() const { return ObserverCount() > 0; }
    std::size_t ObserverCount() const {
        std::size_t c = 0;
        for (std::size_t i = 0; i < Size(); ++i) c += At(i).obs ? 1 : 0;
        return c;
    }
    bool IsStopped() const { return stopped_; }

private:
    // A gated entry's observer pointer carries this bit (observers are word-aligned objects), so that
    // the walk tells it apart without reaching into the observer.
    static constexpr std::uintptr_t kGated = 1;
    static_assert(alignof(IObserver<T>) > kGated);
    static IObserver<T>* Untagged(IObserver<T>* o) {
        return reinterpret_cast<IObserver<T>*>(reinterpret_cast<std::uintptr_t>(o) & ~kGated);
    }
    static bool IsGated(const IObserver<T>* o) { return (reinterpret_cast<std::uintptr_t>(o) & kGated) != 0; }

    Disposable Join(ObserverPtr<T> observer, bool gated) {
        if (!observer) return {};
        if (stopped_) {
            if (rare_ && rare_->error) observer->OnError(rare_->error);
            else observer->OnCompleted();
            return {};
        }
        IObserver<T>* raw = observer.get();
        std::shared_ptr<SubjectLink> link;
        if (SubjectLink* own = raw->DirectLink()) {
            link = std::shared_ptr<SubjectLink>(std::move(observer), own);
        } else {
            auto n = std::make_shared<Node>();
            n->obs = std::move(observer);
            link = std::move(n);
        }
        link->host_ = this;
        link->index_ = static_cast<std::uint32_t>(Size());
        if (gated) raw = reinterpret_cast<IObserver<T>*>(reinterpret_cast<std::uintptr_t>(raw) | kGated);
        Push({raw, link});
        return Disposable(std::move(link));
    }

    // The entries hold the observer pointers side by side (tagged when gated), so a delivery walks one
    // array. An entry is emptied (observer and link both null) when its subscription ends and erased only
    // outside deliveries, so indices stay valid while one runs. An emptied entry is never read again, so a link
    // that lives inside its observer's owner may go with it.
    struct Entry {
        IObserver<T>* obs = nullptr;
        std::shared_ptr<SubjectLink> link;
    };

    // What only an ended subject or a subscription ended inside a delivery needs.
    struct RareState {
        std::vector<std::shared_ptr<void>> graveyard;  // let go during a delivery, freed after it
        std::shared_ptr<SubjectCore> selfKeep;
        std::exception_ptr error;
    };

    struct DepthGuard {
        SubjectCore& c;
        explicit DepthGuard(SubjectCore& x) : c(x) { ++c.depth_; }
        // Inline for the common end of a delivery, which has nothing to tidy.
        ~DepthGuard() {
            if (--c.depth_ != 0) return;
            if (c.compactPending_) c.AfterDelivery();  // also set for the graveyard and the self-keep
        }
    };

    RareState& Rare() {
        if (!rare_) rare_ = std::make_unique<RareState>();
        return *rare_;
    }

    // Unregisters a live entry's link and moves what it owns into `out`.
    static void Release(Entry& e, std::vector<std::shared_ptr<void>>& out) {
        SubjectLink& l = *e.link;
        l.host_ = nullptr;
        l.LetGo();
        out.push_back(l.ReleaseTarget());
        out.push_back(std::move(e.link));
    }

    void Defer(std::vector<std::shared_ptr<void>>& released) {
        auto& g = Rare().graveyard;
        for (auto& r : released) g.push_back(std::move(r));
        released.clear();
    }

    [[gnu::noinline]] void AfterDelivery() {
        if (compactPending_) Compact();
        if (!rare_) return;
        auto g = std::move(rare_->graveyard);
        rare_->graveyard.clear();
        auto last = std::move(rare_->selfKeep);  // may free the core: nothing may follow
    }

    // Most subjects have one subscriber: its entry lives in the core, and the array is made only when a
    // second one joins. Once made, the array holds every entry (the first moved in at index 0, so indices
    // stay valid), until a compaction leaves one entry or none, which returns inline.
    std::size_t Size() const { return many_ ? many_->size() : std::size_t{oneUsed_}; }
    Entry& At(std::size_t i) { return many_ ? (*many_)[i] : one_; }
    const Entry& At(std::size_t i) const { return many_ ? (*many_)[i] : one_; }
    void Push(Entry e) {
        if (many_) {
            many_->push_back(std::move(e));
        } else if (!oneUsed_) {
            one_ = std::move(e);
            oneUsed_ = true;
        } else {
            auto list = std::make_unique<std::vector<Entry>>();
            list->reserve(4);
            list->push_back(std::move(one_));
            list->push_back(std::move(e));
            one_ = {};
            oneUsed_ = false;
            many_ = std::move(list);
        }
    }
    // Keeps the first `n` entries; only outside deliveries.
    void Truncate(std::size_t n) {
        if (!many_) {
            if (n == 0) one_ = {};
            oneUsed_ = n == 1 && oneUsed_;
            return;
        }
        many_->resize(n);
        if (n > 1) return;
        if (n == 1) one_ = std::move((*many_)[0]);
        oneUsed_ = n == 1;
        many_.reset();
    }

    // A lone entry is called straight from here; the array's walk is a call of its own, so the lone path
    // stays short. A gated entry that the gate turns away is passed by.
    void Deliver(const T& v, Gate<T> gate, const void* context) {
        if (stopped_) return;
        DepthGuard g{*this};
        if (many_) {
            DeliverToAll(v, gate, context);
            return;
        }
        IObserver<T>* o = one_.obs;
        if (!o) return;
        if (IsGated(o)) {
            if (gate && !gate(v, context)) return;
            o = Untagged(o);
        }
        Call(o, v);
    }

    [[gnu::noinline]] void DeliverToAll(const T& v, Gate<T> gate, const void* context) {
        // Re-read each step: a handler may subscribe (growing the array) or end the subject (emptying it).
        const std::size_t n = many_->size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::vector<Entry>* list = many_.get();
            if (!list) break;
            const auto at = list->begin() + static_cast<std::ptrdiff_t>(i);
            if (at >= list->end()) break;
            IObserver<T>* o = at->obs;
            if (!o) continue;
            if (IsGated(o)) {
                if (gate && !gate(v, context)) continue;
                o = Untagged(o);
            }
            Call(o, v);
        }
    }

    static void Call(IObserver<T>* o, const T& v) {
        try {
            o->OnNext(v);
        } catch (...) {
            ReportHandlerException(std::current_exception());
        }
    }

    // The caller holds this core for the duration (an owner destroyed meanwhile detaches, which keeps it).
    void End(std::exception_ptr e) {
        std::vector<ObserverPtr<T>> targets;
        std::vector<std::shared_ptr<void>> released;
        for (std::size_t i = 0; i < Size(); ++i) {
            Entry& en = At(i);
            if (!en.obs) continue;
            targets.push_back(ObserverPtr<T>(en.link, Untagged(en.obs)));  // shares the link's ownership of it
            en.obs = nullptr;
            Release(en, released);
        }
        // A delivery further up the stack may still be inside one of these observers; it reads no entry
        // after this, as the size it checks is 0.
        many_.reset();
        one_ = {};
        oneUsed_ = false;
        if (depth_ > 0) {
            Defer(released);
            compactPending_ = true;
        }
        dead_ = 0;
        DepthGuard g{*this};
        for (auto& t : targets) {
            if (e) t->OnError(e);
            else t->OnCompleted();
        }
    }

    // The entry hears nothing more from this moment; what it held is freed now, or after the delivery
    // that is running (its observer may be inside it).
    void LinkDisposed(SubjectLink& l) override {
        const std::size_t i = l.index_;
        if (i >= Size() || At(i).link.get() != &l) return;
        std::shared_ptr<void> target = l.ReleaseTarget();
        std::shared_ptr<SubjectLink> link = std::move(At(i).link);
        At(i).obs = nullptr;
        ++dead_;
        if (depth_ > 0) {
            // Its observer may be running: released after the delivery.
            auto& g = Rare().graveyard;
            g.push_back(std::move(target));
            g.push_back(std::move(link));
            compactPending_ = true;
            return;
        }
        if (dead_ * 2 > Size()) Compact();
        // `link` and `target` are freed here, after the bookkeeping: freeing a chain may subscribe.
    }

    void Compact() {
        compactPending_ = false;
        if (dead_ == 0) return;
        std::size_t out = 0;
        for (std::size_t i = 0; i < Size(); ++i) {
            Entry& en = At(i);
            if (!en.obs) continue;
            if (out != i) At(out) = std::move(en);
            At(out).link->index_ = static_cast<std::uint32_t>(out);
            ++out;
        }
        Truncate(out);
        dead_ = 0;
    }

    // What a delivery reads first, ahead of the rest.
    std::uint32_t dead_ = 0;
    std::uint16_t depth_ = 0;  // deliveries nest only as deep as handlers push into their own source
    bool compactPending_ : 1 = false;
    bool stopped_ : 1 = false;
    bool oneUsed_ : 1 = false;  // the inline entry is in use (emptied or not); false while the array exists
    Entry one_;
    std::unique_ptr<std::vector<Entry>> many_;
    std::unique_ptr<RareState> rare_;
};

}  // namespace detail

// Not itself an ISubject (no code needs one as an interface): a subject held by value, as the
// stopwatch holds two per timer, is then one pointer and no table pointers.
template <class T>
class Subject : public ObservableOps<Subject<T>, T> {
public:
    // The core is made on first use (a subscriber, a stream of it, or an end), so a subject nobody listens
    // to costs no allocation and a value sent to it goes nowhere, as it would with no subscribers.
    Subject() = default;
    ~Subject() {
        if (core_) core_->DetachAll(core_);
    }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) {
        if (core_) core_->OnNext(value);
    }
    // Gated subscribers hear `value` only when `gate(value, context)` holds at their turn.
    void OnNext(const T& value, Gate<T> gate, const void* context) {
        if (core_) core_->OnNext(value, gate, context);
    }
    // The core is held while its subscribers hear the end, which may release this subject's last stream.
    void OnError(std::exception_ptr error) {
        Core();
        auto keep = core_;
        keep->OnError(error);
    }
    void OnCompleted() {
        Core();
        auto keep = core_;
        keep->OnCompleted();
    }
    Disposable Subscribe(ObserverPtr<T> observer) { return Core().Subscribe(std::move(observer)); }
    using ObservableOps<Subject<T>, T>::Subscribe;
    Disposable SubscribeGated(ObserverPtr<T> observer) { return Core().SubscribeGated(std::move(observer)); }

    Observable<T> AsObservable() const {
        Core();
        return Observable<T>(core_);
    }
    bool HasObservers() const { return core_ && core_->HasObservers(); }
    std::size_t ObserverCount() const { return core_ ? core_->ObserverCount() : 0; }

private:
    detail::SubjectCore<T>& Core() const {
        if (!core_) core_ = std::make_shared<detail::SubjectCore<T>>();
        return *core_;
    }
    mutable std::shared_ptr<detail::SubjectCore<T>> core_;
};

}  // namespace Engine
