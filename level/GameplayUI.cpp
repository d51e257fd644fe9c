#include "level/GameplayUI.h"

ENGINE_COMPONENT(GameplayUI)
