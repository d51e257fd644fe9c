/*
 * Registers the popup as an engine component; its behaviour is PopupBase's.
 */
#include "shop/DiamondEventPopup.h"
#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(DiamondEventPopup)
