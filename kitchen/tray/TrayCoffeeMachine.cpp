/*
 * Turns levels into animation names, a tray position and a handle picture. In SetFood, L is the
 * owning station's level and moves the tray and handle, while F is the drink's level and picks the
 * cup and pour. SetFood starts the pour, hands the drink to the cooking tray, shows the inactive
 * cup and sets a timer that makes the cup ready. That timer is separate from the Cooked call,
 * which hides the pour.
 */
#include "kitchen/tray/TrayCoffeeMachine.h"

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistrar.h"
#include "engine/rx/Sources.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/LevelTable.h"
#include "kitchen/machine/AutoSpawnMachineMultipleClock.h"
#include "kitchen/tray/SkeletonGraphicChocolate.h"
#include "level/BoosterController.h"

using Brasswick::Panterra::Core::AtLevel;
using Brasswick::Panterra::Core::Food::FoodBase;

namespace {
// Levels 1 to 3 have names: level 2 gives "2_ready" with that suffix and "2" with an empty one.
// Other levels, such as 0 for no drink, give an empty name.
std::string ByLevel(int level, const char* suffix) {
    return level >= 1 && level <= 3 ? std::to_string(level) + suffix : std::string();
}
}  // namespace

void TrayCoffeeMachine::SetStarting(Engine::SkeletonGraphic& skeleton, const std::string& animation) {
    skeleton.startingAnimation = animation;
    skeleton.startingLoop = true;
    // The starting animation is applied when the skeleton initialises, so it is forced to
    // initialise again for the new name to show.
    skeleton.Initialize(true);
}

void TrayCoffeeMachine::Start() {
    TrayCookGive::Start();
    Engine::SkeletonGraphic* t = tray.Get();
    if (!t) return;
    auto entry = Brasswick::Panterra::Core::PlayerData::MachineEntry(Engine::EnumName(MachineType));
    // A machine the player has no entry for counts as level 0, which gives an empty animation
    // name.
    machineLevel = entry ? entry->value : 0;
    SetStarting(*t, ByLevel(machineLevel, ""));
}

void TrayCoffeeMachine::SetFood(FoodBase* drink, float timeCook, float timeBurn) {
    auto* owner = AutoSpawnMachineMultipleClock.Get();
    const int L = owner ? owner->level : 0;
    const int F = drink ? drink->Level() : 0;
    if (isCustomizeTrayPosition) {
        if (const Engine::Vector3* at = AtLevel(positionWithLevel, L, name(), "positionWithLevel")) {
            if (Engine::GameObject* container = FoodContainer()) container->transform().localPosition = *at;
            transform().localPosition = *at;
        }
        if (HandleHotChocolateController* handle = handleChocolate.Get()) {
            // Only level 2 turns the handle, by 7 degrees about z, and its picture index is then
            // 1.
            if (L == 2 && isRotation) handle->transform().localEulerAngles = {0, 0, 7};
            handle->SetImageHandle(L - 1);
        } else {
            Engine::LogError(fmt::format("tray '{}': no chocolate handle to follow the machine's level", name()));
        }
    }
    if (Engine::SkeletonGraphic* pour = skeletonGraphic.Get()) {
        pour->gameObject().SetActive(true);
        if (auto* chocolate = pour->GetComponent<SkeletonGraphicChocolate>())
            chocolate->PlayAniamtionWithLevelMachine(F - 1);
    }
    TrayCookGive::SetFood(drink, timeCook, timeBurn);
    BoosterController* boosters = Boosters();
    // Read once at placing: a booster switched on or off later does not change this drink's timer.
    const bool instant = boosters && boosters->IsUsingInstantCook.Value();
    if (Engine::SkeletonGraphic* c = cup.Get()) SetStarting(*c, ByLevel(F, "_inactive"));
    if (!drink) return;
    // Handles, not raw pointers, because the tray or the drink can be destroyed before the timer
    // fires. The comparison with Food() also stops an old timer from acting once the tray holds
    // another drink.
    Engine::Ref<TrayCoffeeMachine> self = this;
    Engine::Ref<FoodBase> drinkRef = drink;
    Engine::Rx::Timer(instant ? 0.0f : timeCook)
        .Subscribe([self, drinkRef, F](std::int64_t) {
            // Gone meanwhile (served, thrown away): nothing to make ready.
            if (!self.IsLive() || !drinkRef.IsLive() || self->Food() != drinkRef.Get()) return;
            if (Engine::SkeletonGraphic* c = self->cup.Get()) SetStarting(*c, ByLevel(F, "_ready"));
            Engine::GameObject* container = self->FoodContainer();
            if (!container && !self->ReadyUnderTrayWithoutContainer()) {
                Engine::LogError(fmt::format("tray '{}': no food container for the ready drink", self->name()));
                return;
            }
            Engine::Transform& under = container ? container->transform() : self->transform();
            drinkRef->transform().SetParent(&under, false);
            // First among its siblings, so the others are drawn over the drink.
            drinkRef->transform().SetAsFirstSibling();
        })
        .AddTo(this);
}

void TrayCoffeeMachine::Cooked() {
    if (Engine::SkeletonGraphic* pour = skeletonGraphic.Get()) pour->gameObject().SetActive(false);
    TrayCookGive::Cooked();
}

ENGINE_COMPONENT(TrayCoffeeMachine)
