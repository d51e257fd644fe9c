#pragma once
// A value holder that publishes every store, equal values included, and replays nothing: a subscriber
// hears only the values stored after it subscribed.
#include <exception>

#include "engine/rx/Subject.h"

namespace VeloraModule {

template <class T>
class SubjectProperty : public Engine::ISubject<T>, public Engine::ObservableOps<SubjectProperty<T>, T> {
public:
    SubjectProperty() = default;
    SubjectProperty(const SubjectProperty&) = delete;
    SubjectProperty& operator=(const SubjectProperty&) = delete;
    ~SubjectProperty() override = default;

    void OnNext(const T& value) override { Value(value); }
    // Passed to the inner subject, which ends its subscribers; the stored value stays.
    void OnError(std::exception_ptr error) override { Subject.OnError(error); }
    void OnCompleted() override { Subject.OnCompleted(); }
    Engine::Disposable Subscribe(Engine::ObserverPtr<T> observer) override {
        return Subject.Subscribe(std::move(observer));
    }
    Engine::Disposable SubscribeGated(Engine::ObserverPtr<T> observer) override {
        return Subject.SubscribeGated(std::move(observer));
    }
    using Engine::ObservableOps<SubjectProperty<T>, T>::Subscribe;

    virtual void Value(const T& value) { PublishAtMark(value, nullptr); }
    // A store, as Value: gated subscribers hear it only when `value >= *mark` at their turn (a null
    // mark gates nobody).
    void PublishAtMark(const T& value, const T* mark) {
        T v = value;  // the caller's reference may be this property's own storage
        hasValue_ = true;
        _internalValue = v;
        Subject.OnNextAtMark(v, mark);
    }
    virtual T Value() const { return _internalValue; }
    virtual bool HasValue() const { return hasValue_; }

    Engine::Observable<T> AsObservable() const { return Subject.AsObservable(); }

protected:
    T _internalValue{};
    bool hasValue_ = false;
    Engine::Subject<T> Subject;
};

}  // namespace VeloraModule
