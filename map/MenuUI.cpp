/*
 * Registers the empty menu marker with the engine's component system.
 */
#include "map/MenuUI.h"

#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(MenuUI)
