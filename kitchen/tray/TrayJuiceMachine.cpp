/*
 * Drives two groups of animations from one machineLevel. Start reads the level and sets up the
 * station's row of bodies and cups once; after that SetFood and Cooked switch only the pouring
 * body and its cup between running and idle. The base tray's step comes first each time.
 */
#include "kitchen/tray/TrayJuiceMachine.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "kitchen/KitchenPlayerData.h"
#include "level/BoosterController.h"

using Brasswick::Panterra::Core::Food::FoodBase;

namespace {
// Accepts null, so list slots may be empty; playing an animation still needs its own check.
void Show(AnimationGraphicController* part, bool shown) {
    if (part) part->gameObject().SetActive(shown);
}
}  // namespace

void TrayJuiceMachine::Start() {
    TrayCookGive::Start();
    auto entry = Brasswick::Panterra::Core::PlayerData::MachineEntry("JuiceMachine");
    if (!entry) {
        Engine::LogError(
            fmt::format("tray '{}': the player has no \"JuiceMachine\" level; its bodies and cups stay "
                        "as they stand",
                        name()));
        return;
    }
    machineLevel = entry->value;
    // Both lists must have entries; if either is empty, neither row is touched.
    if (!animController.empty() && !cupAnim.empty()) ShowBodiesAndCups();
}

void TrayJuiceMachine::ShowBodiesAndCups() {
    // Any level other than 1 or 2 shows three, but the animation name keeps the real number: level
    // 5 shows three bodies playing "idle_lv5".
    const std::size_t shown = machineLevel == 1 ? 1 : machineLevel == 2 ? 2 : 3;
    const std::string bodyAnimation = "idle_lv" + std::to_string(machineLevel);
    for (std::size_t i = 0; i < animController.size(); ++i) {
        AnimationGraphicController* body = animController[i].Get();
        Show(body, i < shown);
        if (body && i < shown) body->PlayAnimationWithName(bodyAnimation, true);
    }
    // A loop of its own, since the two lists may differ in length. The cups play the same "idle"
    // at every level.
    for (std::size_t i = 0; i < cupAnim.size(); ++i) {
        AnimationGraphicController* c = cupAnim[i].Get();
        Show(c, i < shown);
        if (c && i < shown) c->PlayAnimationWithName("idle", true);
    }
}

void TrayJuiceMachine::SetFood(FoodBase* drink, float timeCook, float timeBurn) {
    TrayCookGive::SetFood(drink, timeCook, timeBurn);
    AnimationGraphicController* body = skeleton.Get();
    AnimationGraphicController* c = cup.Get();
    // The pouring body and cup work as a pair: if one is missing, the other is left alone too.
    if (!body || !c) return;
    BoosterController* boosters = Boosters();
    // Normally the run loops until Cooked replaces it; under instant cook it plays through once.
    const bool loop = !(boosters && boosters->IsUsingInstantCook.Value());
    Show(c, true);
    body->PlayAnimationWithName("run_lv" + std::to_string(machineLevel), loop);
    c->PlayAnimationWithName("run", loop);
}

void TrayJuiceMachine::Cooked() {
    TrayCookGive::Cooked();
    AnimationGraphicController* body = skeleton.Get();
    AnimationGraphicController* c = cup.Get();
    if (!body || !c) return;
    body->PlayAnimationWithName("idle_lv" + std::to_string(machineLevel), true);
    Show(c, false);
}

ENGINE_COMPONENT(TrayJuiceMachine)
