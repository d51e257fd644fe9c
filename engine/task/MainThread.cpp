/*
 * Callables from different threads gather in one mutex-guarded queue and run, in posting order, on
 * the thread that calls Drain. The static reset empties the queue and makes the thread it runs on
 * the main one.
 */
#include "engine/task/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"

namespace Engine::MainThread {
namespace {
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}
std::thread::id& MainId() {
    static std::thread::id id = std::this_thread::get_id();
    return id;
}
StaticReset reset{[] {
    std::lock_guard lock(Mutex());
    Queue().clear();
    MainId() = std::this_thread::get_id();
}};
}  // namespace

void Post(std::function<void()> fn) {
    std::lock_guard lock(Mutex());
    Queue().push_back(std::move(fn));
}

void Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(Mutex());
        // Swapping the queue out lets the lock go before a callable runs, so one that calls Post
        // does not deadlock on the non-recursive mutex.
        batch.swap(Queue());
    }
    for (auto& fn : batch) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogException(e);
        }
    }
}

bool IsMainThread() { return std::this_thread::get_id() == MainId(); }
void BindToCurrentThread() { MainId() = std::this_thread::get_id(); }
std::size_t Pending() {
    std::lock_guard lock(Mutex());
    return Queue().size();
}

}  // namespace Engine::MainThread
