#pragma once
// The soup pot: tapped to cook; the chowder and the lid show while it cooks, the water after. Chowder and
// water pictures follow the level of its food.
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "kitchen/machine/ClickSpawnMachineOneClock.h"

namespace Brasswick::Panterra::Core::Machine {

class SoupPotMachine : public ClickSpawnMachineOneClock {
public:
    Engine::Ref<Engine::Image> manhattanChowder, PotTop, waterSoup;
    std::vector<std::string> manhattanChowderSpritesLevel, waterSoupSpriteLevel;  // by food level
    ENGINE_FIELDS_BASE(SoupPotMachine, ClickSpawnMachineOneClock, manhattanChowder, PotTop, waterSoup,
                       manhattanChowderSpritesLevel, waterSoupSpriteLevel)

    void Init() override;
    void SpawnFood() override;
    void SpawnComplete() override;
    void SetManhattanChowderSprite();
};

}  // namespace Brasswick::Panterra::Core::Machine
