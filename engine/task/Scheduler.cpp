// The main-loop scheduler behind tasks, routines and delayed calls.
#include <atomic>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/task/MainThread.h"
#include "engine/task/Routines.h"
#include "engine/task/Task.h"

namespace Engine {

namespace detail {

// A started task with everything that can end it.
struct TaskRoot : std::enable_shared_from_this<TaskRoot> {
    Task<> task;
    std::coroutine_handle<> top;
    Ref<Object> owner;
    // An id of 0 means no hook was added; RemoveHooks relies on that.
    Object::HookId ownerHook = 0;
    Ref<Object> activeObject;  // routines: the object whose deactivation stops them
    Object::HookId deactivateHook = 0;
    std::string tag;
    bool routine = false;
    bool paused = false;
    bool cancelled = false;
    bool ended = false;
    // Depth of ResumeRoot calls now inside this task. While it is above 0 a frame is on the stack
    // and must not be destroyed, so Cancel only sets the flag.
    int running = 0;
    std::size_t index = 0;  // place in the registry
};

}  // namespace detail

namespace {

using detail::TaskRoot;
using detail::WaitEntry;
using detail::WaitPtr;

// Frame sums of float times drift by a few ulps; a wait the frames meet "exactly" must end.
constexpr float kTolerance = 1e-5f;
// Larger than any registry size, so the bounds check in Unregister turns away a root that is no
// longer listed.
constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

struct WorkerThread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
};

struct SchedulerState {
    std::vector<std::shared_ptr<TaskRoot>> roots;
    std::vector<WaitPtr> waits;
    // Kept between passes so that a steady frame of waiting tasks allocates nothing: the scratch lists
    // keep their capacity, and waits nobody else holds any more are reused by the next Schedule.
    std::vector<WaitPtr> batch, kept, spare;
    bool ticking = false;
    // The root whose coroutine is being resumed, null outside ResumeRoot. Schedule ties each new
    // wait to it.
    TaskRoot* current = nullptr;
    std::vector<WorkerThread> workers;
    // Bumped by each reset: a worker's post from an earlier world finds a different epoch and is dropped.
    std::uint64_t epoch = 1;

    // Destroying a std::thread that is still joinable terminates the process, so each one is
    // joined first.
    ~SchedulerState() { JoinWorkers(); }
    void JoinWorkers() {
        for (auto& w : workers)
            if (w.thread.joinable()) w.thread.join();
        workers.clear();
    }
};

SchedulerState& S() {
    static SchedulerState s;
    return s;
}

void Register(const std::shared_ptr<TaskRoot>& r) {
    auto& s = S();
    r->index = s.roots.size();
    s.roots.push_back(r);
}

// Removes in constant time by moving the last root into the gap. With [A, B, C], removing A gives
// [C, B], and C's index changes from 2 to 0.
void Unregister(TaskRoot& r) {
    auto& roots = S().roots;
    if (r.index >= roots.size() || roots[r.index].get() != &r) return;
    std::size_t i = r.index;
    r.index = kNoIndex;
    if (i + 1 != roots.size()) {
        roots[i] = std::move(roots.back());
        roots[i]->index = i;
    }
    roots.pop_back();
}

void RemoveHooks(TaskRoot& r) {
    if (r.ownerHook)
        if (Object* o = r.owner.Get()) o->RemoveLifeHook(r.ownerHook);
    if (r.deactivateHook)
        if (Object* o = r.activeObject.Get()) o->RemoveLifeHook(r.deactivateHook);
    r.ownerHook = r.deactivateHook = 0;
}

// Frees the root and its coroutine frames (a suspended frame's waits empty themselves as it goes).
void End(TaskRoot& r) {
    if (r.ended) return;
    r.ended = true;
    // The registry may hold the last reference, and Unregister drops it; this one keeps `r` valid
    // to the end of the function.
    auto keep = r.shared_from_this();
    RemoveHooks(r);
    Unregister(r);
    // Frames are destroyed last because destructors of their locals can call back into the
    // scheduler. By then the root is marked ended, unhooked and unlisted, so a nested Cancel or
    // End returns at once.
    Task<> frames = std::move(r.task);
    r.top = {};
    frames = Task<>();
}

void LogFailure(std::exception_ptr error, const TaskRoot& r) {
    std::string where = r.routine ? "routine" : "task";
    if (!r.tag.empty()) where += " '" + r.tag + "'";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        LogException("a " + where + " failed: " + e.what());
    } catch (...) {
        LogException("a " + where + " failed with a non-standard exception");
    }
}

