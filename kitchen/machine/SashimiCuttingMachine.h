#pragma once
// The sashimi board: tapped to cut; it shows the iced fish until a tap and the cut fish (with the knife)
// until completion, both pictures by machine level, and places its cuts into its own trays, also when
// another board of the same type stands first in the kitchen.
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "foundation/animation/AnimationGraphicController.h"
#include "kitchen/machine/ClickSpawnMachineOneClock.h"

namespace Brasswick::Panterra::Core::Machine {

class SashimiCuttingMachine : public ClickSpawnMachineOneClock {
public:
    Engine::Ref<Engine::GameObject> IcedObject, CutObject;
    std::vector<std::string> foodCutSprite, foodIcedSprite;  // by machine level
    Engine::Ref<Engine::Image> foodCutImage, iceImage;
    Engine::Ref<AnimationGraphicController> knifeAnim;  // optional
    ENGINE_FIELDS_BASE(SashimiCuttingMachine, ClickSpawnMachineOneClock, IcedObject, CutObject, foodCutSprite,
                       foodIcedSprite, foodCutImage, iceImage, knifeAnim)

    // The pictures, and the placing offsets of its sashimi trays.
    void Init() override;
    void SpawnFood() override;
    void SpawnComplete() override;

protected:
    void SpawnOne() override;

private:
    void ShowCut(bool cut);
};

}  // namespace Brasswick::Panterra::Core::Machine
