/*
 * Registers CanvasScaler through the engine's component macro.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(Engine::CanvasScaler)
