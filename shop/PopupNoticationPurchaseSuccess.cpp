/*
 * Registers the purchase notice as a component, with its behaviour inherited from PopupBase.
 */
#include "shop/PopupNoticationPurchaseSuccess.h"
#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(PopupNoticationPurchaseSuccess)
