#pragma once
// A value that sends its current value to each new subscriber, then every change (a set to an equal
// value sends nothing; SetValueAndForceNotify always sends).
#include <memory>

#include "engine/rx/Subject.h"

namespace Engine {

namespace detail {
template <class T>
class PropertyCore final : public IObservable<T> {
public:
    explicit PropertyCore(T v) : value(std::move(v)), subject(std::make_shared<SubjectCore<T>>()) {}
    Disposable Subscribe(ObserverPtr<T> observer) override {
        if (!observer) return {};
        ObserverPtr<T> o = observer;
        // Joined first, so a change made by the handler of this first value reaches it too.
        Disposable d = subject->Subscribe(std::move(observer));
        T current = value;
        o->OnNext(current);
        return d;
    }
    T value;
    std::shared_ptr<SubjectCore<T>> subject;
};
}  // namespace detail

template <class T>
class ReactiveProperty : public ObservableOps<ReactiveProperty<T>, T> {
public:
    ReactiveProperty() : ReactiveProperty(T{}) {}
    explicit ReactiveProperty(T initial) : core_(std::make_shared<detail::PropertyCore<T>>(std::move(initial))) {}
    ~ReactiveProperty() { core_->subject->DetachAll(core_->subject); }
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    const T& Value() const { return core_->value; }
    void Value(const T& v) {
        if (core_->value == v) return;
        SetValueAndForceNotify(v);
    }
    void SetValueAndForceNotify(const T& v) {
        T copy = v;  // `v` may refer to the stored value, which a handler may change
        core_->value = copy;
        core_->subject->OnNext(copy);
    }

    Disposable Subscribe(ObserverPtr<T> observer) const { return core_->Subscribe(std::move(observer)); }
    using ObservableOps<ReactiveProperty<T>, T>::Subscribe;
    Observable<T> AsObservable() const { return Observable<T>(core_); }
    bool HasObservers() const { return core_->subject->HasObservers(); }

private:
    std::shared_ptr<detail::PropertyCore<T>> core_;
};

}  // namespace Engine
