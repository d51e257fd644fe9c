/*
 * Turns one grilled shrimp into several on another plate. SetFood starts the usual cooking; Cooked
 * marks the food as done, then copies the Shrimp template onto the plate while there is room. If
 * at least one copy lands, the grilled shrimp is used up; otherwise it stays cooked in the slot,
 * where a tap can move it.
 */
#include "kitchen/tray/TrayShrimpGrill.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/render/PlayLog.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/food/Ramen.h"
#include "kitchen/food/Shrimp.h"
#include "kitchen/machine/FoodController.h"

namespace GD = Panterra::GameData;
using Brasswick::Panterra::Core::Food::FoodBase;
using Brasswick::Panterra::Core::Food::Shrimp;

void TrayShrimpGrill::SetFood(FoodBase* newFood, float timeCook, float timeBurn) {
    TrayCook::SetFood(newFood, timeCook, timeBurn);
    if (newFood) ShowCookingState(true, false);
}

bool TrayShrimpGrill::CheckAtLeastHaveOneSlot() const {
    const auto* plate = shrimpPlate.Get();
    return plate && plate->GetEmptyTray();
}

void TrayShrimpGrill::Cooked() {
    // Cleared even for an empty slot, as it comes before the food check.
    isPlaySoundCook = false;
    FoodBase* grilled = Food();
    if (!grilled) return;
    if (auto* cook = CookFood()) cook->State(GD::EFoodState::Cooked);
    Engine::PlayLog::Write("food-cooked", {{"food", grilled->FoodTypeName()}, {"object", gameObject().Path()}});
    PlaySmokeParticle(false, false);
    int placed = 0;
    if (dynamic_cast<Shrimp*>(grilled)) {
        if (!_foodController) _foodController = FindCache<FoodController>();
        FoodController* foods = _foodController.Get();
        FoodBase* shrimpTemplate = nullptr;
        if (foods) {
            // The list is searched only after binding; the first Shrimp template wins, and without
            // one nothing is placed.
            foods->BindTemplates();
            for (const auto& t : foods->foods)
                if (t && t->foodType == GD::EFood::Shrimp) {
                    shrimpTemplate = t.Get();
                    break;
                }
        }
        // Room is checked again before each copy. With two empty trays, i = 0 and i = 1 each fill
        // one, the check fails at i = 2, and placed ends at 2.
        for (int i = 0; i < 3 && shrimpTemplate && CheckAtLeastHaveOneSlot(); ++i)
            if (foods->CheckCanSpawnTrayWithAction(shrimpPlate->machineType, shrimpTemplate, [](FoodBase* fresh) {
                    if (auto* s = dynamic_cast<Shrimp*>(fresh)) s->UpdateShrimpImage();
                }))
                ++placed;
    }
    // One placed copy is enough to use up the original. Food that is not a Shrimp keeps placed at
    // 0 and so always stays.
    if (placed > 0) {
        // Also ends the cook timer, as any removal does.
        RemoveFood(grilled);
        Engine::Destroy(&grilled->gameObject());
    }
    if (AvoidBurnInUse()) ActiveBoosterAvoidBurnEffect(true);
}

void TrayShrimpGrill::TaskOnRelease() { MoveCookedFood(Brasswick::Panterra::Core::Food::Ramen::TakenOut); }

ENGINE_COMPONENT(TrayShrimpGrill)
