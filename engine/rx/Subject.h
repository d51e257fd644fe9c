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
// publisher that knows which values such subscribers ignore passes a mark with the value (they need only
// values at or past it), and a gated entry short of the mark is skipped at its turn, with no call; without
// a mark it hears every value. Skipping changes nothing it would do: the order and values stay as above.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/rx/Observable.h"

namespace Engine {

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

    SubjectCore() { ConstructInline(); }
    ~SubjectCore() override {
        for (std::size_t i = 0; i < Size(); ++i)
            if (Entry& e = At(i); e.obs) e.link->host_ = nullptr;
        DestroyStorage();
    }

    // An observer that is a free link joins as its own entry (sharing its owner's ownership); any other
    // gets a Node. Either way the entry holds what it reaches, and the handle ends that entry.
    Disposable Subscribe(ObserverPtr<T> observer) override { return Join(std::move(observer), false); }
    Disposable SubscribeGated(ObserverPtr<T> observer) override { return Join(std::move(observer), true); }

    bool LinksDirectly() const override { return true; }

    void OnNext(const T& v) { Deliver(v, NoGate{}); }
    // Gated entries hear `v` only when `v >= *mark` at their turn (a null mark gates nobody).
    void OnNextAtMark(const T& v, const T* mark) {
        if (mark) Deliver(v, AtMark{mark});
        else Deliver(v, NoGate{});
    }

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

    // Most subjects have one or two subscribers: their entries live in the core, and the array is made
    // only when a third joins. Once made, the array holds every entry (the inline ones moved in at their
    // indices, so indices stay valid), until a compaction leaves two entries or fewer, which return inline.
    // The inline pair and the array's handle share their room: the pair costs one entry more than a lone
    // entry beside a handle would, and no heap block.
    static constexpr std::size_t kInline = 2;
    std::size_t Size() const { return many_ ? list_->size() : std::size_t{inlineUsed_}; }
    Entry& At(std::size_t i) { return many_ ? (*list_)[i] : inline_[i]; }
    const Entry& At(std::size_t i) const { return many_ ? (*list_)[i] : inline_[i]; }

    void ConstructInline() {
        for (Entry& e : inline_) std::construct_at(&e);
    }
    void DestroyStorage() {
        if (many_) {
            std::destroy_at(&list_);
        } else {
            for (Entry& e : inline_) std::destroy_at(&e);
        }
    }
    void Push(Entry e) {
        if (many_) {
            list_->push_back(std::move(e));
        } else if (inlineUsed_ < kInline) {
            inline_[inlineUsed_] = std::move(e);
            ++inlineUsed_;
        } else {
            auto list = std::make_unique<std::vector<Entry>>();
            list->reserve(4);
            for (Entry& in : inline_) list->push_back(std::move(in));
            list->push_back(std::move(e));
            DestroyStorage();
            std::construct_at(&list_, std::move(list));
            many_ = true;
            inlineUsed_ = 0;
        }
    }
    // Keeps the first `n` entries; only outside deliveries.
    void Truncate(std::size_t n) {
        if (!many_) {
            for (std::size_t i = n; i < kInline; ++i) inline_[i] = {};
            inlineUsed_ = static_cast<std::uint8_t>(std::min<std::size_t>(n, inlineUsed_));
            return;
        }
        list_->resize(n);
        if (n > kInline) return;
        std::unique_ptr<std::vector<Entry>> list = std::move(list_);
        std::destroy_at(&list_);
        many_ = false;
        ConstructInline();
        for (std::size_t i = 0; i < n; ++i) inline_[i] = std::move((*list)[i]);
        inlineUsed_ = static_cast<std::uint8_t>(n);
    }
    // Ends every entry's place at once (the subject has ended).
    void Clear() {
        if (many_) {
            DestroyStorage();
            many_ = false;
            ConstructInline();
        } else {
            for (Entry& e : inline_) e = {};
        }
        inlineUsed_ = 0;
    }

    // The inline entries are called straight from here; the array's walk is a call of its own, so the
    // inline path stays short. The second inline entry is read again after the first handler: that
    // handler may have ended the subject (no entries), ended the entry (emptied) or made the array (the
    // entry moved to the same index); one it added joins after this delivery, as the count was read first.
    template <class Pass>
    void Deliver(const T& v, Pass pass) {
        if (stopped_) return;
        DepthGuard g{*this};
        if (many_) {
            DeliverToAll(v, pass);
            return;
        }
        const unsigned n = inlineUsed_;
        if (n == 0) return;
        Offer(inline_[0].obs, v, pass);
        if (n == 2 && Size() >= 2) Offer(At(1).obs, v, pass);
    }

    // What a gated entry is asked at its turn: whether it hears `v`.
    struct NoGate {
        bool operator()(const T&) const { return true; }
    };
    struct AtMark {
        const T* mark;
        bool operator()(const T& v) const { return v >= *mark; }
    };

    // Calls one entry's observer unless it is emptied or gated off for `v`.
    template <class Pass>
    static void Offer(IObserver<T>* o, const T& v, Pass pass) {
        if (!o) return;
        if (IsGated(o)) {
            if (!pass(v)) return;
            o = Untagged(o);
        }
        Call(o, v);
    }

    // During a delivery the array only grows (a handler's subscriber joins it; emptied entries are erased
    // afterwards), and only the subject's end takes it away, leaving no entries (an ended subject takes no
    // more). So each step re-reads the array, which may have moved, and checks only that it is still there.
    template <class Pass>
    [[gnu::noinline]] void DeliverToAll(const T& v, Pass pass) {
        const std::size_t n = list_->size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!many_) break;
            Offer((*list_)[i].obs, v, pass);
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
        Clear();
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
    bool many_ : 1 = false;            // the entries are in the array
    std::uint8_t inlineUsed_ : 2 = 0;  // inline entries in use (emptied or not); 0 while the array exists
    union {
        Entry inline_[kInline];
        std::unique_ptr<std::vector<Entry>> list_;
    };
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
    // Gated subscribers hear `value` only when `value >= *mark` at their turn (null: all hear it).
    void OnNextAtMark(const T& value, const T* mark) {
        if (core_) core_->OnNextAtMark(value, mark);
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
