/*
 * Registers the popup, which adds nothing of its own to PopupBase.
 */
#include "retention/FreeRewardPopup.h"
#include "engine/core/ComponentRegistrar.h"

ENGINE_COMPONENT(FreeRewardPopup)
