/*
 * Reuses scene objects by template key, through tables that are shared because Spawn and Despawn
 * are static. Awake makes this object the container, and Start runs Prewarm, which fills the lists
 * in the background. Spawn takes a copy parked under the container or makes one, and Despawn puts
 * it back there. Being inactive with the container as parent is what marks a copy as idle.
 */
#include "foundation/assets/Pool.h"

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/task/Routines.h"

namespace {
struct Shared {
    Engine::Ref<Engine::GameObject> _container;
    std::map<std::string, std::vector<Engine::Ref<Engine::GameObject>>> totalUnit;  // by template key
};
Shared& S() {
    static Shared s;
    return s;
}
Engine::StaticReset reset{[] { S() = Shared{}; }};

// A copy named Coin with index 3 becomes Coin_number_3.
std::string CopyName(const std::string& templateName, std::size_t index) {
    return templateName + Pool::CloneSuffix + std::to_string(index);
}

// A copy of the template, named after it; nullptr (logged) when the template cannot be copied.
Engine::GameObject* MakeCopy(const Engine::Prefab& origin, Engine::Transform* parent, std::size_t index) {
    try {
        Engine::GameObject* copy = Engine::Instantiate(origin, parent);
        copy->name = CopyName(copy->name, index);
        return copy;
    } catch (const std::exception& e) {
        Engine::LogError("pool: template '" + origin.key + "' cannot be copied: " + e.what());
        return nullptr;
    }
}
}  // namespace

void Pool::Awake() {
    Engine::DontDestroyOnLoad(&gameObject());
    S()._container = &gameObject();
    // The lists start over with each container, because Spawn reuses only copies parked under the
    // current one.
    S().totalUnit.clear();
}

void Pool::Start() { Engine::Routines::Run(Prewarm(), this); }

Engine::Task<> Pool::Prewarm() {
    if (original.empty()) co_return;
    auto frame = Engine::NextFrame();
    co_await frame;
    // Iterates over its own copy of the list, as original may change during the waits below.
    const auto entries = original;
    for (const auto& entry : entries) {
        std::vector<Engine::Ref<Engine::GameObject>> list;
        // The wait follows each attempt, failed ones too. The copies join the shared list only
        // after this loop, so with number 10 they are out of Spawn's reach for about a second.
        for (int j = 0; j < entry.number; ++j) {
            if (auto* copy = MakeCopy(entry.origin, &transform(), static_cast<std::size_t>(j))) {
                list.emplace_back(copy);
                copy->SetActive(false);
            }
            auto wait = Engine::Delay(0.1f);
            co_await wait;
        }
        // A template that Spawn met first already has a list: the prewarmed copies join it.
        auto& units = S().totalUnit[entry.origin.key];
        units.insert(units.end(), list.begin(), list.end());
    }
}

Engine::Transform* Pool::Spawn(const Engine::Prefab& origin, Engine::Transform* parent, Engine::Vector3 position,
                               Engine::Vector3 scale) {
    auto& s = S();
    Engine::GameObject* copy = nullptr;
    Engine::GameObject* container = s._container.Get();
    auto it = s.totalUnit.find(origin.key);
    if (it != s.totalUnit.end()) {
        for (auto& r : it->second) {
            Engine::GameObject* g = r.Get();
            // An inactive copy with another parent may still be in use and is passed over. Without
            // a container nothing counts as idle, and a new copy is made.
            if (g && !g->IsDestroyed() && !g->activeSelf() && container && g->parent() == container) {
                copy = g;
                break;
            }
        }
        if (!copy) {
            // The list size, dead entries included, gives the next number: with 3 entries the new
            // copy's name ends in _number_3.
            copy = MakeCopy(origin, nullptr, it->second.size());
            if (copy) it->second.emplace_back(copy);
        }
    } else {
        copy = MakeCopy(origin, nullptr, 0);
        if (copy) s.totalUnit[origin.key].emplace_back(copy);
    }
    if (!copy) return nullptr;
    copy->transform().SetParent(parent, true);
    copy->transform().localPosition = position;
    copy->transform().localScale = scale;
    // Activated last, so a reused copy is already placed when it becomes active.
    copy->SetActive(true);
    return &copy->transform();
}

void Pool::Despawn(Engine::Transform* target) {
    if (!target) return;
    target->gameObject().SetActive(false);
    Engine::GameObject* container = S()._container.Get();
    // With no container alive, the copy is left inactive at the scene root.
    target->SetParent(container ? &container->transform() : nullptr, true);
}

std::vector<Engine::GameObject*> Pool::Copies(const Engine::Prefab& origin) {
    std::vector<Engine::GameObject*> out;
    auto it = S().totalUnit.find(origin.key);
    if (it == S().totalUnit.end()) return out;
    for (auto& r : it->second)
        if (r) out.push_back(r.Get());
    return out;
}

Engine::Transform* Pool::Container() {
    auto* g = S()._container.Get();
    return g ? &g->transform() : nullptr;
}

ENGINE_COMPONENT(Pool)
