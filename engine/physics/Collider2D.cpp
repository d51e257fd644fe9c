/*
 * Finds which colliders overlap in a frame and tells the listeners on both objects what began and
 * what ended. Awake enters a collider in a shared list; Simulate prunes that list, tests the
 * usable colliders pair by pair and compares the result with the contacts of its previous run.
 * References are looked up again between events, because a handler may destroy a collider that
 * later events still name.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

struct Contact {
    Ref<Collider2D> a, b;  // a was created first
};

std::vector<Ref<Collider2D>>& Colliders() {
    static std::vector<Ref<Collider2D>> c;
    return c;
}
std::vector<Contact>& Contacts() {
    static std::vector<Contact> c;
    return c;
}
StaticReset reset{[] {
    Colliders().clear();
    Contacts().clear();
}};

bool Takes(const Collider2D* c) { return c && !c->IsDestroyed() && c->isActiveAndEnabled(); }

// The order of the two matters. It can be relied on because Simulate builds each pair in list
// order, and pruning the list does not reorder it.
bool Same(const Contact& x, const Collider2D* a, const Collider2D* b) { return x.a.Get() == a && x.b.Get() == b; }

// The listeners of one object, snapshot first: a handler may add or remove components.
void Raise(Collider2D& self, Collider2D& other, bool enter) {
    std::vector<Ref<Component>> listeners;
    for (auto& c : self.gameObject().components())
        if (dynamic_cast<ITriggerListener2D*>(c.get())) listeners.emplace_back(c.get());
    for (auto& r : listeners) {
        Component* c = r.Get();
        if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        auto* l = dynamic_cast<ITriggerListener2D*>(c);
        try {
            if (enter) l->OnTriggerEnter2D(other);
            else l->OnTriggerExit2D(other);
        } catch (const std::exception& e) {
            // The exception ends here, so one failing handler does not keep the remaining
            // listeners from their event.
            LogException(std::string(enter ? "OnTriggerEnter2D" : "OnTriggerExit2D") + " on '" + c->name() +
                         "': " + e.what());
        }
    }
}

void RaiseBoth(Collider2D* a, Collider2D* b, bool enter) {
    if (!a || !b) return;
    Ref<Collider2D> ra = a, rb = b;
    Raise(*a, *b, enter);
    // The handlers on a's object have run by now and may have destroyed either collider, so both
    // are checked again before b's side is told.
    if (rb.IsLive() && ra.Get()) Raise(*rb, *ra, enter);
}

}  // namespace

void Collider2D::Awake() { Colliders().emplace_back(this); }

Bounds2D BoxCollider2D::bounds() const {
    const Vector3 p = transform().position();
    const Vector3 s = transform().lossyScale();
    const float cx = p.x + offset.x * s.x, cy = p.y + offset.y * s.y;
    // A negative scale mirrors the object; without the absolute value min and max would change
    // places. Size 2 at scale -3 gives a half extent of 3. The offset above keeps its sign and so
    // moves to the mirrored side.
    const float hx = std::abs(size.x * s.x) / 2, hy = std::abs(size.y * s.y) / 2;
    return {{cx - hx, cy - hy}, {cx + hx, cy + hy}};
}

namespace Physics2D {

void Simulate() {
    auto& all = Colliders();
    std::erase_if(all, [](const Ref<Collider2D>& r) { return !r; });
    // Kept from frame to frame, so that a frame allocates nothing here once the lists have grown.
    static std::vector<Collider2D*> live;
    static std::vector<Bounds2D> boxes;
    static std::vector<Contact> now, before;
    live.clear();
    boxes.clear();
    now.clear();
    for (auto& r : all)
        if (Collider2D* c = r.Get(); Takes(c)) {
            // live and boxes grow together: the box at an index belongs to the collider at that
            // index.
            live.push_back(c);
            boxes.push_back(c->bounds());
        }

    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            if (!live[i]->isTrigger && !live[j]->isTrigger) continue;
            if (&live[i]->gameObject() == &live[j]->gameObject()) continue;
            // Boxes that merely share an edge count as overlapping, as the test is inclusive.
            if (boxes[i].Overlaps(boxes[j])) now.push_back({live[i], live[j]});
        }

    // Ended first (so a collider that moved from one wall to the next leaves before it enters), then new.
    before.swap(Contacts());
    // Stored before any handler runs, so ContactCount asked from inside an event already gives
    // this frame's pairs.
    Contacts().assign(now.begin(), now.end());
    for (auto& old : before) {
        bool still =
            std::any_of(now.begin(), now.end(), [&](const Contact& c) { return Same(c, old.a.Get(), old.b.Get()); });
        // A collider that was disabled is not in live, so its pairs are missing from now and end
        // here like those that moved apart.
        if (!still) RaiseBoth(old.a.Get(), old.b.Get(), false);
    }
    for (auto& c : now) {
        bool was =
            std::any_of(before.begin(), before.end(), [&](const Contact& o) { return Same(o, c.a.Get(), c.b.Get()); });
        // A handler earlier in this pass may have deactivated or destroyed one of the two.
        if (!was && Takes(c.a.Get()) && Takes(c.b.Get())) RaiseBoth(c.a.Get(), c.b.Get(), true);
    }
}

std::size_t ContactCount() { return Contacts().size(); }

}  // namespace Physics2D

namespace {
FrameSystem physicsSystem{FramePhase::Physics, 0, &Physics2D::Simulate};
}  // namespace

}  // namespace Engine

ENGINE_COMPONENT(Engine::BoxCollider2D)
