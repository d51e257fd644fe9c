/*
 * Ties a floating tween, the fryer particles and the frying texture to the donut's stay. SetFood
 * starts them after the base has placed the donut, and RemoveFood stops them; Cooked leaves them
 * running and only adds an event. The tween is shared with the level controller's ListSequence, so
 * _sequence and that list must change together.
 */
#include "kitchen/tray/TrayDonutFryer.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/tween/SequenceExtension.h"
#include "kitchen/LevelTable.h"
#include "kitchen/tray/FryerParticles.h"
#include "level/GameplayController.h"

namespace GD = Panterra::GameData;

void TrayDonutFryer::PlayFyerParticle(bool idle, bool frying) {
    PlayFryerParticles(idleParticle.Get(), fryingParticle.Get(), idle, frying);
}

void TrayDonutFryer::SetFood(Brasswick::Panterra::Core::Food::FoodBase* newFood, float timeCook, float timeBurn) {
    TrayCookProduct::SetFood(newFood, timeCook, timeBurn);
    if (!newFood) return;
    Engine::Transform& t = newFood->transform();
    if (const Engine::Vector3* scale =
            Brasswick::Panterra::Core::AtLevel(scaleRatioLevel, newFood->Level(), name(), "scaleRatioLevel")) {
        t.localScale = *scale;
        if (Engine::Image* texture = fryTexture.Get()) texture->transform().localScale = *scale;
    }
    // A float left from an earlier donut is killed first, since the assignment below drops the
    // handle that could stop it.
    if (Engine::Sequence* old = _sequence.Get()) old->Kill(false);
    // The target is relative to where the base call left the donut: from local y 5 it is y 25,
    // with x unchanged and z 0.
    _sequence = Panterra::Utility::SequenceExtension::CreateSequence(&t, {t.localPosition.x, t.localPosition.y + 20, 0},
                                                                     animationCurve, 1, 2, 0.5f, -1,
                                                                     GD::ESequenceType::LocalMove);
    if (Engine::Sequence* s = _sequence.Get()) {
        s->SetLink(&gameObject());
        if (auto* level = Level()) level->ListSequence.Add(_sequence);
    }
    PlayFyerParticle(false, true);
    if (Engine::Image* texture = fryTexture.Get()) texture->gameObject().SetActive(true);
}

void TrayDonutFryer::Cooked() {
    // Noted before the base call, so the event depends on the food present when cooking ended,
    // whatever the base does with the slot.
    const bool holdsFood = Food() != nullptr;
    TrayCookProduct::Cooked();
    if (holdsFood) onStartBurning.Invoke();
}

void TrayDonutFryer::RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* removed) {
    TrayCookProduct::RemoveFood(removed);
    // The list entry is found through _sequence, so it must go before the handle is cleared below.
    if (auto* level = Level()) level->ListSequence.Remove(_sequence);
    if (Engine::Sequence* s = _sequence.Get()) s->Kill(false);
    _sequence = nullptr;
    PlayFyerParticle(true, false);
    if (Engine::Image* texture = fryTexture.Get()) texture->gameObject().SetActive(false);
}

ENGINE_COMPONENT(TrayDonutFryer)
