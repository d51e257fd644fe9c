#pragma once
// The one thread on which a local backend does its work, in the order it was asked.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Platform::Backend {

class Worker {
public:
    Worker();
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Submit(std::function<void()> job);
    // Blocks until every job submitted before the call has run; false when `limit` passed first.
    bool WaitIdle(std::chrono::milliseconds limit);
    // Refuses new jobs, runs those already asked for, joins the thread.
    void Stop();

private:
    void Loop();
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> queue_;
    std::uint64_t submitted_ = 0, finished_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace Platform::Backend
