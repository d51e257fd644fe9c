/*
 * Evaluates a keyframe curve by finding the two keys around a time and blending their values and
 * tangents with the cubic Hermite polynomials. EvaluateAsEase stretches a 0 to 1 fraction over the
 * keys' time span and then uses Evaluate.
 */
#include "engine/tween/AnimationCurve.h"

#include <cmath>

#include "engine/base/Math.h"

namespace Engine {

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    std::size_t i = 1;
    while (i < keys.size() && keys[i].time < t) ++i;
    // With keys in time order, a.time < t <= b.time holds here; the early returns above guarantee
    // a key on both sides.
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time, hence the factor dt. Flat keys (0, 0) and (2, 10) at t
    // = 1 give s = 0.5, h01 = 0.5 and the value 5.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float AnimationCurve::EvaluateAsEase(float t) const {
    if (keys.empty()) return t;
    float t0 = keys.front().time, t1 = keys.back().time;
    return Evaluate(t0 + Mathf::Clamp01(t) * (t1 - t0));
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0;
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({Keyframe(timeStart, valueStart, 0, 0), Keyframe(timeEnd, valueEnd, 0, 0)});
}

}  // namespace Engine
