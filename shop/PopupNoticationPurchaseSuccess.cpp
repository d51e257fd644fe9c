#include "shop/PopupNoticationPurchaseSuccess.h"

ENGINE_COMPONENT(PopupNoticationPurchaseSuccess)
