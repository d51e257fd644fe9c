#pragma once
// Stream sources: the per-frame stream, frame-driven timers and the generic makers.
#include <cstdint>
#include <vector>

#include "engine/rx/Observable.h"

namespace Engine::Rx {

// Once a frame, in the EveryUpdate phase (after the Update pass), the scaled frame time.
Observable<float> EveryUpdate();

// Sends 0 once `dueSeconds` of frame time have passed, then ends. Frames are counted from the one after
// the subscription; a due time of 0 or less fires on the next frame.
Observable<std::int64_t> Timer(float dueSeconds, bool ignoreTimeScale = false);
// Sends 0, 1, 2 ... every `periodSeconds` of frame time (several in one long frame); a period of 0 or less
// sends once a frame.
Observable<std::int64_t> Interval(float periodSeconds, bool ignoreTimeScale = false);

// A cold stream: `subscribe` runs for each subscriber with its observer and returns what ends it. What
// it returns is disposed when the subscription ends, or when the producer lets go of the observer.
template <class T, class F>
Observable<T> Create(F subscribe);

template <class T>
Observable<T> Return(T value) {
    return Create<T>([value](ObserverPtr<T> o) {
        o->OnNext(value);
        o->OnCompleted();
        return Disposable();
    });
}
template <class T>
Observable<T> Empty() {
    return Create<T>([](ObserverPtr<T> o) {
        o->OnCompleted();
        return Disposable();
    });
}
template <class T>
Observable<T> Never() {
    return Observable<T>();
}
template <class T>
Observable<T> Merge(std::vector<Observable<T>> sources) {
    return Observable<T>::MergeAll(std::move(sources));
}

namespace detail {
template <class T>
class CreateSink final : public Engine::detail::Sink<T, T> {
public:
    using Engine::detail::Sink<T, T>::Sink;
    void OnNext(const T& v) override { this->Emit(v); }
    // What the subscribe function returned belongs to this subscription and ends with it.
    void Hold(Disposable d) {
        if (this->IsDisposed()) d.Dispose();
        else held_ = std::move(d);
    }
    // The producer keeps this stage alive by keeping its observer. Once it lets go, nothing can send
    // any more, so what it returned is released then (like a subscription that ended).
    ~CreateSink() override {
        if (!this->IsDisposed()) held_.Dispose();
    }

protected:
    void OnDispose() override {
        Engine::detail::Sink<T, T>::OnDispose();
        std::exchange(held_, {}).Dispose();
    }

private:
    Disposable held_;
};
}  // namespace detail

template <class T, class F>
Observable<T> Create(F subscribe) {
    return Engine::detail::MakeObservable<T>([subscribe = std::move(subscribe)](ObserverPtr<T> down) mutable {
        auto sink = std::make_shared<detail::CreateSink<T>>(std::move(down));
        try {
            sink->Hold(subscribe(ObserverPtr<T>(sink)));
        } catch (...) {
            sink->OnError(std::current_exception());
        }
        return Disposable(sink);
    });
}

}  // namespace Engine::Rx
