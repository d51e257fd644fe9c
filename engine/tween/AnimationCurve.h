#pragma once
// A keyframe curve made in the editor (easing curves of buttons and trays): cubic Hermite between keys,
// flat outside them.
#include <vector>

#include "engine/base/Fields.h"
#include "engine/base/JsonFwd.h"

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    Keyframe() = default;
    Keyframe(float time, float value, float inTangent = 0, float outTangent = 0)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}
    bool operator==(const Keyframe&) const = default;

    ENGINE_FIELDS(Keyframe, time, value, inTangent, outTangent)
};

struct AnimationCurve {
    std::vector<Keyframe> keys;  // in time order

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

    // The value at time t; the first key's value before it, the last key's after it, 0 without keys. An
    // infinite tangent makes a step (the earlier key's value holds until the next key).
    float Evaluate(float t) const;
    // As an ease: t in [0, 1] is mapped onto the keys' time span. A curve without keys eases linearly.
    float EvaluateAsEase(float t) const;

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    bool operator==(const AnimationCurve&) const = default;

    ENGINE_FIELDS(AnimationCurve, keys)
};

}  // namespace Engine
