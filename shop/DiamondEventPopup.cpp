#include "shop/DiamondEventPopup.h"

ENGINE_COMPONENT(DiamondEventPopup)
