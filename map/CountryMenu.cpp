/*
 * Registers the component; the map and shop includes complete types the header only declares.
 */
#include "map/CountryMenu.h"

#include "engine/core/ComponentRegistrar.h"
#include "map/LevelButtonContainer.h"
#include "map/ScrollViewLayout.h"
#include "map/UpgradeRestaurantButton.h"
#include "retention/CupcakeShopButton.h"

ENGINE_COMPONENT(CountryMenu)
