#pragma once
// The standard easing set, by name (data and scene assets name eases as these texts).
#include "engine/base/Enum.h"

namespace Engine {

ENGINE_ENUM(Ease, int, (Unset, 0), (Linear, 1), (InSine, 2), (OutSine, 3), (InOutSine, 4), (InQuad, 5), (OutQuad, 6),
            (InOutQuad, 7), (InCubic, 8), (OutCubic, 9), (InOutCubic, 10), (InQuart, 11), (OutQuart, 12),
            (InOutQuart, 13), (InQuint, 14), (OutQuint, 15), (InOutQuint, 16), (InExpo, 17), (OutExpo, 18),
            (InOutExpo, 19), (InCirc, 20), (OutCirc, 21), (InOutCirc, 22), (InElastic, 23), (OutElastic, 24),
            (InOutElastic, 25), (InBack, 26), (OutBack, 27), (InOutBack, 28), (InBounce, 29), (OutBounce, 30),
            (InOutBounce, 31))

// The eased fraction of t in [0, 1] (t is clamped first). Every ease maps 0 to 0 and 1 to 1; back and elastic
// eases overshoot in between. Unset eases linearly.
float EaseValue(Ease ease, float t);

}  // namespace Engine
