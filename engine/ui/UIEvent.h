#pragma once
// The listener list of a widget (a button's click, a toggle's change): listeners added from code, called in
// the order they were added.
#include "engine/base/Event.h"

namespace Engine {

template <class... Args>
class UIEvent : public Event<Args...> {
public:
    using typename Event<Args...>::Id;
    Id AddListener(std::function<void(Args...)> fn) { return this->Subscribe(std::move(fn)); }
    void RemoveListener(Id id) { this->Unsubscribe(id); }
    void RemoveAllListeners() { this->Clear(); }
    std::size_t GetListenerCount() const { return this->Count(); }
};

}  // namespace Engine
