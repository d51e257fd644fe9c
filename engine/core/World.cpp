#include "engine/core/World.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/task/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
World* g_current = nullptr;

struct SystemEntry {
    FramePhase phase;
    int order;
    int seq;
    void (*fn)();
};
std::vector<SystemEntry>& Systems() {
    static std::vector<SystemEntry> s;
    return s;
}
void RunSystems(FramePhase phase) {
    for (auto& s : Systems())
        if (s.phase == phase) {
            try {
                s.fn();
            } catch (const std::exception& e) {
                LogException(e);
            }
        }
}
}  // namespace

FrameSystem::FrameSystem(FramePhase phase, int order, void (*fn)()) {
    auto& s = Systems();
    s.push_back({phase, order, static_cast<int>(s.size()), fn});
    std::stable_sort(s.begin(), s.end(), [](const SystemEntry& a, const SystemEntry& b) {
        if (a.phase != b.phase) return a.phase < b.phase;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });
}

void SafeCall(const char* what, Component& c, void (Component::*fn)()) {
    try {
        (c.*fn)();
    } catch (const std::exception& e) {
        LogException(std::string(what) + " of " + c.type().name + " on '" + c.name() + "': " + e.what());
    }
}

World::World() {
    if (g_current) throw std::logic_error("a world is already current");
    g_current = this;
    Time::Reset();
    slots_.reserve(1024);
    slots_.push_back({});  // slot 0 is never used: an empty handle points there
    scenes_.push_back(std::unique_ptr<Scene>(new Scene("Untitled", nextSceneHandle_++)));
    active_ = scenes_.back().get();
    scenes_.push_back(std::unique_ptr<Scene>(new Scene("DontDestroyOnLoad", nextSceneHandle_++)));
    dontDestroy_ = scenes_.back().get();
}

World::~World() {
    DestroyEverything();
    g_current = nullptr;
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
        ++slots_[o.slot_].gen;
        freeSlots_.push_back(o.slot_);
        --live_;
    }
}

void World::Track(Component& c) {
    c.trackIndex_ = components_.size();
    components_.push_back(&c);
}

void World::Untrack(Component& c) {
    if (c.trackIndex_ < components_.size() && components_[c.trackIndex_] == &c) {
        components_[c.trackIndex_] = nullptr;
        ++deadComponents_;
    }
}

void World::QueueStart(Component& c) { startQueue_.push_back(Ref<Component>(&c)); }

void World::RunStartPass() {
    if (startQueue_.empty()) return;
    std::vector<Ref<Component>> batch;
    batch.swap(startQueue_);
    for (auto& r : batch) {
        Component* c = r.Get();
        if (!c || c->started_ || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        SafeCall("Start", *c, &Component::Start);
    }
}

void World::RunUpdatePass(bool late) {
    // Components added during the pass are past `n` and join the next one; the list may shrink only
    // when a pass is not running, but the bound is checked each time all the same.
    const std::size_t n = components_.size();
    ++passDepth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{passDepth_};
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c) continue;
        if (late ? !c->type_->hasLateUpdate : !c->type_->hasUpdate) continue;
        if (!c->started_ || c->IsDestroyed() || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
        SafeCall(late ? "LateUpdate" : "Update", *c, late ? &Component::LateUpdate : &Component::Update);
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
    for (std::size_t i = 0; i < g.components_.size(); ++i) MarkDestroyed(*g.components_[i]);
    for (std::size_t i = 0; i < g.children_.size(); ++i) MarkDestroyed(*g.children_[i]);
    g.RunLifeHooks(LifeEvent::Destroyed);
}

void Destroy(GameObject* obj) {
    if (!obj || obj->IsDestroyed()) return;
    auto& w = World::Current();
    w.MarkDestroyed(*obj);
    w.pendingDestroy_.push_back(Ref<Object>(obj));
}

void Destroy(Component* comp) {
    if (!comp || comp->IsDestroyed()) return;
    auto& w = World::Current();
    w.MarkDestroyed(*comp);
    w.pendingDestroy_.push_back(Ref<Object>(comp));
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
        timedDestroys_[i].remaining -= Time::deltaTime;
        if (timedDestroys_[i].remaining > 0) continue;
        Ref<GameObject> due = std::exchange(timedDestroys_[i].obj, nullptr);
        if (GameObject* g = due.Get()) Destroy(g);
    }
    std::erase_if(timedDestroys_, [](const TimedDestroy& t) { return !t.obj; });
}

