#include "app/PopupFreeCoinUpgrade.h"
#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(PopupFreeCoinUpgrade)
