/*
 * Registers the component, whose only state is the observable minutes left.
 */
#include "map/BonusLevelHandle.h"
#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(BonusLevelHandle)
