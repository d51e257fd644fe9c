#pragma once
#include "engine/base/Enum.h"

namespace VeloraModule::Loading {

// How the loading bar moves: with the engine's load progress, or with a timed fake progress.
ENGINE_ENUM(ELoadingType, int, (Async, 0), (Fake, 1))

}  // namespace VeloraModule::Loading
