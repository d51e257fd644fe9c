/*
 * Registers the component, with the full types of its forward-declared references included.
 */
#include "map/UserInfoUi.h"

#include "engine/core/ComponentRegistrar.h"
#include "map/CountryMenu.h"
#include "retention/LifeButton.h"
#include "retention/LivesController.h"

ENGINE_COMPONENT(UserInfoUi)
