#pragma once
// One light of the combo meter: its normal look, or its freeze-combo look while that booster is in use.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {
class Image;
}

class ComboElement : public Engine::Component {
public:
    std::vector<std::string> elementSprites;  // normal, freeze combo
    Engine::Ref<Engine::Image> elementImage;
    ENGINE_FIELDS(ComboElement, elementSprites, elementImage)

    void Start() override;
};
