/*
 * Checks the control points against the order, then evaluates the curve as their sum, weighted by
 * Bernstein.
 */
#include "foundation/utility/Bezier2.h"

#include <stdexcept>

#include "engine/base/Format.h"

namespace VeloraModule::BezierCurves {

Bezier2::Bezier2(EBezier type, const std::vector<Engine::Vector2>& control) {
    const int order = static_cast<int>(type);
    if (order < 1 || order > 31)
        throw std::invalid_argument(
            Engine::Format("Number control can not be greater than {0} or less than {1}.", 31, 1));
    if (static_cast<int>(control.size()) != order + 1)
        throw std::invalid_argument(Engine::Format("Number element of Control need equals to {0}", order + 1));
    Control = control;
}

Engine::Vector2 Bezier2::Position(float t) const {
    t = Engine::Mathf::Clamp01(t);
    const int k = static_cast<int>(Control.size());
    Engine::Vector2 p;
    // The degree is one less than the number of points. Four points at t = 0.5 get the weights
    // 0.125, 0.375, 0.375 and 0.125, which add up to 1.
    for (int i = 0; i < k; ++i) p = p + Control[static_cast<std::size_t>(i)] * Bernstein(k - 1, i, t);
    return p;
}

}  // namespace VeloraModule::BezierCurves
