#include "platform/backend/Worker.h"

#include "engine/base/Log.h"

namespace Platform::Backend {

Worker::Worker() : thread_([this] { Loop(); }) {}

Worker::~Worker() { Stop(); }

void Worker::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back(std::move(job));
        ++submitted_;
    }
    wake_.notify_one();
}

bool Worker::WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    std::uint64_t target = submitted_;
    return idle_.wait_for(lock, limit, [&] { return finished_ >= target; });
}

void Worker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    idle_.notify_all();
}

void Worker::Loop() {
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // What was asked before the stop is still done: a write the game left behind must land.
            if (queue_.empty()) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            job();
        } catch (const std::exception& e) {
            Engine::LogError(std::string("backend worker: ") + e.what());
        }
        job = nullptr;  // what the job holds is released before it counts as finished
        {
            std::lock_guard lock(mutex_);
            ++finished_;
        }
        idle_.notify_all();
    }
}

}  // namespace Platform::Backend
