#pragma once
// Waiting for several tasks at once. The tasks run side by side under the awaiting task, and are
// cancelled with it.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "engine/task/Task.h"

namespace Engine {

namespace detail {

struct JoinState {
    std::size_t remaining = 0;
    std::coroutine_handle<> parent;  // set once every task has been started
    bool any = false;                // resume at the first completion
    bool fired = false;
    std::size_t winner = 0;
    std::exception_ptr error;
};

// Drives one task of a join and reports its end.
class Starter {
public:
    struct promise_type {
        JoinState* join = nullptr;
        std::size_t index = 0;
        Starter get_return_object() noexcept {
            return Starter(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        struct Final {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) const noexcept {
                JoinState& j = *h.promise().join;
                if (j.any) {
                    if (j.fired) return std::noop_coroutine();
                    j.fired = true;
                    j.winner = h.promise().index;
                } else if (--j.remaining != 0) {
                    return std::noop_coroutine();
                }
                return j.parent ? j.parent : std::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };
        Final final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept {
            // WhenAll keeps the first error; WhenAny the winner's.
            if (join->any ? !join->fired : !join->error) join->error = std::current_exception();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Starter(Handle h) : h_(h) {}
    Starter(Starter&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Starter(const Starter&) = delete;
    ~Starter() {
        if (h_) h_.destroy();
    }
    Handle handle() const { return h_; }

private:
    Handle h_;
};

template <class T>
Starter StartJoined(Task<T>& task) {
    (void)co_await task;
}

template <class T>
using ValueOf = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
Starter StartStoring(Task<T>& task, std::optional<ValueOf<T>>& out) {
    if constexpr (std::is_void_v<T>) {
        co_await task;
        out.emplace();
    } else {
        out.emplace(co_await task);
    }
}

class JoinAwaiter {
public:
    explicit JoinAwaiter(bool any) { state_.any = any; }
    JoinAwaiter(const JoinAwaiter&) = delete;
    void Add(Starter s) { starters_.push_back(std::move(s)); }

    bool await_ready() const noexcept { return starters_.empty(); }
    bool await_suspend(std::coroutine_handle<> parent) {
        if (CurrentTaskCancelled()) return true;
        state_.remaining = starters_.size();
        for (std::size_t i = 0; i < starters_.size(); ++i) {
            auto h = starters_[i].handle();
            h.promise().join = &state_;
            h.promise().index = i;
            h.resume();
            if (state_.any && state_.fired) break;  // the rest never start
            if (CurrentTaskCancelled()) return true;
        }
        if (state_.any ? state_.fired : state_.remaining == 0) return false;
        state_.parent = parent;
        return true;
    }
    std::size_t await_resume() const {
        if (state_.error) std::rethrow_exception(state_.error);
        return state_.winner;
    }

private:
    JoinState state_;
    std::vector<Starter> starters_;
};

}  // namespace detail

// Ends when every task has ended; the first exception is rethrown after that.
inline Task<> WhenAll(std::vector<Task<>> tasks) {
    detail::JoinAwaiter join(false);
    for (auto& t : tasks) join.Add(detail::StartJoined(t));
    co_await join;
}

template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<std::optional<T>> results(tasks.size());
    detail::JoinAwaiter join(false);
    for (std::size_t i = 0; i < tasks.size(); ++i) join.Add(detail::StartStoring(tasks[i], results[i]));
    co_await join;
    std::vector<T> out;
    out.reserve(results.size());
    for (auto& r : results) out.push_back(std::move(*r));
    co_return out;
}

// The results in argument order; a task without a result gives std::monostate.
template <class... Ts>
Task<std::tuple<detail::ValueOf<Ts>...>> WhenAll(Task<Ts>... tasks) {
    std::tuple<std::optional<detail::ValueOf<Ts>>...> results;
    auto refs = std::tie(tasks...);
    detail::JoinAwaiter join(false);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (join.Add(detail::StartStoring(std::get<I>(refs), std::get<I>(results))), ...);
    }
    (std::index_sequence_for<Ts...>{});
    co_await join;
    co_return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::tuple<detail::ValueOf<Ts>...>(std::move(*std::get<I>(results))...);
    }
    (std::index_sequence_for<Ts...>{});
}

// Ends with the first task that ends and gives its index (its exception, if it threw); the others are
// cancelled when this task is destroyed, which is at the end of the co_await that awaits it.
template <class T>
Task<std::size_t> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
    detail::JoinAwaiter join(true);
    for (auto& t : tasks) join.Add(detail::StartJoined(t));
    co_return co_await join;
}

template <class... Ts>
requires(sizeof...(Ts) > 0) Task<std::size_t> WhenAny(Task<Ts>... tasks) {
    detail::JoinAwaiter join(true);
    (join.Add(detail::StartJoined(tasks)), ...);
    co_return co_await join;
}

}  // namespace Engine
