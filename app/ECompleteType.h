#pragma once
#include "engine/base/Enum.h"

namespace VeloraModule::Loading {

// How the loading screen ends: by itself (None, Instant) or when the player presses the skip button.
ENGINE_ENUM(ECompleteType, int, (None, 0), (Instant, 1), (AnyKey, 2))

}  // namespace VeloraModule::Loading
