#pragma once
#include "engine/base/Enum.h"

namespace Panterra::GameData {

// The one step of a factory-made tween sequence.
ENGINE_ENUM(ESequenceType, int, (PunchScale, 0), (PunchPosition, 1), (Scale, 2), (Move, 3), (LocalMove, 4), (Fade, 5),
            (FillAmount, 6), (Path, 7))

}  // namespace Panterra::GameData
