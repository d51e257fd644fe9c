#pragma once
// A plain multicast event: subscribe, unsubscribe, synchronous raise. Handlers may subscribe or
// unsubscribe while it is raised; one added during a raise is not called by that raise.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class Event {
public:
    using Id = std::uint64_t;
    Id Subscribe(std::function<void(Args...)> fn) {
        Id id = ++next_;
        handlers_.push_back({id, std::move(fn)});
        return id;
    }
    void Unsubscribe(Id id) {
        for (auto& h : handlers_)
            if (h.id == id) h.fn = nullptr;
        if (depth_ == 0) Compact();
    }
    void Invoke(Args... args) {
        ++depth_;
        std::size_t n = handlers_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i >= handlers_.size()) break;
            auto fn = handlers_[i].fn;  // a copy: the handler may unsubscribe itself
            if (fn) fn(args...);
        }
        if (--depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& h : handlers_) h.fn = nullptr;
        if (depth_ == 0) handlers_.clear();
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& h : handlers_) n += h.fn ? 1 : 0;
        return n;
    }

private:
    struct Handler {
        Id id;
        std::function<void(Args...)> fn;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Handler& h) { return !h.fn; });
    }
    std::vector<Handler> handlers_;
    Id next_ = 0;
    int depth_ = 0;
};

}  // namespace Engine
