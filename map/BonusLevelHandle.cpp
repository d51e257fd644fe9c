#include "map/BonusLevelHandle.h"

ENGINE_COMPONENT(BonusLevelHandle)
