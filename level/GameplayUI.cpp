#include "level/GameplayUI.h"

#include "engine/ui/Canvas.h"
#include "foundation/button/BaseButton.h"

ENGINE_COMPONENT(GameplayUI)
