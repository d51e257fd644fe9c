#pragma once
// A plain subject: pushes each value to its current subscribers, replays nothing.
//
// Delivery is in subscription order. A subscriber added during a delivery does not receive that
// delivery; one disposed during a delivery receives nothing more, from that moment; a value pushed from
// inside a handler is delivered at once, nested, before the outer delivery goes on. A handler that
// throws is logged and detached; the other subscribers still get the value and the pusher never sees
// the exception (so one broken handler cannot stop, say, the stopwatch that feeds it).
#include <memory>
#include <vector>

#include "engine/rx/Observable.h"

namespace Engine {

namespace detail {

// Logs an exception that a subscriber's handler threw during a delivery.
void ReportHandlerException(std::exception_ptr error);

template <class T>
class SubjectCore final : public IObservable<T>, public std::enable_shared_from_this<SubjectCore<T>> {
public:
    // One subscription. It owns its observer; the core owns it while it is registered.
    struct Node final : DisposableBase {
        ObserverPtr<T> obs;
        std::weak_ptr<SubjectCore> core;
        std::size_t index = 0;   // its entry in the core
        bool registered = true;  // false once the core has let it go

    protected:
        void OnDispose() override {
            if (!registered) return;
            registered = false;
            if (auto c = core.lock()) c->NodeDisposed(*this);
            else obs.reset();
        }
    };

    ~SubjectCore() override {
        for (auto& e : entries_) e.node->registered = false;
    }

    Disposable Subscribe(ObserverPtr<T> observer) override {
        if (!observer) return {};
        if (stopped_) {
            if (error_) observer->OnError(error_);
            else observer->OnCompleted();
            return {};
        }
        auto n = std::make_shared<Node>();
        IObserver<T>* raw = observer.get();
        n->obs = std::move(observer);
        n->core = this->weak_from_this();
        n->index = entries_.size();
        entries_.push_back({raw, n});
        RefreshSolo();
        return Disposable(std::move(n));
    }

    void OnNext(const T& v) { Deliver(v); }

    void OnError(std::exception_ptr e) {
        if (stopped_) return;
        stopped_ = true;
        error_ = e;
        End(e);
    }
    void OnCompleted() {
        if (stopped_) return;
        stopped_ = true;
        End(nullptr);
    }

    // The owning subject is gone: its subscribers will hear nothing more.
    void DetachAll() {
        for (auto& e : entries_) {
            if (!e.obs) continue;
            e.obs = nullptr;
            e.node->registered = false;
            e.node->Dispose();
            ++dead_;
        }
        solo_ = nullptr;
        if (depth_ == 0) {
            Compact();
        } else {
            compactPending_ = true;
            // The owner is going away in the middle of a delivery: stay alive until it unwinds.
            selfKeep_ = this->shared_from_this();
        }
    }

    bool HasObservers() const { return ObserverCount() > 0; }
    std::size_t ObserverCount() const {
        std::size_t c = 0;
        for (auto& e : entries_) c += e.obs ? 1 : 0;
        return c;
    }
    bool IsStopped() const { return stopped_; }

private:
    // The entries hold the observer pointers side by side, so a delivery walks one array. An entry is
    // emptied when its subscription ends and erased only outside deliveries, so indices stay valid
    // while one runs.
    struct Entry {
        IObserver<T>* obs;
        std::shared_ptr<Node> node;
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

    void AfterDelivery() {
        if (compactPending_) Compact();
        if (!graveyard_.empty()) {
            auto g = std::move(graveyard_);
            graveyard_.clear();
        }
        if (selfKeep_) {
            auto last = std::move(selfKeep_);  // may free the core: nothing may follow
        }
    }

    // Most subjects have one subscriber: it is reached without a trip to the entry array.
    void RefreshSolo() { solo_ = entries_.size() == 1 ? entries_[0].obs : nullptr; }

    void Deliver(const T& v) {
        if (stopped_) return;
        DepthGuard g{*this};
        if (IObserver<T>* o = solo_) {
            try {
                o->OnNext(v);
            } catch (...) {
                ReportHandlerException(std::current_exception());
            }
            return;
        }
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
            IObserver<T>* o = entries_[i].obs;
            if (!o) continue;
            try {
                o->OnNext(v);
            } catch (...) {
                ReportHandlerException(std::current_exception());
            }
        }
    }

    void End(std::exception_ptr e) {
        auto keep = this->shared_from_this();
        std::vector<ObserverPtr<T>> targets;
        for (auto& en : entries_) {
            if (!en.obs) continue;
            en.obs = nullptr;
            targets.push_back(en.node->obs);
            en.node->registered = false;
            en.node->Dispose();
        }
        // A delivery further up the stack may still be inside one of these observers.
        std::vector<Entry> old = std::move(entries_);
        entries_.clear();
        solo_ = nullptr;
        if (depth_ > 0) {
            for (auto& en : old) graveyard_.push_back(std::move(en.node));
            compactPending_ = true;
        }
        dead_ = 0;
        DepthGuard g{*this};
        for (auto& t : targets) {
            if (e) t->OnError(e);
            else t->OnCompleted();
        }
    }

    void NodeDisposed(Node& n) {
        if (n.index < entries_.size() && entries_[n.index].node.get() == &n) entries_[n.index].obs = nullptr;
        ++dead_;
        RefreshSolo();
        if (depth_ > 0) {
            compactPending_ = true;  // its observer may be running: released after the delivery
            return;
        }
        auto released = std::move(n.obs);  // freed after the bookkeeping below
        if (dead_ * 2 > entries_.size()) Compact();
    }

    void Compact() {
        compactPending_ = false;
        if (dead_ == 0) return;
        std::vector<ObserverPtr<T>> released;
        std::size_t out = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Entry& en = entries_[i];
            if (!en.obs) {
                if (en.node->obs) released.push_back(std::move(en.node->obs));
                en.node.reset();
                continue;
            }
            if (out != i) entries_[out] = std::move(en);
            entries_[out].node->index = out;
            ++out;
        }
        entries_.resize(out);
        dead_ = 0;
        RefreshSolo();
        // `released` is freed here, once the entries are consistent again: freeing a chain may subscribe.
    }

    // What a delivery reads first, ahead of the rest.
    IObserver<T>* solo_ = nullptr;  // the one entry's observer, when there is exactly one entry
    int depth_ = 0;
    bool compactPending_ = false;
    bool stopped_ = false;
    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<Node>> graveyard_;
    std::shared_ptr<SubjectCore> selfKeep_;
    std::size_t dead_ = 0;
    std::exception_ptr error_;
};

}  // namespace detail

template <class T>
class Subject : public ISubject<T>, public ObservableOps<Subject<T>, T> {
public:
    // The core is made on first use (a subscriber, a stream of it, or an end), so a subject nobody listens
    // to costs no allocation and a value sent to it goes nowhere, as it would with no subscribers.
    Subject() = default;
    ~Subject() override {
        if (core_) core_->DetachAll();
    }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) override {
        if (core_) core_->OnNext(value);
    }
    void OnError(std::exception_ptr error) override { Core().OnError(error); }
    void OnCompleted() override { Core().OnCompleted(); }
    Disposable Subscribe(ObserverPtr<T> observer) override { return Core().Subscribe(std::move(observer)); }
    using ObservableOps<Subject<T>, T>::Subscribe;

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
