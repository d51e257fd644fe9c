#include "level/GameplayUI.h"
#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(GameplayUI)
