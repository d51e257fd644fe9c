#pragma once
// Coroutine tasks on the main loop.
//
//   Engine::Task<> Spawn() { co_await Engine::Delay(1.5f); ... }
//   Engine::Run(Spawn(), this);        // starts now, runs to its first wait; cancelled when `this` is destroyed
//
// A Task starts when it is run or awaited, never before, and is awaited once. Waits resume in the
// Routines phase of a frame. Cancelling (the owner destroyed, a routine stopped) destroys the suspended
// coroutine frames, so their locals are released and nothing after the wait runs; a task cancelled while
// it is running goes on to its next wait and ends there.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Engine {

class Object;
class Component;

template <class T = void>
class Task;

namespace detail {

struct TaskRoot;

// One suspended wait, resumed by the frame loop.
struct WaitEntry {
    enum class Kind { Delay, NextFrame, Until, External };
    std::coroutine_handle<> handle;  // emptied when the waiting coroutine is destroyed
    TaskRoot* root = nullptr;
    Kind kind = Kind::NextFrame;
    int frame = 0;  // the frame it began in
    float remaining = 0;
    bool unscaled = false;
    bool ready = false;
    std::function<bool()> until;
    std::exception_ptr error;
};
using WaitPtr = std::shared_ptr<WaitEntry>;

// Registers a wait of the running task; nullptr when that task has been cancelled (it then stays
// suspended and is destroyed).
WaitPtr Schedule(std::coroutine_handle<> h, WaitEntry::Kind kind);
bool CurrentTaskCancelled();
// Lets an External wait resume at the next Routines phase (main thread).
void MarkReady(const WaitPtr& entry);

class WaitAwaiterBase {
public:
    WaitAwaiterBase() = default;
    WaitAwaiterBase(WaitAwaiterBase&& o) noexcept : entry_(std::move(o.entry_)) {}
    WaitAwaiterBase(const WaitAwaiterBase&) = delete;
    WaitAwaiterBase& operator=(const WaitAwaiterBase&) = delete;
    ~WaitAwaiterBase() {
        if (entry_) entry_->handle = nullptr;
    }

protected:
    WaitPtr entry_;
};

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool started = false;

    std::suspend_always initial_suspend() const noexcept { return {}; }
    struct Final {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) const noexcept {
            auto c = h.promise().continuation;
            return c ? c : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };
    Final final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
    std::optional<T> value;
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};
template <>
struct Promise<void> : PromiseBase {
    void return_void() const noexcept {}
};

struct TaskAccess;

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
        Task get_return_object() noexcept { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() noexcept = default;
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Task() { Reset(); }

    bool IsValid() const noexcept { return static_cast<bool>(h_); }
    bool IsCompleted() const noexcept { return h_ && h_.done(); }

    class Awaiter {
    public:
        explicit Awaiter(Handle h) : h_(h) {}
        bool await_ready() const {
            if (h_ && h_.promise().started && !h_.done()) throw std::logic_error("a task is awaited twice");
            if (detail::CurrentTaskCancelled()) return false;
            return !h_ || h_.done();
        }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) const noexcept {
            if (!h_ || h_.done() || detail::CurrentTaskCancelled()) return std::noop_coroutine();
            h_.promise().started = true;
            h_.promise().continuation = parent;
            return h_;
        }
        T await_resume() const {
            if (!h_) throw std::logic_error("await of an empty task");
            if (h_.promise().error) std::rethrow_exception(h_.promise().error);
            if constexpr (!std::is_void_v<T>) return std::move(*h_.promise().value);
        }

    private:
        Handle h_;
    };
    Awaiter operator co_await() && noexcept { return Awaiter(h_); }
    Awaiter operator co_await() & noexcept { return Awaiter(h_); }

private:
    friend struct detail::TaskAccess;
    explicit Task(Handle h) noexcept : h_(h) {}
    void Reset() noexcept {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }
    Handle h_;
};

namespace detail {
struct TaskAccess {
    template <class T>
    static auto& Promise(Task<T>& t) {
        return t.h_.promise();
    }
    template <class T>
    static std::coroutine_handle<> Handle(Task<T>& t) {
        return t.h_;
    }
};
}  // namespace detail

// A started task (or routine): whether it still runs, and a way to stop it.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<detail::TaskRoot> root) : root_(std::move(root)) {}
    // Started and neither finished nor cancelled.
    bool IsRunning() const;
    void Cancel() const;
    explicit operator bool() const { return IsRunning(); }

private:
    std::weak_ptr<detail::TaskRoot> root_;
};

// Fire and forget: starts at once and runs up to its first wait. An exception that leaves the task is
// logged. With an owner, the task is cancelled when the owner is destroyed; an owner that is already
// destroyed runs nothing.
TaskHandle Run(Task<> task, Object* owner = nullptr);

namespace detail {
template <class T>
Task<> Discard(Task<T> task) {
    (void)co_await std::move(task);
}
}  // namespace detail