void ResumeRoot(TaskRoot& r, std::coroutine_handle<> h) {
    auto keep = r.shared_from_this();
    auto& s = S();
    // Resumes nest when a running task starts another, so the outer root is put back afterwards
    // and its later waits are still tied to it.
    TaskRoot* previous = s.current;
    s.current = &r;
    ++r.running;
    h.resume();
    --r.running;
    s.current = previous;
    // An outer ResumeRoot of the same root is still on the stack when `running` is above 0; the
    // outermost one does the ending.
    if (r.ended || r.running > 0) return;
    if (r.top && r.top.done()) {
        if (auto error = detail::TaskAccess::Promise(r.task).error) LogFailure(error, r);
        End(r);
    } else if (r.cancelled) {
        // Cancelled during its own run: the coroutine has now suspended and nothing will resume
        // it, so its frames can go.
        End(r);
    }
}

void Cancel(TaskRoot& r) {
    if (r.ended || r.cancelled) return;
    r.cancelled = true;
    r.paused = false;
    if (r.running == 0) End(r);  // else it ends at its next wait
}

// Prepares a root but neither lists nor resumes it, so that callers can fill in the remaining
// fields before any of the task's code runs.
std::shared_ptr<TaskRoot> Start(Task<> task, Object* owner) {
    auto& promise = detail::TaskAccess::Promise(task);
    if (promise.started) throw std::logic_error("a task that has already started cannot be run again");
    promise.started = true;
    auto r = std::make_shared<TaskRoot>();
    r->top = detail::TaskAccess::Handle(task);
    r->task = std::move(task);
    if (owner) {
        r->owner = Ref<Object>(owner);
        // The hook holds the root weakly, so an owner that outlives the task does not keep its
        // finished root in memory.
        std::weak_ptr<TaskRoot> weak = r;
        r->ownerHook = owner->AddLifeHook(LifeEvent::Destroyed, [weak] {
            if (auto p = weak.lock()) Cancel(*p);
        });
    }
    return r;
}

void JoinFinishedWorkers() {
    auto& w = S().workers;
    std::erase_if(w, [](WorkerThread& t) {
        // The acquire load pairs with the worker's release store. That store is the last statement
        // of the thread's body, so the join that follows hardly waits.
        if (!t.done->load(std::memory_order_acquire)) return false;
        t.thread.join();
        return true;
    });
}

// A wait that only the scheduler holds (its awaiter is gone) goes back to the spare list.
void Recycle(WaitPtr& e) {
    constexpr std::size_t kMaxSpare = 1024;
    auto& spare = S().spare;
    // A use count of 1 means no awaiter can still read the entry. Others are left to their
    // holders, and a full spare list lets the entry be freed.
    if (!e || e.use_count() != 1 || spare.size() >= kMaxSpare) return;
    *e = WaitEntry{};
    spare.push_back(std::move(e));
}

void Tick() {
    auto& s = S();
    if (!s.workers.empty()) JoinFinishedWorkers();
    if (s.waits.empty() || s.ticking) return;
    s.ticking = true;
    struct Leave {
        SchedulerState& s;
        ~Leave() { s.ticking = false; }
    } leave{s};
    std::vector<WaitPtr>& batch = s.batch;
    std::vector<WaitPtr>& kept = s.kept;
    // Waits begun by tasks resumed below land in the emptied `s.waits` and are first examined in
    // the next pass, so a task that waits in a loop cannot keep this one going.
    batch.swap(s.waits);
    kept.reserve(batch.size());
    const int frame = Time::frameCount;
    for (auto& e : batch) {
        // The handle is tested before `root` is touched: ending a task empties its waits, and the
        // raw root pointer may dangle from then on.
        if (!e->handle) continue;
        TaskRoot* r = e->root;
        if (r && (r->ended || r->cancelled)) continue;
        if (r && r->paused) {
            // Kept untouched, so a delay with 1.5 s left when paused still has 1.5 s left when
            // resumed.
            kept.push_back(std::move(e));
            continue;
        }
        bool resume = false;
        switch (e->kind) {
            case WaitEntry::Kind::Delay:
                // The frame in which the wait began is not counted, as its time had already
                // passed. A 0.05 s delay with 0.02 s frames goes to 0.03, 0.01, then -0.01, and
                // resumes on the third frame after it began.
                if (e->frame == frame) break;
                e->remaining -= e->unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
                resume = e->remaining <= kTolerance;
                break;
            case WaitEntry::Kind::NextFrame: resume = e->frame != frame; break;
            case WaitEntry::Kind::Until:
                if (e->frame == frame) break;
                try {
                    resume = !e->until || e->until();
                } catch (...) {
                    // A throwing predicate ends the wait instead of the pass: the exception is
                    // stored on the entry and the task is resumed.
                    e->error = std::current_exception();
                    resume = true;
                }
                if (!e->handle) continue;  // the predicate ended its own task
                break;
            case WaitEntry::Kind::External: resume = e->ready; break;
        }
        if (!resume) {
            kept.push_back(std::move(e));
            continue;
        }
        // The handle is cleared before the resume, so the entry already counts as spent while the
        // coroutine runs and cannot be resumed twice.
        auto h = std::exchange(e->handle, {});
        if (r) ResumeRoot(*r, h);
        else h.resume();
        Recycle(e);
    }
    // Waits that were already waiting keep their place ahead of those begun during this pass.
    for (auto& e : s.waits) kept.push_back(std::move(e));
    // If A and B wait, and A resumes and begins C, `kept` is [B, C] here and becomes the new list.
    // The swap also hands the old storage back for reuse.
    s.waits.swap(kept);
    kept.clear();
    batch.clear();  // what is left here are ended waits that someone may still hold
}

