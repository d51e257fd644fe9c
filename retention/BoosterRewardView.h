#pragma once
// One booster of a reward: its picture and its count ("x3").
#include <string>

#include "engine/core/GameObject.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class BoosterRewardView : public Engine::Component {
public:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> value;
    ENGINE_FIELDS(BoosterRewardView, icon, value)

    void Initialize(const std::string& sprite, int count);
};
