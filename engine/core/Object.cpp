#include "engine/core/Object.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace detail {
void ThrowDead(const char* what) { throw DeadReference(what); }
}  // namespace detail

Object::Object() { World::Current().Allocate(*this); }

Object::~Object() {
    if (World::HasCurrent()) World::Current().Free(*this);
}

Object::HookId Object::AddLifeHook(LifeEvent ev, std::function<void()> fn) {
    static HookId next = 0;
    if (!hooks_) hooks_ = std::make_unique<std::vector<Hook>>();
    HookId id = ++next;
    hooks_->push_back({id, ev, std::move(fn)});
    return id;
}

void Object::RemoveLifeHook(HookId id) {
    if (!hooks_) return;
    if (hookDepth_ == 0) {
        // Erased at once, so a long-lived object does not pile up the hooks of ended subscriptions.
        std::erase_if(*hooks_, [id](const Hook& h) { return h.id == id; });
        return;
    }
    for (auto& h : *hooks_)
        if (h.id == id) h.fn = nullptr;
}

void Object::RunLifeHooks(LifeEvent ev) {
    if (!hooks_) return;
    ++hookDepth_;
    // Index loop: hooks may add or remove hooks while running.
    for (std::size_t i = 0; i < hooks_->size(); ++i) {
        if ((*hooks_)[i].ev != ev || !(*hooks_)[i].fn) continue;
        auto fn = std::move((*hooks_)[i].fn);
        if (ev == LifeEvent::Deactivated) (*hooks_)[i].fn = fn;  // persistent
        else (*hooks_)[i].fn = nullptr;
        try {
            fn();
        } catch (const std::exception& e) {
            LogException(e);
        }
    }
    --hookDepth_;
    if (hookDepth_ == 0) std::erase_if(*hooks_, [](const Hook& h) { return !h.fn; });
}

}  // namespace Engine