FrameSystem frameSystem{FramePhase::Routines, 0, &Tick};

StaticReset reset{[] {
    auto& s = S();
    // Joining comes before the epoch changes, so no worker of the old world is still running, and
    // whatever those workers posted carries the old number.
    s.JoinWorkers();
    ++s.epoch;
    // Tasks that outlived their world (no owner): their frames go now, while nothing can resume them.
    for (int round = 0; round < 8 && !s.roots.empty(); ++round) {
        // Destroying frames can start new tasks, which register in the emptied list and are taken
        // by the next round; the limit of 8 stops tasks that keep starting others from looping
        // forever.
        auto roots = std::move(s.roots);
        s.roots.clear();
        for (auto& r : roots) {
            r->index = kNoIndex;
            r->cancelled = true;
            r->running = 0;
            End(*r);
        }
    }
    s.waits.clear();
    if (!s.ticking) {  // a pass further up the stack still walks these
        s.batch.clear();
        s.kept.clear();
    }
    s.spare.clear();
    s.current = nullptr;
}};

// Returns owning copies rather than a view of the registry, because cancelling a match reorders
// `roots` and may free the root.
std::vector<std::shared_ptr<TaskRoot>> RoutinesWhere(bool (*match)(const TaskRoot&, const void*), const void* arg) {
    std::vector<std::shared_ptr<TaskRoot>> out;
    for (auto& r : S().roots)
        if (r->routine && !r->ended && !r->cancelled && match(*r, arg)) out.push_back(r);
    return out;
}

bool TagIs(const TaskRoot& r, const void* tag) { return r.tag == *static_cast<const std::string_view*>(tag); }

}  // namespace

namespace detail {

WaitPtr Schedule(std::coroutine_handle<> h, WaitEntry::Kind kind) {
    auto& s = S();
    TaskRoot* r = s.current;
    // With no wait listed, nothing will resume this coroutine; ResumeRoot ends the task once
    // control is back there.
    if (r && r->cancelled) return nullptr;
    WaitPtr e;
    if (!s.spare.empty()) {
        e = std::move(s.spare.back());
        s.spare.pop_back();
    } else {
        e = std::make_shared<WaitEntry>();
    }
    e->handle = h;
    e->root = r;
    e->kind = kind;
    // Lets Tick tell whether a frame has passed since the wait began.
    e->frame = Time::frameCount;
    s.waits.push_back(e);
    return e;
}

bool CurrentTaskCancelled() {
    TaskRoot* r = S().current;
    return r && r->cancelled;
}

// Only sets the flag. The coroutine resumes from Tick, in its turn among the other waits and not
// inside the caller.
void MarkReady(const WaitPtr& entry) {
    if (entry) entry->ready = true;
}

void StartWorker(std::unique_ptr<Work> work, WaitPtr entry) {
    auto& s = S();
    auto done = std::make_shared<std::atomic<bool>>(false);
    const std::uint64_t epoch = s.epoch;
    try {
        std::thread t([work = std::move(work), entry, done, epoch]() mutable {
            work->Run();
            // The work is destroyed on the worker before the post, so its destructor has finished
            // by the time the waiting task can resume.
            work.reset();
            MainThread::Post([entry, epoch] {
                // Runs in Drain on the main loop, so `ready` and the epoch are not touched from
                // the worker.
                if (epoch == S().epoch) MarkReady(entry);
            });
            done->store(true, std::memory_order_release);
        });
        s.workers.push_back({std::move(t), std::move(done)});
    } catch (const std::system_error& e) {
        // A thread that cannot be created is reported through the wait itself: the entry becomes
        // ready with an error, and the next pass resumes the task.
        entry->error =
            std::make_exception_ptr(std::runtime_error(std::string("cannot start a worker thread: ") + e.what()));
        entry->ready = true;
    }
}

}  // namespace detail

