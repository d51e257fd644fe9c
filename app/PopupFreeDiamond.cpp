#include "app/PopupFreeDiamond.h"
#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(PopupFreeDiamond)
