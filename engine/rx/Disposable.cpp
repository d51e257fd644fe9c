/*
 * Runs a cleanup action at most once, either on request, when an owning object is destroyed, or
 * together with a group. A Disposable shares its state through a shared pointer, and tying it to
 * an owner records a hook on both sides, so whichever ends first can undo the link. Dropping the
 * last handle without disposing removes the hooks but does not run the action.
 */
#include "engine/rx/Disposable.h"

#include "engine/core/Object.h"

namespace Engine {

struct DisposableBase::Binding {
    Ref<Object> owner;
    Object::HookId hook;
};

DisposableBase::DisposableBase() = default;
DisposableBase::~DisposableBase() { ReleaseBindings(); }

void DisposableBase::Dispose() {
    if (IsDisposed()) return;
    // Set before OnDispose so that a nested Dispose from the callback returns at once.
    state_ |= kDisposed;
    OnDispose();
    ReleaseBindings();
}

void DisposableBase::ReleaseBindings() {
    Bindings* raw = BindingList();
    if (!raw) return;
    std::unique_ptr<Bindings> list(raw);
    // state_ packs the list pointer and the disposed flag into one word; this clears the pointer
    // and keeps the flag.
    state_ &= kDisposed;
    for (auto& b : *list)
        if (Object* o = b.owner.Get()) o->RemoveLifeHook(b.hook);
}

namespace {
class ActionDisposable final : public DisposableBase {
public:
    explicit ActionDisposable(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
    void OnDispose() override {
        auto fn = std::move(fn_);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        fn_ = nullptr;
        if (fn) fn();
    }

private:
    std::function<void()> fn_;
};
}  // namespace

Disposable Disposable::Create(std::function<void()> fn) {
    return Disposable(std::make_shared<ActionDisposable>(std::move(fn)));
}

Disposable Disposable::AddTo(Object* owner) const {
    if (!p_ || p_->IsDisposed()) return *this;
    if (!owner || owner->IsDestroyed()) {
        p_->Dispose();
        return *this;
    }
    // The hook holds the subscription weakly: a subscription whose source is gone is simply freed.
    std::weak_ptr<DisposableBase> weak = p_;
    auto hook = owner->AddLifeHook(LifeEvent::Destroyed, [weak] {
        if (auto p = weak.lock()) p->Dispose();
    });
    DisposableBase::Bindings* list = p_->BindingList();
    if (!list) {
        list = new DisposableBase::Bindings();
        p_->state_ |= reinterpret_cast<std::uintptr_t>(list);
    }
    list->push_back({Ref<Object>(owner), hook});
    return *this;
}

Disposable Disposable::AddTo(CompositeDisposable& group) const {
    group.Add(*this);
    return *this;
}

void CompositeDisposable::Add(Disposable d) {
    if (!d) return;
    if (disposed_) {
        d.Dispose();
        return;
    }
    // Drop members that ended by themselves, so a long-lived group does not grow without bound.
    if (items_.size() >= 32 && items_.size() % 32 == 0)
        std::erase_if(items_, [](const Disposable& x) { return x.IsDisposed(); });
    // With 32 members of which 10 have ended, the purge leaves 22 and this makes 23.
    items_.push_back(std::move(d));
}

void CompositeDisposable::Dispose() {
    // Set before Clear so that anything a member adds meanwhile is disposed at once.
    disposed_ = true;
    Clear();
}

void CompositeDisposable::Clear() {
    // Members may add to or clear this group while they are disposed.
    while (!items_.empty()) {
        auto list = std::move(items_);
        items_.clear();
        for (auto& d : list) d.Dispose();
    }
}

}  // namespace Engine
