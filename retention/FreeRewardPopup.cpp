#include "retention/FreeRewardPopup.h"

ENGINE_COMPONENT(FreeRewardPopup)
