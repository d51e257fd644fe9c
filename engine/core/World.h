#pragma once
// The world owns the loaded scenes, the handle table and the frame loop. One world is current at a time;
// a test world replaces it with a fresh one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

class Scene;

// Frame order: Time, Input, [Start, Update], EveryUpdate, Routines, Tweens, Physics, [LateUpdate],
// [end-of-frame destruction and scene loads], EndOfFrame, Draw.
enum class FramePhase { Time, Input, EveryUpdate, Routines, Tweens, Physics, EndOfFrame, Draw };

// Engine subsystems (reactive streams, tasks, tweens…) register their per-frame work once, at start-up.
struct FrameSystem {
    FrameSystem(FramePhase phase, int order, void (*fn)());
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // One frame with this unscaled frame time.
    void Step(float unscaledDt);
    bool InFrame() const { return inFrame_; }
    // The part of the frame running now ("Update", "LateUpdate", "end-of-frame destruction"…); empty
    // between frames.
    const char* Stage() const { return stage_; }
    // Inside the end-of-frame step that runs what AtEndOfFrame queued (the scene loads).
    bool InEndOfFrameStep() const { return inFrame_ && endOfFrameStep_; }

    // Handle table.
    bool Alive(std::uint32_t slot, std::uint32_t gen) const {
        return slot < slots_.size() && slots_[slot].gen == gen && slots_[slot].obj;
    }
    std::size_t LiveObjectCount() const { return live_; }
    Object* Lookup(std::uint32_t slot, std::uint32_t gen) const {
        return Alive(slot, gen) ? slots_[slot].obj : nullptr;
    }

    // Scenes.
    Scene& ActiveScene();
    void SetActiveScene(Scene& s);
    Scene& DontDestroyScene();
    Scene& CreateScene(const std::string& name);
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
    // Destroys every object of every scene at once (end of a run or of a test world).
    void DestroyEverything();

    // Application events, to every active enabled component in creation order.
    void SendApplicationFocus(bool focus);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Runs fn at the end of this frame's destruction pass (scene loads use it).
    void AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

    std::vector<Component*> AllComponents(bool includeInactive) const;
    // Whether the Find functions report this component: alive, its object finished building and, unless
    // `includeInactive`, active in the hierarchy. Lets a pass over ComponentsOfKind skip what a search would.
    static bool IsFindable(const Component* c, bool includeInactive);
    // The components of a kind in creation order, without a search: entries of freed components are null,
    // and destroyed or inactive ones are left for the caller to skip.
    const std::vector<Component*>& ComponentsOfKind(ComponentKind kind) const {
        return kinds_[static_cast<std::size_t>(kind)].items;
    }

    // Runs pending destruction now (scene loads that must unload before the next scene wakes). Objects
    // destroyed earlier in a frame are meant to stay readable to its end: only a load calls this.
    void FinishDestructionNow() { FinishDestruction(); }
    // Forgets scenes whose objects are gone; the active scene moves to the newest remaining one.
    void RemoveScenes(const std::vector<Scene*>& scenes);

private:
    friend class Object;
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend class SceneLoader;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void Destroy(GameObject*, float);
    friend void DontDestroyOnLoad(GameObject*);

    using SlotEntry = detail::HandleSlot;
    void PublishSlots();
    // A creation-order list of components; entries of freed ones are nulled, then compacted now and then.
    struct TrackedList {
        std::vector<Component*> items;
        std::size_t dead = 0;
    };
    // A component's places in the lists below (all, Update, LateUpdate, its kind), kept beside the handle
    // table by slot rather than in each component, whose header the update pass reads.
    struct ListPlaces {
        std::uint32_t all = 0, update = 0, late = 0, kind = 0;
    };
    void Allocate(Object& o);
    void Free(Object& o);
    void Track(Component& c);
    void Untrack(Component& c);
    void QueueStart(Component& c);
    void RunStartPass();
    void RunUpdatePass(bool late);
    void FinishDestruction();
    void ReleaseObject(GameObject& g);
    void ReleaseComponent(Component& c);
    void SweepReleased();
    void CompactList(TrackedList& list, std::uint32_t ListPlaces::*index);
    void MarkDestroyed(GameObject& g);
    void MarkDestroyed(Component& c);
    void ProcessTimedDestroys();

    std::vector<SlotEntry> slots_;
    std::vector<ListPlaces> places_;  // by slot, as long as slots_
    std::vector<std::uint32_t> freeSlots_;
    std::size_t live_ = 0;
    std::uint32_t nextId_ = 0;

    // Every component, those with an Update, those with a LateUpdate, and those of each kind; the frame
    // passes walk only the list they need.
    TrackedList components_;
    TrackedList updaters_;
    TrackedList lateUpdaters_;
    TrackedList kinds_[static_cast<std::size_t>(ComponentKind::Count)];
    std::vector<Ref<Component>> startQueue_;
    struct PendingDestroy {
        Ref<Object> obj;
        bool isGameObject;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    // Objects whose OnDisable and OnDestroy have run in this destruction round, waiting for the sweep, with
    // the parent and scene they had then: the sweep finds their lists without reading each object again.
    struct Released {
        Ref<GameObject> obj;
        GameObject* parent;
        Scene* scene;
    };
    std::vector<Released> released_;
    // A released object moved before the sweep: the sweep reads every object's parent and scene afresh.
    bool releasedMoved_ = false;
    struct TimedDestroy {
        Ref<GameObject> obj;
        float remaining;
    };
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::function<void()>> endOfFrame_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* dontDestroy_ = nullptr;
    int nextSceneHandle_ = 1;
    bool inFrame_ = false;
    bool endOfFrameStep_ = false;
    const char* stage_ = "";
    int passDepth_ = 0;  // update passes running: the component list is not compacted under them
    bool tearingDown_ = false;
};

// Calls a lifecycle callback, logging (not propagating) what it throws, as the engine does.
void SafeCall(const char* what, Component& c, void (Component::*fn)());

}  // namespace Engine
