#pragma once
// A path through points as a Catmull-Rom curve, walked at constant speed: the arc length is measured with
// `resolution` samples per segment, and a fraction of the path is a fraction of that length.
#include <vector>

#include "engine/base/Math.h"

namespace Engine {

class CatmullRomPath {
public:
    CatmullRomPath() = default;
    // The curve passes through every point, in order; the ends are extended by mirroring their neighbour.
    CatmullRomPath(std::vector<Vector3> points, int resolution = 10);

    // The point at a fraction of the path's length (clamped to [0, 1]).
    Vector3 PointAt(float fraction) const;
    // The point on segment i (from point i to point i + 1) at the segment's own parameter u in [0, 1].
    Vector3 SegmentPoint(std::size_t i, float u) const;
    // The fraction of the path's length at which it passes point i.
    float FractionAtPoint(std::size_t i) const;
    float Length() const { return length_; }
    const std::vector<Vector3>& Points() const { return points_; }

private:
    std::vector<Vector3> points_;
    int resolution_ = 10;
    std::vector<float> cumulative_;  // arc length at each sample, segment by segment
    float length_ = 0;
};

}  // namespace Engine
