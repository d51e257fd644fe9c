#include "app/StartController.h"

ENGINE_COMPONENT(StartController)