template <class T>
requires(!std::is_void_v<T>) TaskHandle Run(Task<T> task, Object* owner = nullptr) {
    return Run(detail::Discard(std::move(task)), owner);
}

// Calls fn after `seconds` of scaled frame time, unless the owner is destroyed first.
TaskHandle Invoke(float seconds, std::function<void()> fn, Object* owner = nullptr);

// ---- waits ----------------------------------------------------------------------------------------

enum class TimeKind { Scaled, Unscaled };

// Waits `seconds` of frame time (scaled unless asked otherwise), counted from the frame after the one
// it began in; 0 or less waits one frame. Inside a paused routine the time does not advance.
class DelayAwaiter : public detail::WaitAwaiterBase {
public:
    DelayAwaiter(float seconds, TimeKind kind) : seconds_(seconds), kind_(kind) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        entry_ = detail::Schedule(h, detail::WaitEntry::Kind::Delay);
        if (!entry_) return;
        entry_->remaining = seconds_ > 0 ? seconds_ : 0;
        entry_->unscaled = kind_ == TimeKind::Unscaled;
    }
    void await_resume() const noexcept {}

private:
    float seconds_;
    TimeKind kind_;
};

class NextFrameAwaiter : public detail::WaitAwaiterBase {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { entry_ = detail::Schedule(h, detail::WaitEntry::Kind::NextFrame); }
    void await_resume() const noexcept {}
};

// Goes on at once when the predicate already holds; otherwise checks it once a frame, from the next one.
class WaitUntilAwaiter : public detail::WaitAwaiterBase {
public:
    explicit WaitUntilAwaiter(std::function<bool()> pred) : pred_(std::move(pred)) {}
    bool await_ready() const {
        if (detail::CurrentTaskCancelled()) return false;
        return !pred_ || pred_();
    }
    void await_suspend(std::coroutine_handle<> h) {
        entry_ = detail::Schedule(h, detail::WaitEntry::Kind::Until);
        if (entry_) entry_->until = std::move(pred_);
    }
    void await_resume() const {
        if (entry_ && entry_->error) std::rethrow_exception(entry_->error);
    }

private:
    std::function<bool()> pred_;
};

inline DelayAwaiter Delay(float seconds, TimeKind kind = TimeKind::Scaled) { return DelayAwaiter(seconds, kind); }
inline DelayAwaiter WaitForSeconds(float seconds) { return DelayAwaiter(seconds, TimeKind::Scaled); }
inline NextFrameAwaiter NextFrame() { return {}; }
inline WaitUntilAwaiter WaitUntil(std::function<bool()> pred) { return WaitUntilAwaiter(std::move(pred)); }

// ---- worker threads -------------------------------------------------------------------------------

namespace detail {
struct Work {
    virtual ~Work() = default;
    virtual void Run() = 0;
};
template <class F>
struct WorkImpl final : Work {
    explicit WorkImpl(F f) : fn(std::move(f)) {}
    void Run() override { fn(); }
    F fn;
};
// Runs work on a new worker thread, then makes the entry ready through the main-thread dispatcher.
void StartWorker(std::unique_ptr<Work> work, WaitPtr entry);

class WorkerAwaiter : public WaitAwaiterBase {
public:
    explicit WorkerAwaiter(std::unique_ptr<Work> work) : work_(std::move(work)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        entry_ = Schedule(h, WaitEntry::Kind::External);
        if (entry_) StartWorker(std::move(work_), entry_);
    }
    void await_resume() const {
        if (entry_ && entry_->error) std::rethrow_exception(entry_->error);
    }

private:
    std::unique_ptr<Work> work_;
};

template <class R>
struct WorkerResult {
    std::optional<R> value;
    std::exception_ptr error;
};
template <>
struct WorkerResult<void> {
    std::exception_ptr error;
};
}  // namespace detail

// Blocks until every worker thread started so far has finished; their results resume at the next
// Routines phase. For tests and shutdown.
void WaitForWorkers();

// Runs fn on a worker thread and resumes on the main loop with its result (or its exception). fn must
// not touch scene objects or player data; it gets its inputs by value.
template <class F>
auto RunOnWorker(F fn) -> Task<std::invoke_result_t<F&>> {
    using R = std::invoke_result_t<F&>;
    auto result = std::make_shared<detail::WorkerResult<R>>();
    auto job = [result, fn = std::move(fn)]() mutable {
        try {
            if constexpr (std::is_void_v<R>) fn();
            else result->value.emplace(fn());
        } catch (...) {
            result->error = std::current_exception();
        }
    };
    co_await detail::WorkerAwaiter(std::make_unique<detail::WorkImpl<decltype(job)>>(std::move(job)));
    if (result->error) std::rethrow_exception(result->error);
    if constexpr (!std::is_void_v<R>) co_return std::move(*result->value);
}

}  // namespace Engine
