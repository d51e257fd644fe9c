/*
 * Start reads the player's pan level once into machineUserData, which then decides how many spots
 * show and which animation names are played. SetFood switches skeleton to the "a" animation of
 * that level and RemoveFood back to "b".
 */
#include "kitchen/tray/TrayEscargotPan.h"

#include "engine/core/ComponentRegistrar.h"
#include "kitchen/KitchenPlayerData.h"
#include "kitchen/machine/MachineController.h"

std::string TrayEscargotPan::SpotAnimation(const char* suffix) const {
    // Level 2 with suffix "a" gives "snailspot_lvl2a".
    return "snailspot_lvl" + std::to_string(machineUserData) + suffix;
}

void TrayEscargotPan::Start() {
    TrayCookProduct::Start();
    MachineController* machines = Machines();
    const bool hasPan = machines && machines->GetMachineInstance(Panterra::GameData::EMachine::EscargotPan);
    if (hasPan) {
        auto entry = Brasswick::Panterra::Core::PlayerData::MachineEntry("EscargotPan");
        // A player without an entry counts as level 0, which falls under "any other level" below
        // and shows all three spots.
        machineUserData = entry ? entry->value : 0;
    }
    // One spot at level 1, two at level 2, all three at any other level; none without an escargot pan.
    const std::size_t shown = !hasPan ? 0 : machineUserData == 1 ? 1 : machineUserData == 2 ? 2 : 3;
    const std::string loop = SpotAnimation("b");
    for (std::size_t i = 0; i < animController.size(); ++i) {
        AnimationGraphicController* spot = animController[i].Get();
        if (!spot) continue;
        // Spots are chosen by list position, and an empty slot still uses up its place: at level 2
        // positions 0 and 1 loop and position 2 is hidden.
        spot->gameObject().SetActive(i < shown);
        if (i < shown) spot->PlayAnimationWithName(loop, true);
    }
}

void TrayEscargotPan::SetFood(Brasswick::Panterra::Core::Food::FoodBase* newFood, float timeCook, float timeBurn) {
    TrayCookProduct::SetFood(newFood, timeCook, timeBurn);
    if (!newFood) return;
    if (AnimationGraphicController* s = skeleton.Get()) s->PlayAnimationWithName(SpotAnimation("a"), true);
}

void TrayEscargotPan::RemoveFood(Brasswick::Panterra::Core::Food::FoodBase* removed) {
    TrayCookProduct::RemoveFood(removed);
    if (AnimationGraphicController* s = skeleton.Get()) s->PlayAnimationWithName(SpotAnimation("b"), true);
}

ENGINE_COMPONENT(TrayEscargotPan)
