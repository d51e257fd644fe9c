#pragma once
// One flying reward icon.
#include <string>

#include "engine/core/GameObject.h"

class CollectItemUI : public Engine::Component {
public:
    ENGINE_FIELDS(CollectItemUI)
    // The picture on the icon's image, at the picture's own size.
    void Init(const std::string& icon);
};