void World::FreeComponent(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        SafeCall("OnDisable", c, &Component::OnDisable);
    }
    if (c.awoken_) SafeCall("OnDestroy", c, &Component::OnDestroy);
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        auto owned = std::move(*it);
        list.erase(it);
    }
}

void World::FreeObject(GameObject& g) {
    // OnDisable and OnDestroy run children first; then the tree is freed at once.
    std::function<void(GameObject&)> callbacks = [&](GameObject& o) {
        for (std::size_t i = 0; i < o.children_.size(); ++i) callbacks(*o.children_[i]);
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.enableCalled_) {
                c.enableCalled_ = false;
                SafeCall("OnDisable", c, &Component::OnDisable);
            }
        }
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.awoken_) SafeCall("OnDestroy", c, &Component::OnDestroy);
        }
    };
    callbacks(g);
    auto& list = g.parent_ ? g.parent_->children_ : g.scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &g; });
    if (it != list.end()) {
        auto owned = std::move(*it);
        list.erase(it);
    }
}

void World::FinishDestruction() {
    while (!pendingDestroy_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(pendingDestroy_);
        for (auto& r : batch) {
            Object* o = r.Get();
            if (!o) continue;  // freed with its parent
            if (auto* g = dynamic_cast<GameObject*>(o)) FreeObject(*g);
            else if (auto* c = dynamic_cast<Component*>(o)) FreeComponent(*c);
        }
    }
    if (passDepth_ == 0 && deadComponents_ > 64 && deadComponents_ * 4 > components_.size()) {
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->trackIndex_ = i;
        deadComponents_ = 0;
    }
}

void World::Step(float dt) {
    inFrame_ = true;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;
    ++Time::frameCount;

    stage_ = "Time";
    RunSystems(FramePhase::Time);
    stage_ = "Input";
    RunSystems(FramePhase::Input);
    stage_ = "Start";
    RunStartPass();
    stage_ = "Update";
    RunUpdatePass(false);
    stage_ = "EveryUpdate";
    RunSystems(FramePhase::EveryUpdate);
    stage_ = "main-thread posts";
    MainThread::Drain();
    stage_ = "Routines";
    RunSystems(FramePhase::Routines);
    stage_ = "Tweens";
    RunSystems(FramePhase::Tweens);
    stage_ = "Physics";
    RunSystems(FramePhase::Physics);
    stage_ = "LateUpdate";
    RunUpdatePass(true);

    stage_ = "end-of-frame destruction";
    ProcessTimedDestroys();
    FinishDestruction();
    while (!endOfFrame_.empty()) {
        std::vector<std::function<void()>> batch;
        batch.swap(endOfFrame_);
        for (auto& fn : batch) {
            stage_ = "end-of-frame scene loads";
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
    RunSystems(FramePhase::EndOfFrame);
    stage_ = "Draw";
    RunSystems(FramePhase::Draw);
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
        s->roots_.clear();
        std::erase_if(scenes_, [s](auto& p) { return p.get() == s; });
        if (active_ == s) active_ = nullptr;
    }
    if (!active_) {
        for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
            if (it->get() != dontDestroy_) { active_ = it->get(); break; }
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
    for (Component* c : components_) {
        if (!c || c->IsDestroyed() || !c->gameObject_->woken_) continue;
        if (!includeInactive && !c->gameObject_->activeInHierarchy_) continue;
        out.push_back(c);
    }
    return out;
}

namespace {
template <class F>
void ForEachEnabled(const std::vector<Component*>& list, F&& f) {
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
    ForEachEnabled(components_, [&](Component& c) {
        try { c.OnApplicationFocus(focus); } catch (const std::exception& e) { LogException(e); }
    });
}
void World::SendApplicationPause(bool paused) {
    ForEachEnabled(components_, [&](Component& c) {
        try { c.OnApplicationPause(paused); } catch (const std::exception& e) { LogException(e); }
    });
}
void World::SendApplicationQuit() {
    ForEachEnabled(components_, [&](Component& c) {
        try { c.OnApplicationQuit(); } catch (const std::exception& e) { LogException(e); }
    });
}

}  // namespace Engine
