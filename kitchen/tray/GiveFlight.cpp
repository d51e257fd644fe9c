/*
 * Launch records where the product stands, then builds a path tween and a shrink tween on the same
 * transform. The path's start callback asks the caller once whether to fly: a refusal kills both
 * tweens, takes the path off the level's list and restores the recorded placement. Otherwise the
 * path's end runs the caller's completion, destroys the product and clears the list entry.
 */
#include "kitchen/tray/GiveFlight.h"

#include <memory>

#include "foundation/tween/SequenceExtension.h"
#include "kitchen/food/FoodProduct.h"
#include "kitchen/tray/TrayGive.h"
#include "level/GameplayController.h"

namespace Brasswick::Panterra::Core {

namespace GD = ::Panterra::GameData;
using ::Panterra::Controller::GameplayController;
using ::Panterra::Utility::SequenceExtension;

namespace {

// Where the product stood when it was launched, to put it back if the flight is called off.
struct Placement {
    Engine::Ref<Engine::GameObject> parent;
    // Kept apart from the reference, which is empty both for a product that had no parent and for
    // one whose parent has since been destroyed.
    bool hadParent = false;
    int siblingIndex = 0;
    Engine::Vector3 localPosition, localScale, localEulerAngles;
};

// Shared with the start callback, which outlives Launch and needs the two sequence handles that
// are assigned only after the callback is built.
struct FlightState {
    bool started = false;
    Placement placement;
    Engine::SequenceRef flight, shrink;
};

}  // namespace

Engine::SequenceRef GiveFlight::Launch(Food::FoodProduct& product, Engine::Vector3 to, GameplayController* level,
                                       OnStart onStart, OnComplete onComplete) {
    Engine::Transform* t = &product.transform();
    auto state = std::make_shared<FlightState>();
    state->placement.parent = t->parent() ? &t->parent()->gameObject() : nullptr;
    state->placement.hadParent = t->parent() != nullptr;
    state->placement.siblingIndex = t->GetSiblingIndex();
    state->placement.localPosition = t->localPosition;
    state->placement.localScale = t->localScale;
    state->placement.localEulerAngles = t->localEulerAngles;

    Engine::Ref<Food::FoodProduct> productRef = &product;
    Engine::Ref<GameplayController> levelRef = level;
    std::vector<Engine::Vector3> path = GiveRules::FlightPath(t->position(), to);
    // The sequence's start also runs on every resume after a pause: the tray's start runs once.
    auto started = [state, productRef, levelRef, onStart = std::move(onStart)] {
        if (state->started || !productRef) return;
        state->started = true;
        if (!onStart || onStart()) return;
        if (Engine::Sequence* f = state->flight.Get()) f->Kill(false);
        if (Engine::Sequence* s = state->shrink.Get()) s->Kill(false);
        if (levelRef) levelRef->ListSequence.Remove(state->flight);
        Engine::Transform& pt = productRef->transform();
        const Placement& p = state->placement;
        // If the old parent was destroyed in the meantime, the product stays under its current one
        // and only its local values are put back. The parent goes first because those values are
        // relative to it.
        if (p.parent || !p.hadParent) {
            pt.SetParent(p.parent ? &p.parent->transform() : nullptr, false);
            pt.SetSiblingIndex(p.siblingIndex);
        }
        pt.localPosition = p.localPosition;
        pt.localScale = p.localScale;
        pt.localEulerAngles = p.localEulerAngles;
    };
    // The end point is the path's last one, so FlightPath must return at least one point.
    state->flight = SequenceExtension::CreateSequence(t, path.back(), path, 0.5f, 2, 0.5f, 1, Engine::Ease::Linear,
                                                      GD::ESequenceType::Path, started);
    Engine::Sequence* f = state->flight.Get();
    // Leaves before the level's list is touched or the shrink is made; the completion callback
    // will not run.
    if (!f) return {};
    f->SetLink(&product.gameObject());
    if (level) level->ListSequence.Add(state->flight);
    Engine::SequenceRef flightRef = state->flight;
    f->OnComplete([productRef, levelRef, flightRef, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
        if (productRef) Engine::Destroy(&productRef->gameObject());
        if (levelRef) levelRef->ListSequence.Remove(flightRef);
    });
    // At 0.4 s against the path's 0.5 s, the shrink is done before the product is destroyed. It
    // does not join the level's list.
    state->shrink = SequenceExtension::CreateSequence(t, {0.6f, 0.6f, 0}, 0.4f, 2, 0.5f, 1, Engine::Ease::InOutQuad,
                                                      GD::ESequenceType::Scale);
    if (Engine::Sequence* s = state->shrink.Get()) s->SetLink(&product.gameObject());
    return flightRef;
}

}  // namespace Brasswick::Panterra::Core
