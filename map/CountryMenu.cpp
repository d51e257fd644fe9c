#include "map/CountryMenu.h"

#include "app/UpgradeRestaurantButton.h"
#include "engine/core/ComponentRegistrar.h"
#include "map/LevelButtonContainer.h"
#include "map/ScrollViewLayout.h"
#include "retention/CupcakeShopButton.h"

ENGINE_COMPONENT(CountryMenu)
