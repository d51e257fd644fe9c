#pragma once
// A 2D Bezier curve through its control points.
#include <vector>

#include "engine/base/Math.h"
#include "foundation/utility/Bezier.h"

namespace VeloraModule::BezierCurves {

class Bezier2 : public Bezier {
public:
    // std::invalid_argument for an order outside 1 to 31, or a point count other than order + 1.
    Bezier2(EBezier type, const std::vector<Engine::Vector2>& control);

    std::vector<Engine::Vector2> Control;

    // The point at t, clamped to [0, 1]: the first control point at 0, the last at 1.
    Engine::Vector2 Position(float t) const;
    int ControlLength() const { return static_cast<int>(Control.size()) - 1; }
};

}  // namespace VeloraModule::BezierCurves
