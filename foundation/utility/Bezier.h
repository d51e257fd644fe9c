#pragma once
// Bezier curves of any order from 1 to 31, by Bernstein polynomials over a fixed factorial table.
#include <array>

#include "engine/base/Enum.h"

namespace VeloraModule::BezierCurves {

// The order of a curve; other orders are passed as plain numbers.
ENGINE_ENUM(EBezier, int, (Cubic, 3))

class Bezier {
public:
    // n! for n = 0 to 32.
    static const std::array<double, 33> FactorialTable;

    // The binomial coefficient n over i, from the table (std::out_of_range beyond it).
    static double Ni(int n, int i);
    // The Bernstein basis polynomial i of degree n at t.
    static float Bernstein(int n, int i, float t);
};

}  // namespace VeloraModule::BezierCurves
