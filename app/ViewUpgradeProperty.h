#pragma once
// A row of the upgrade confirmation: a value of the current level beside the next level's.
#include <string>

#include "engine/core/GameObject.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class ViewUpgradeProperty : public Engine::Component {
public:
    Engine::Ref<Engine::Image> currentIcon;
    Engine::Ref<Engine::Text> currentValue;
    Engine::Ref<Engine::Image> nextIcon;
    Engine::Ref<Engine::Text> nextValue;
    ENGINE_FIELDS(ViewUpgradeProperty, currentIcon, currentValue, nextIcon, nextValue)

    void Initialized(const std::string& currentIcon, float currentValue, const std::string& nextIcon, float nextValue);
    // Hides the row.
    void Deinitialized();
};
