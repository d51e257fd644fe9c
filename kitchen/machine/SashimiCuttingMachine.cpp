/*
 * Swaps the board between its iced and cut views as a batch runs. Init sets the pictures and shows
 * the ice, SpawnFood starts the base's cooking and then shows the cut with the knife, and
 * SpawnComplete finishes the batch before the ice returns. SpawnOne sends each food to this board.
 */
#include "kitchen/machine/SashimiCuttingMachine.h"

#include "engine/core/ComponentRegistrar.h"
#include "foundation/button/BaseButton.h"
#include "foundation/core/ServiceLocator.h"
#include "kitchen/LevelTable.h"
#include "kitchen/machine/FoodController.h"
#include "kitchen/tray/TraySashimi.h"

namespace Brasswick::Panterra::Core::Machine {

void SashimiCuttingMachine::ShowCut(bool cut) {
    if (Engine::GameObject* iced = IcedObject.Get()) iced->SetActive(!cut);
    if (Engine::GameObject* cutView = CutObject.Get()) cutView->SetActive(cut);
}

void SashimiCuttingMachine::Init() {
    ClickSpawnMachineOneClock::Init();
    // When AtLevel gives no picture for the level, the image keeps the sprite it already has.
    if (Engine::Image* image = foodCutImage.Get())
        if (const std::string* s = AtLevel(foodCutSprite, level, name(), "foodCutSprite")) image->sprite = *s;
    if (Engine::Image* image = iceImage.Get())
        if (const std::string* s = AtLevel(foodIcedSprite, level, name(), "foodIcedSprite")) image->sprite = *s;
    // Trays of other types are passed over.
    for (const auto& ref : listTray)
        if (auto* tray = dynamic_cast<TraySashimi*>(ref.Get())) tray->InitOffsetValue();
    ShowCut(false);
}

void SashimiCuttingMachine::SpawnFood() {
    ClickSpawnMachineOneClock::SpawnFood();
    ShowCut(true);
    if (AnimationGraphicController* knife = knifeAnim.Get()) knife->PlayAnimationWithName("animation", true);
}

void SashimiCuttingMachine::SpawnOne() {
    // Looked up on first use and kept; a failed lookup is tried again at the next spawn.
    if (!foodController) foodController = FindCache<FoodController>();
    if (FoodController* foods = foodController.Get()) foods->SpawnFoodWithoutFindingMachine(foodType, this);
}

void SashimiCuttingMachine::SpawnComplete() {
    // The batch size is the tray count, not the level: four trays ask for four cuts even at level
    // 1.
    CompleteBatch(static_cast<int>(listTray.size()));
    ShowCut(false);
}

}  // namespace Brasswick::Panterra::Core::Machine

ENGINE_COMPONENT(Brasswick::Panterra::Core::Machine::SashimiCuttingMachine)
