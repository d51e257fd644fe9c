#pragma once
// A path through points as a Catmull-Rom curve, walked at constant speed: the arc length is measured with
// `resolution` samples per segment, and a fraction of the path is a fraction of that length.
#include <cstddef>
#include <vector>

#include "engine/base/Math.h"

namespace Engine {

class CatmullRomPath {
public:
    // What PointAt reads of a path, as plain pointers into its storage: a pass over many paths keeps these
    // beside its own record and streams the arrays without reaching the path object. Valid while the path
    // lives unchanged.
    struct View {
        const Vector3* points = nullptr;
        const float* cumulative = nullptr;  // arc length at each sample (count - 1) * resolution + 1 of them
        std::size_t count = 0;
        int resolution = 1;
        float length = 0;
    };

    CatmullRomPath() = default;
    // The curve passes through every point, in order; the ends are extended by mirroring their neighbour.
    CatmullRomPath(std::vector<Vector3> points, int resolution = 10);

    // The point at a fraction of the path's length (clamped to [0, 1]).
    Vector3 PointAt(float fraction) const { return PointAt(Arrays(), fraction); }
    // The same for a path's view: the same point, bit for bit.
    static Vector3 PointAt(const View& path, float fraction);
    // The point on segment i (from point i to point i + 1) at the segment's own parameter u in [0, 1].
    Vector3 SegmentPoint(std::size_t i, float u) const { return SegmentPoint(points_.data(), points_.size(), i, u); }
    // The fraction of the path's length at which it passes point i.
    float FractionAtPoint(std::size_t i) const;
    float Length() const { return length_; }
    const std::vector<Vector3>& Points() const { return points_; }
    View Arrays() const { return {points_.data(), cumulative_.data(), points_.size(), resolution_, length_}; }

private:
    static Vector3 SegmentPoint(const Vector3* points, std::size_t n, std::size_t i, float u);

    std::vector<Vector3> points_;
    int resolution_ = 10;
    std::vector<float> cumulative_;  // arc length at each sample, segment by segment
    float length_ = 0;
};

}  // namespace Engine
