/*
 * Registers the button as a component; its behaviour is BaseButton's.
 */
#include "retention/CupcakeButton.h"

#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(CupcakeButton)
