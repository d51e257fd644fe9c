#pragma once
// The persistent pool of scene objects, keyed by template: it prewarms its list one copy every 0.1 s and
// hands out idle copies, which wait inactive under the pool. Copies are never destroyed by the pool;
// copies a scene destroyed with their user stay listed as dead entries and are skipped.
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/task/Task.h"
#include "foundation/assets/ObjectPool.h"

class Pool : public Engine::Component {
public:
    static constexpr const char* CloneSuffix = "_number_";

    std::vector<ObjectPool> original;
    ENGINE_FIELDS(Pool, original)

    void Awake() override;
    void Start() override;

    // An idle copy of the template (one still parked under the pool), else a new one; placed under parent
    // (keeping its world position first) at the local position and scale given, and activated. Null, with
    // an error in the log, when the template cannot be copied.
    static Engine::Transform* Spawn(const Engine::Prefab& origin, Engine::Transform* parent, Engine::Vector3 position,
                                    Engine::Vector3 scale);
    // Deactivates the copy and parks it under the pool, keeping its world position.
    static void Despawn(Engine::Transform* target);

    // Every copy made from the template so far, idle or in use (dead ones left out).
    static std::vector<Engine::GameObject*> Copies(const Engine::Prefab& origin);
    static Engine::Transform* Container();

private:
    Engine::Task<> Prewarm();
};
