#pragma once
// An empty marker of the menu's UI.
#include "engine/core/GameObject.h"

class MenuUI : public Engine::Component {
public:
    ENGINE_FIELDS(MenuUI)
};
