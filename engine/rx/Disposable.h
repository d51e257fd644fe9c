#pragma once
// Subscriptions and other releasable resources. Dropping a Disposable handle does not end what it
// refers to (fire-and-forget subscriptions are the norm); Dispose does, and so does the end of an
// object it was added to with AddTo.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Object;
class CompositeDisposable;

class DisposableBase {
public:
    DisposableBase();
    DisposableBase(const DisposableBase&) = delete;
    DisposableBase& operator=(const DisposableBase&) = delete;
    virtual ~DisposableBase();

    // Runs OnDispose once; later calls do nothing.
    void Dispose();
    bool IsDisposed() const { return (state_ & kDisposed) != 0; }

protected:
    virtual void OnDispose() {}
    // Makes a disposed object live again, for one reused for a later subscription: only once nothing
    // refers to the earlier one any more.
    void ResetDisposed() { state_ &= ~kDisposed; }

private:
    friend class Disposable;
    struct Binding;
    using Bindings = std::vector<Binding>;
    void ReleaseBindings();
    Bindings* BindingList() const { return reinterpret_cast<Bindings*>(state_ & ~kDisposed); }
    // The owners this was added to (a heap list, null until the first) with the disposed flag in the low
    // bit, which the list's alignment leaves free: the base is then two words, and a subscription object
    // that derives from it has no padding to carry.
    static constexpr std::uintptr_t kDisposed = 1;
    std::uintptr_t state_ = 0;
};

class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::shared_ptr<DisposableBase> p) : p_(std::move(p)) {}

    // Runs fn once, on the first Dispose.
    static Disposable Create(std::function<void()> fn);
    static Disposable Empty() { return {}; }

    void Dispose() const {
        if (p_) p_->Dispose();
    }
    // An empty handle counts as disposed.
    bool IsDisposed() const { return !p_ || p_->IsDisposed(); }
    explicit operator bool() const { return p_ != nullptr; }

    // Disposed at once when `owner` is destroyed (Engine::Destroy), or at once now when it already is.
    Disposable AddTo(Object* owner) const;
    Disposable AddTo(Object& owner) const { return AddTo(&owner); }
    Disposable AddTo(CompositeDisposable& group) const;

    const std::shared_ptr<DisposableBase>& Base() const { return p_; }
    std::weak_ptr<DisposableBase> Weak() const { return p_; }

private:
    std::shared_ptr<DisposableBase> p_;
};

// A group disposed together. It disposes its members when it is destroyed, so a component that keeps
// one as a field cannot leave subscriptions calling into it after it is gone.
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() { Dispose(); }

    // After Dispose, anything added is disposed at once.
    void Add(Disposable d);
    void Dispose();
    // Disposes the members; the group stays usable.
    void Clear();
    bool IsDisposed() const { return disposed_; }
    std::size_t Count() const { return items_.size(); }

private:
    std::vector<Disposable> items_;
    bool disposed_ = false;
};

}  // namespace Engine