// Blocks until the workers finish. Their tasks do not resume here; that still takes a Drain and
// then a Tick.
void WaitForWorkers() { S().JoinWorkers(); }

bool TaskHandle::IsRunning() const {
    auto r = root_.lock();
    // A paused task counts as running; a cancelled one does not, even if it is still on its way to
    // its next wait.
    return r && !r->ended && !r->cancelled;
}

void TaskHandle::Cancel() const {
    if (auto r = root_.lock()) Engine::Cancel(*r);
}

TaskHandle Run(Task<> task, Object* owner) {
    if (!task.IsValid()) return {};
    if (owner && owner->IsDestroyed()) return {};
    auto r = Start(std::move(task), owner);
    // Listed before the first resume, since a task that never waits finishes inside that call and
    // End then has to find it in the registry.
    Register(r);
    ResumeRoot(*r, r->top);
    return TaskHandle(r);
}

namespace {
// `fn` is a by-value parameter, so it lives in the coroutine frame through the delay; cancelling
// before then destroys it uncalled.
Task<> InvokeAfter(float seconds, std::function<void()> fn) {
    co_await Delay(seconds);
    if (fn) fn();
}
}  // namespace

TaskHandle Invoke(float seconds, std::function<void()> fn, Object* owner) {
    return Run(InvokeAfter(seconds, std::move(fn)), owner);
}

namespace Routines {

TaskHandle Run(Task<> routine, Component* owner) { return Run(std::move(routine), std::string_view{}, owner); }

TaskHandle Run(Task<> routine, std::string_view tag, Component* owner) {
    if (!routine.IsValid()) return {};
    if (!owner) {
        LogError("a routine was started without an owner" +
                 (tag.empty() ? std::string() : " ('" + std::string(tag) + "')"));
        return {};
    }
    if (owner->IsDestroyed() || !owner->gameObject().activeInHierarchy()) {
        LogError("routine" + (tag.empty() ? std::string() : " '" + std::string(tag) + "'") +
                 " couldn't be started because the game object '" + owner->name() + "' is inactive");
        return {};
    }
    auto r = Start(std::move(routine), owner);
    // The flag, tag and hook are set before the first resume, so code in the routine's opening
    // stretch can already be found by tag, and a failure there is logged with it.
    r->routine = true;
    r->tag = std::string(tag);
    GameObject& g = owner->gameObject();
    r->activeObject = Ref<Object>(&g);
    std::weak_ptr<TaskRoot> weak = r;
    // The hook from Start covers the component's destruction, this one its object's deactivation.
    // When both fire, the second Cancel finds the root already cancelled and does nothing.
    r->deactivateHook = g.AddLifeHook(LifeEvent::Deactivated, [weak] {
        if (auto p = weak.lock()) Engine::Cancel(*p);
    });
    Register(r);
    ResumeRoot(*r, r->top);
    return TaskHandle(r);
}

void Stop(const TaskHandle& routine) { routine.Cancel(); }

void StopAll(const Component* owner) {
    if (!owner) return;
    // Both sides are converted to Object pointers before passing through `void*`, as a base
    // subobject may sit at another address than the component. Only addresses are compared.
    auto list = RoutinesWhere(
        [](const TaskRoot& r, const void* o) { return r.owner.GetUnchecked() == static_cast<const Object*>(o); },
        static_cast<const Object*>(owner));
    for (auto& r : list) Engine::Cancel(*r);
}

void PauseByTag(std::string_view tag) {
    // An external wait may become ready during the pause; it stays listed and resumes in the first
    // pass after the pause ends.
    for (auto& r : RoutinesWhere(&TagIs, &tag)) r->paused = true;
}

void ResumeByTag(std::string_view tag) {
    // Nothing runs at this call; the kept waits are examined again in the next pass.
    for (auto& r : RoutinesWhere(&TagIs, &tag)) r->paused = false;
}

void KillByTag(std::string_view tag) {
    // A routine that kills its own tag runs on to its next wait and ends there.
    for (auto& r : RoutinesWhere(&TagIs, &tag)) Engine::Cancel(*r);
}

// Paused routines are included, cancelled ones are not.
int CountByTag(std::string_view tag) { return static_cast<int>(RoutinesWhere(&TagIs, &tag).size()); }

}  // namespace Routines

}  // namespace Engine
