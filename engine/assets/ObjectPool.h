#pragma once
// A pool of scene objects handed out through a stream. Renting takes an idle object first (activating
// it) and asks CreateInstanceAsync for a new one only when none is idle; returning deactivates the object
// and queues it; clearing destroys the queued ones. There is no upper bound. Entries are weak: an object
// destroyed while idle is skipped.
#include <cstddef>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/rx/Sources.h"

namespace Engine {

template <class T>
class AsyncObjectPool {
public:
    AsyncObjectPool() = default;
    AsyncObjectPool(const AsyncObjectPool&) = delete;
    AsyncObjectPool& operator=(const AsyncObjectPool&) = delete;
    virtual ~AsyncObjectPool() = default;

    // Sends the object once (at once for an idle one), then ends.
    Observable<T*> RentAsync() {
        while (!idle_.empty()) {
            Ref<T> r = idle_.front();
            idle_.pop_front();
            T* instance = r.Get();
            if (!instance || instance->IsDestroyed()) continue;
            OnBeforeRent(*instance);
            return Rx::Return<T*>(instance);
        }
        return CreateInstanceAsync();
    }

    void Return(T* instance) {
        if (!instance || instance->IsDestroyed()) return;
        OnBeforeReturn(*instance);
        idle_.push_back(Ref<T>(instance));
    }

    // Destroys every idle object.
    void Clear() {
        auto idle = std::move(idle_);
        idle_.clear();
        for (auto& r : idle)
            if (T* instance = r.Get(); instance && !instance->IsDestroyed()) OnClear(*instance);
    }

    // Idle objects that still exist.
    std::size_t Count() {
        std::erase_if(idle_, [](const Ref<T>& r) { return !r.IsLive(); });
        return idle_.size();
    }

protected:
    virtual Observable<T*> CreateInstanceAsync() = 0;
    virtual void OnBeforeRent(T& instance) { instance.gameObject().SetActive(true); }
    virtual void OnBeforeReturn(T& instance) { instance.gameObject().SetActive(false); }
    virtual void OnClear(T& instance) { Destroy(&instance.gameObject()); }

private:
    std::deque<Ref<T>> idle_;
};

}  // namespace Engine
