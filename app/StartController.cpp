#include "app/StartController.h"
#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(StartController)
