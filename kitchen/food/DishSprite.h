#pragma once
// A dish picture that follows the player's level of a machine.
#include <string>
#include <vector>

#include "data/gamedata/EMachine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Brasswick::Panterra::Core::Food {

class DishSprite : public Engine::Component {
public:
    Engine::Ref<Engine::Image> dishImage;
    ::Panterra::GameData::EMachine machine = ::Panterra::GameData::EMachine::None;
    std::vector<std::string> dishSprite;  // per machine level
    ENGINE_FIELDS(DishSprite, dishImage, machine, dishSprite)

    void Init();
};

}  // namespace Brasswick::Panterra::Core::Food
