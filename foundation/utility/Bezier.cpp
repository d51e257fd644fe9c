/*
 * Computes the weight a Bezier curve gives to each control point. Bernstein multiplies a power of
 * t, a power of 1 - t and the binomial coefficient from Ni, which in turn divides entries of the
 * factorial table. The work is done in double, and only the finished weight is narrowed to float.
 */
#include "foundation/utility/Bezier.h"

#include <cmath>

namespace VeloraModule::BezierCurves {

// The index is n, so entry 5 is 120. A 64-bit integer would overflow from 21! on; a double holds
// the values exactly up to 22! and rounded after that.
const std::array<double, 33> Bezier::FactorialTable = {1.0,
                                                       1.0,
                                                       2.0,
                                                       6.0,
                                                       24.0,
                                                       120.0,
                                                       720.0,
                                                       5040.0,
                                                       40320.0,
                                                       362880.0,
                                                       3628800.0,
                                                       39916800.0,
                                                       479001600.0,
                                                       6227020800.0,
                                                       87178291200.0,
                                                       1307674368000.0,
                                                       20922789888000.0,
                                                       355687428096000.0,
                                                       6402373705728000.0,
                                                       121645100408832000.0,
                                                       2432902008176640000.0,
                                                       51090942171709440000.0,
                                                       1124000727777607680000.0,
                                                       25852016738884976640000.0,
                                                       620448401733239439360000.0,
                                                       15511210043330985984000000.0,
                                                       403291461126605635584000000.0,
                                                       10888869450418352160768000000.0,
                                                       304888344611713860501504000000.0,
                                                       8841761993739701954543616000000.0,
                                                       265252859812191058636308480000000.0,
                                                       8222838654177922817725562880000000.0,
                                                       263130836933693530167218012160000000.0};

double Bezier::Ni(int n, int i) {
    // A negative k turns into a huge index, so an i below 0 or above n also ends in
    // std::out_of_range instead of a read outside the table.
    auto at = [](int k) { return FactorialTable.at(static_cast<std::size_t>(k)); };
    // For n = 3 and i = 1 this is 6 / (1 * 2) = 3.
    return at(n) / (at(i) * at(n - i));
}

float Bezier::Bernstein(int n, int i, float t) {
    const double td = t;
    // At the ends of the curve a power can be 0 to the 0. Both cases are set to 1, so the first
    // weight at t = 0 and the last at t = 1 are exactly 1.
    const double a = (i == 0 && t == 0) ? 1.0 : std::pow(td, i);
    const double b = (n == i && t == 1) ? 1.0 : std::pow(1.0 - td, n - i);
    // For n = 3, i = 1 and t = 0.5: 0.25 * 0.5 * 3 = 0.375.
    return static_cast<float>(b * a * Ni(n, i));
}

}  // namespace VeloraModule::BezierCurves
