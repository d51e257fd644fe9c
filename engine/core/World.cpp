/*
 * Runs the frame and manages the lifetime of engine objects. Step drives the phases in a fixed
 * order, from input through Start, Update and LateUpdate to destruction, end-of-frame jobs and
 * drawing. Objects sit in slots with a generation number, so a handle to a freed one reads empty.
 * Destroy only marks and queues; FinishDestruction later runs OnDisable and OnDestroy and frees
 * the memory. A freed component leaves a null in the tracked lists, so that a running pass keeps
 * its indices.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/task/MainThread.h"

namespace Engine {
namespace {
World* g_current = nullptr;

struct SystemEntry {
    int order;
    int seq;
    void (*fn)();
};
constexpr std::size_t kPhaseCount = static_cast<std::size_t>(FramePhase::Draw) + 1;
// One list per phase, each in (order, registration) order: a phase runs its own entries and looks at no other.
using SystemLists = std::array<std::vector<SystemEntry>, kPhaseCount>;
SystemLists& Systems() {
    static SystemLists s;
    return s;
}
void RunSystems(const SystemLists& systems, FramePhase phase) {
    for (const SystemEntry& s : systems[static_cast<std::size_t>(phase)]) {
        try {
            s.fn();
        } catch (const std::exception& e) {
            LogException(e);
        }
    }
}
}  // namespace

FrameSystem::FrameSystem(FramePhase phase, int order, void (*fn)()) {
    auto& s = Systems()[static_cast<std::size_t>(phase)];
    // Entries are never removed, so the list's size serves as a registration number that settles
    // equal orders.
    s.push_back({order, static_cast<int>(s.size()), fn});
    std::stable_sort(s.begin(), s.end(), [](const SystemEntry& a, const SystemEntry& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
}

namespace {
[[gnu::noinline, gnu::cold]] void ReportCallbackError(const char* what, Component& c, const std::exception& e) {
    LogException(std::string(what) + " of " + c.type().name + " on '" + c.name() + "': " + e.what());
}
}  // namespace

// Runs one callback and logs what it throws, so the caller's loop and its bookkeeping go on. Only
// std::exception is caught.
void SafeCall(const char* what, Component& c, void (Component::*fn)()) {
    try {
        (c.*fn)();
    } catch (const std::exception& e) {
        ReportCallbackError(what, c, e);
    }
}

World::World() {
    // Thrown before g_current is set; the destructor does not run for a failed constructor, so the
    // existing world stays current.
    if (g_current) throw std::logic_error("a world is already current");
    g_current = this;
    Time::Reset();
    slots_.reserve(1024);
    places_.reserve(1024);
    slots_.push_back({});  // slot 0 is never used: an empty handle points there
    places_.push_back({});
    PublishSlots();
    // Plain new, because the private constructor is open to World but not to std::make_unique. An
    // active scene thus exists from the start, as ActiveScene dereferences the pointer without a
    // check.
    scenes_.push_back(std::unique_ptr<Scene>(new Scene("Untitled", nextSceneHandle_++)));
    active_ = scenes_.back().get();
    scenes_.push_back(std::unique_ptr<Scene>(new Scene("DontDestroyOnLoad", nextSceneHandle_++)));
    dontDestroy_ = scenes_.back().get();
}

World::~World() {
    DestroyEverything();
    g_current = nullptr;
    detail::g_handleSlots = nullptr;
    detail::g_handleSlotCount = 0;
}

// Handles read the slots through these globals. Growing slots_ may move its storage, so each
// growth must be followed by this call, or the globals point at freed memory.
void World::PublishSlots() {
    detail::g_handleSlots = slots_.data();
    detail::g_handleSlotCount = slots_.size();
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no engine world: create an Engine::World or TestWorld first");
    return *g_current;
}
bool World::HasCurrent() { return g_current != nullptr; }

void World::Allocate(Object& o) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
        places_.push_back({});
        PublishSlots();
    }
    slots_[slot].obj = &o;
    o.slot_ = slot;
    o.gen_ = slots_[slot].gen;
    o.id_ = ++nextId_;
    ++live_;
}

void World::Free(Object& o) {
    if (o.slot_ < slots_.size() && slots_[o.slot_].obj == &o) {
        slots_[o.slot_].obj = nullptr;
        // Makes old handles stale: if slot 7 is freed at generation 3, its next object gets 4, and
        // a handle holding 7 and 3 no longer matches.
        ++slots_[o.slot_].gen;
        freeSlots_.push_back(o.slot_);
        --live_;
    }
}

namespace {
void Append(std::vector<Component*>& list, Component& c, std::uint32_t& index) {
    index = static_cast<std::uint32_t>(list.size());
    list.push_back(&c);
}
template <class L>
void Forget(L& list, Component& c, std::uint32_t index) {
    // Places are not cleared when a slot changes hands, so a stored index counts only if the entry
    // is this component. A null is left because erasing would shift the entries under a running
    // pass.
    if (index < list.items.size() && list.items[index] == &c) {
        list.items[index] = nullptr;
        ++list.dead;
    }
}
}  // namespace

// Drops the null entries once they are a good share of the list, keeping the order; amortised linear.
void World::CompactList(TrackedList& list, std::uint32_t ListPlaces::*index) {
    std::erase(list.items, nullptr);
    // Erasing shifted the survivors, so each one's stored index is written again, in the field of
    // ListPlaces that belongs to this list.
    for (std::size_t i = 0; i < list.items.size(); ++i)
        places_[list.items[i]->Slot()].*index = static_cast<std::uint32_t>(i);
    list.dead = 0;
}

void World::Track(Component& c) {
    ListPlaces& at = places_[c.Slot()];
    Append(components_.items, c, at.all);
    if (c.type_->hasUpdate) Append(updaters_.items, c, at.update);
    if (c.type_->hasLateUpdate) Append(lateUpdaters_.items, c, at.late);
    if (c.type_->kind != ComponentKind::None) Append(kinds_[static_cast<std::size_t>(c.type_->kind)].items, c, at.kind);
}

void World::Untrack(Component& c) {
    // Called from the component's destructor, before its slot is freed: the places are still its own.
    if (c.Slot() >= places_.size()) return;
    const ListPlaces& at = places_[c.Slot()];
    Forget(components_, c, at.all);
    if (!c.type_) return;
    if (c.type_->hasUpdate) Forget(updaters_, c, at.update);
    if (c.type_->hasLateUpdate) Forget(lateUpdaters_, c, at.late);
    if (c.type_->kind != ComponentKind::None) Forget(kinds_[static_cast<std::size_t>(c.type_->kind)], c, at.kind);
}

void World::QueueStart(Component& c) { startQueue_.push_back(Ref<Component>(&c)); }

void World::RunStartPass() {
    if (startQueue_.empty()) return;
    std::vector<Ref<Component>> batch;
    // A Start that queues further components fills the emptied queue, and those wait for the next
    // pass.
    batch.swap(startQueue_);
    for (auto& r : batch) {
        Component* c = r.Get();
        // Whatever fails this test leaves the queue unstarted; a component that is inactive now
        // needs another QueueStart.
        if (!c || c->started_ || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        SafeCall("Start", *c, &Component::Start);
    }
}

void World::RunUpdatePass(bool late) {
    // Indexed, with the length taken first: components made during the pass (appended) wait for the next.
    // The lists are not compacted while a pass runs, but the bound is checked each time all the same.
    const std::vector<Component*>& list = late ? lateUpdaters_.items : updaters_.items;
    const std::size_t n = list.size();
    ++passDepth_;
    // Lowers the depth on each way out, even for an exception the loop does not catch;
    // FinishDestruction compacts no list while it is above zero.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{passDepth_};
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        // Null marks a freed component. One marked destroyed is still in memory until destruction
        // is finished but gets no more updates, nor does one whose Start has not run.
        if (!c || !c->started_ || c->IsDestroyed() || !c->enabled_ || !c->objectActive_) continue;
        try {
            if (late) c->LateUpdate();
            else c->Update();
        } catch (const std::exception& e) {
            ReportCallbackError(late ? "LateUpdate" : "Update", *c, e);
        }
    }
}

void World::MarkDestroyed(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    c.RunLifeHooks(LifeEvent::Destroyed);
}

void World::MarkDestroyed(GameObject& g) {
    if (g.destroyed_) return;
    g.destroyed_ = true;
    // Indexed with the size read each time, since hooks may add components or children. Components
    // come first, then the subtree, and the object's own hooks last.
    for (std::size_t i = 0; i < g.components_.size(); ++i) MarkDestroyed(*g.components_[i]);
    for (std::size_t i = 0; i < g.children_.size(); ++i) MarkDestroyed(*g.children_[i]);
    g.RunLifeHooks(LifeEvent::Destroyed);
}

void Destroy(GameObject* obj) {
    if (!obj || obj->IsDestroyed()) return;
    auto& w = World::Current();
    w.MarkDestroyed(*obj);
    // Only the top object is queued: its descendants are marked and will be freed with it. The
    // flag tells FinishDestruction which type to cast back to.
    w.pendingDestroy_.push_back({Ref<Object>(obj), true});
}

void Destroy(Component* comp) {
    if (!comp || comp->IsDestroyed()) return;
    auto& w = World::Current();
    w.MarkDestroyed(*comp);
    w.pendingDestroy_.push_back({Ref<Object>(comp), false});
}

void Destroy(GameObject* obj, float delaySeconds) {
    if (!obj) return;
    if (delaySeconds <= 0) return Destroy(obj);
    World::Current().timedDestroys_.push_back({Ref<GameObject>(obj), delaySeconds});
}

void DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    auto& w = World::Current();
    GameObject* root = &obj->transform().root()->gameObject();
    if (root->scene_ == w.dontDestroy_) return;
    root->MoveTo(nullptr, w.dontDestroy_, -1);
}

void World::ProcessTimedDestroys() {
    if (timedDestroys_.empty()) return;
    // Destroy runs hooks that may ask for more timed destroys: the list may grow under this loop, so it
    // is indexed afresh each time, and what was added starts counting from the next frame.
    const std::size_t n = timedDestroys_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Scaled time, so a timeScale of 0 stops the countdown. With 0.05 s asked for during
        // Update and frames of 0.02 s, 0.03, 0.01 and -0.01 remain, and the object goes at the end
        // of the third frame.
        timedDestroys_[i].remaining -= Time::deltaTime;
        if (timedDestroys_[i].remaining > 0) continue;
        // Taken out of the entry before Destroy, whose hooks may grow the list and move the entry;
        // the empty entry is erased below.
        Ref<GameObject> due = std::exchange(timedDestroys_[i].obj, nullptr);
        if (GameObject* g = due.Get()) Destroy(g);
    }
    std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.obj; });
}

void World::ReleaseComponent(Component& c) {
    if (c.released_) return;
    c.released_ = true;
    // OnDisable pairs with an earlier OnEnable, and OnDestroy with Awake; a component that never
    // got the first gets no second.
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        SafeCall("OnDisable", c, &Component::OnDisable);
    }
    if (c.awoken_) SafeCall("OnDestroy", c, &Component::OnDestroy);
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Moved out first, so the destructor runs after the list is whole again.
        auto owned = std::move(*it);
        list.erase(it);
    }
}

void World::ReleaseObject(GameObject& g) {
    if (g.released_) return;  // released with an ancestor earlier in this round
    struct Walk {
        static void Run(GameObject& o) {
            // Children go before their parent, and within one object each OnDisable comes before
            // the first OnDestroy. Nothing is freed yet: SweepReleased does that, so callbacks can
            // still reach other released objects.
            o.released_ = true;
            for (std::size_t i = 0; i < o.children_.size(); ++i)
                if (!o.children_[i]->released_) Run(*o.children_[i]);
            for (std::size_t i = 0; i < o.components_.size(); ++i) {
                Component& c = *o.components_[i];
                if (!c.released_ && c.enableCalled_) {
                    c.enableCalled_ = false;
                    SafeCall("OnDisable", c, &Component::OnDisable);
                }
            }
            for (std::size_t i = 0; i < o.components_.size(); ++i) {
                Component& c = *o.components_[i];
                if (c.released_) continue;
                c.released_ = true;
                if (c.awoken_) SafeCall("OnDestroy", c, &Component::OnDestroy);
            }
        }
    };
    Walk::Run(g);
    released_.push_back({Ref<GameObject>(&g), g.parent_, g.scene_});
}

void World::SweepReleased() {
    if (released_.empty()) return;
    // Each list that holds a released object is compacted once, keeping the order of the rest; an object
    // inside a released one goes with it. A list whose every entry was released goes whole, without a
    // look at each entry.
    struct Touched {
        std::vector<std::unique_ptr<GameObject>>* list;
        std::size_t released;
    };
    std::vector<Touched> lists;
    std::vector<std::unique_ptr<GameObject>> doomed;
    doomed.reserve(released_.size());  // at most one entry per released object: no regrowth
    for (const Released& r : released_) {
        GameObject* g = r.obj.Get();
        if (!g) continue;
        GameObject* parent = releasedMoved_ ? g->parent_ : r.parent;
        Scene* scene = releasedMoved_ ? g->scene_ : r.scene;
        bool inside = false;
        // If an ancestor was released as well, freeing it frees this object, so it is not counted
        // in its own list.
        for (GameObject* p = parent; p && !inside; p = p->parent_) inside = p->released_;
        if (inside) continue;
        auto* list = parent ? &parent->children_ : &scene->roots_;
        if (lists.empty() || lists.back().list != list) lists.push_back({list, 0});
        ++lists.back().released;
    }
    released_.clear();
    releasedMoved_ = false;
    // Brings the records of one list together so they can be added up: from X 3, Y 1, X 2 the two
    // for X end up side by side, and X counts 5.
    std::sort(lists.begin(), lists.end(), [](const Touched& a, const Touched& b) { return a.list < b.list; });
    for (std::size_t k = 0; k < lists.size(); ++k) {
        auto* list = lists[k].list;
        std::size_t released = lists[k].released;
        while (k + 1 < lists.size() && lists[k + 1].list == list) released += lists[++k].released;
        // Each counted object is a distinct member of this list (released once per round, not moved since):
        // as many as the list holds means all of them.
        if (released == list->size()) {
            for (auto& p : *list) doomed.push_back(std::move(p));
            list->clear();
            continue;
        }
        // With x and y released in A, x, B, y, C: A stays, B moves to 1, C to 2, and the list is
        // cut to 3. The released ones wait in doomed until every list is in order.
        std::size_t out = 0;
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto& p = (*list)[i];
            if (p->released_) doomed.push_back(std::move(p));
            else if (out != i) (*list)[out++] = std::move(p);
            else ++out;
        }
        list->resize(out);
    }
    doomed.clear();  // frees the objects, their children and components; their handles now read empty
}

void World::FinishDestruction() {
    // OnDestroy may destroy more objects; they go into the emptied queue and are finished in a
    // further round of the same call.
    while (!pendingDestroy_.empty()) {
        std::vector<PendingDestroy> batch;
        batch.swap(pendingDestroy_);
        for (auto& p : batch) {
            Object* o = p.obj.Get();
            if (!o) continue;  // freed with its parent
            if (p.isGameObject) ReleaseObject(*static_cast<GameObject*>(o));
            else ReleaseComponent(*static_cast<Component*>(o));
        }
        SweepReleased();
        // The emptied batch's room serves the next round or frame, which then destroys as many without
        // regrowing the list.
        batch.clear();
        if (pendingDestroy_.empty() && pendingDestroy_.capacity() < batch.capacity()) pendingDestroy_.swap(batch);
    }
    if (passDepth_ != 0) return;  // a pass runs below: its list keeps its indices until it ends
    // Checked here, so that a frame that freed little calls nothing.
    auto due = [](const TrackedList& list) { return list.dead > 64 && list.dead * 4 > list.items.size(); };
    // Due with more than 64 nulls that make up over a quarter of the list: for 65 nulls in 200
    // entries 260 > 200 holds, in 300 entries it does not.
    if (due(components_)) CompactList(components_, &ListPlaces::all);
    if (due(updaters_)) CompactList(updaters_, &ListPlaces::update);
    if (due(lateUpdaters_)) CompactList(lateUpdaters_, &ListPlaces::late);
    for (auto& k : kinds_)
        if (due(k)) CompactList(k, &ListPlaces::kind);
}

void World::Step(float dt) {
    const SystemLists& systems = Systems();
    inFrame_ = true;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;
    ++Time::frameCount;

    stage_ = "Time";
    RunSystems(systems, FramePhase::Time);
    stage_ = "Input";
    RunSystems(systems, FramePhase::Input);
    stage_ = "Start";
    // Start comes before Update, so a component queued in the last frame starts before its first
    // Update. One made during Update waits: LateUpdate skips it as not started.
    RunStartPass();
    stage_ = "Update";
    RunUpdatePass(false);
    stage_ = "EveryUpdate";
    RunSystems(systems, FramePhase::EveryUpdate);
    stage_ = "main-thread posts";
    MainThread::Drain();
    stage_ = "Routines";
    RunSystems(systems, FramePhase::Routines);
    stage_ = "Tweens";
    RunSystems(systems, FramePhase::Tweens);
    stage_ = "Physics";
    RunSystems(systems, FramePhase::Physics);
    stage_ = "LateUpdate";
    RunUpdatePass(true);

    stage_ = "end-of-frame destruction";
    ProcessTimedDestroys();
    FinishDestruction();
    while (!endOfFrame_.empty()) {
        // Jobs may post more jobs, which run in this same frame. Destruction is finished after
        // each, so the next job sees no objects that the one before destroyed.
        std::vector<std::function<void()>> batch;
        batch.swap(endOfFrame_);
        for (auto& fn : batch) {
            stage_ = "end-of-frame scene loads";
            // While this is set LoadNow is allowed, as no update pass holds objects that a load
            // could free.
            endOfFrameStep_ = true;
            try {
                fn();
            } catch (const std::exception& e) {
                LogException(e);
            }
            endOfFrameStep_ = false;
            stage_ = "end-of-frame destruction";
            FinishDestruction();
        }
    }
    stage_ = "EndOfFrame";
    RunSystems(systems, FramePhase::EndOfFrame);
    stage_ = "Draw";
    RunSystems(systems, FramePhase::Draw);
    stage_ = "";
    inFrame_ = false;
}

Scene& World::ActiveScene() { return *active_; }

void World::RemoveScenes(const std::vector<Scene*>& gone) {
    for (Scene* s : gone) {
        if (s == dontDestroy_) continue;
        // Objects created meanwhile (by OnDestroy handlers) are destroyed with their scene. Destroyed hooks
        // may make more objects, so the roots are taken by handle first.
        std::vector<Ref<GameObject>> roots;
        for (auto& r : s->roots_) roots.emplace_back(r.get());
        for (auto& r : roots)
            if (GameObject* g = r.Get()) MarkDestroyed(*g);
        // Frees the roots directly, so they get Destroyed hooks but no OnDisable or OnDestroy;
        // callers that want those call FinishDestructionNow beforehand.
        s->roots_.clear();
        std::erase_if(scenes_, [s](auto& p) { return p.get() == s; });
        if (active_ == s) active_ = nullptr;
    }
    if (!active_) {
        // The newest remaining scene takes over, and if only the persistent one is left a new
        // empty scene is made, as ActiveScene must have something to return.
        for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
            if (it->get() != dontDestroy_) {
                active_ = it->get();
                break;
            }
    }
    if (!active_) {
        scenes_.push_back(std::unique_ptr<Scene>(new Scene("Untitled", nextSceneHandle_++)));
        active_ = scenes_.back().get();
    }
}
void World::SetActiveScene(Scene& s) { active_ = &s; }
Scene& World::DontDestroyScene() { return *dontDestroy_; }

Scene& World::CreateScene(const std::string& name) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(name, nextSceneHandle_++)));
    return *scenes_.back();
}

void World::DestroyEverything() {
    tearingDown_ = true;
    // OnDestroy may create new objects, so this repeats until the scenes are empty. The limit of
    // four ends it when handlers keep creating; what is left is freed below without these
    // callbacks.
    for (int round = 0; round < 4; ++round) {
        // Destroyed hooks may make objects or scenes: take every root by handle, then destroy.
        std::vector<Ref<GameObject>> roots;
        for (auto& s : scenes_)
            for (auto& r : s->roots_) roots.emplace_back(r.get());
        for (auto& r : roots)
            if (GameObject* g = r.Get()) Destroy(g);
        FinishDestruction();
        bool empty = true;
        for (auto& s : scenes_) empty = empty && s->roots_.empty();
        if (empty) break;
    }
    for (auto& s : scenes_) s->roots_.clear();
    startQueue_.clear();
    timedDestroys_.clear();
    endOfFrame_.clear();
    tearingDown_ = false;
}

std::vector<Component*> World::AllComponents(bool includeInactive) const {
    std::vector<Component*> out;
    for (Component* c : components_.items)
        if (IsFindable(c, includeInactive)) out.push_back(c);
    return out;
}

bool World::IsFindable(const Component* c, bool includeInactive) {
    // Objects still being built have not woken and stay hidden. The last test looks at the
    // object's activity, not at the component's own enabled flag.
    if (!c || c->IsDestroyed() || !c->gameObject_->woken_) return false;
    return includeInactive || c->gameObject_->activeInHierarchy_;
}

namespace {
template <class F>
void ForEachEnabled(const std::vector<Component*>& list, F&& f) {
    // Handles are copied first, as a callback may add components to the list or free some. Each is
    // tested again just before its call, so one disabled by an earlier callback is skipped.
    std::vector<Ref<Component>> snapshot;
    for (Component* c : list)
        if (c) snapshot.emplace_back(c);
    for (auto& r : snapshot) {
        Component* c = r.Get();
        if (c && !c->IsDestroyed() && c->isActiveAndEnabled()) f(*c);
    }
}
}  // namespace

void World::SendApplicationFocus(bool focus) {
    ForEachEnabled(components_.items, [&](Component& c) {
        try {
            c.OnApplicationFocus(focus);
        } catch (const std::exception& e) {
            LogException(e);
        }
    });
}
void World::SendApplicationPause(bool paused) {
    ForEachEnabled(components_.items, [&](Component& c) {
        try {
            c.OnApplicationPause(paused);
        } catch (const std::exception& e) {
            LogException(e);
        }
    });
}
void World::SendApplicationQuit() {
    ForEachEnabled(components_.items, [&](Component& c) {
        try {
            c.OnApplicationQuit();
        } catch (const std::exception& e) {
            LogException(e);
        }
    });
}

}  // namespace Engine
