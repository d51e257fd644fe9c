#pragma once
// A row of the top-level information: one value of the item's last level.
#include <string>

#include "engine/core/GameObject.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class UpgradePropertyMax : public Engine::Component {
public:
    Engine::Ref<Engine::Image> currentIcon;
    Engine::Ref<Engine::Text> currentValue;
    ENGINE_FIELDS(UpgradePropertyMax, currentIcon, currentValue)

    void Initialized(const std::string& currentIcon, float currentValue);
};
