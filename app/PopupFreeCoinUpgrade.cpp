#include "app/PopupFreeCoinUpgrade.h"

ENGINE_COMPONENT(PopupFreeCoinUpgrade)
