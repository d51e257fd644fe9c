/*
 * Samples the curve once in the constructor into a table of running arc lengths, then finds
 * positions by distance from it. PointAt searches the table for the two samples around the wanted
 * length, turns the place between them into a segment and a parameter, and evaluates the curve
 * there. FractionAtPoint reads the same table from a point to its share of the length.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace Engine {

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, int resolution)
    : points_(std::move(points)), resolution_(std::max(1, resolution)) {
    // Below two points the table stays empty and the length 0; PointAt and FractionAtPoint both
    // return before they would read it.
    if (points_.size() < 2) return;
    const std::size_t segments = points_.size() - 1;
    cumulative_.reserve(segments * resolution_ + 1);
    cumulative_.push_back(0);
    Vector3 prev = points_.front();
    for (std::size_t s = 0; s < segments; ++s)
        for (int k = 1; k <= resolution_; ++k) {
            Vector3 p = SegmentPoint(s, static_cast<float>(k) / resolution_);
            length_ += Vector3::Distance(prev, p);
            cumulative_.push_back(length_);
            prev = p;
        }
}

Vector3 CatmullRomPath::SegmentPoint(const Vector3* points, std::size_t n, std::size_t i, float u) {
    if (n == 0) return {};
    if (n == 1) return points[0];
    i = std::min(i, n - 2);
    Vector3 p1 = points[i], p2 = points[i + 1];
    Vector3 p0 = i > 0 ? points[i - 1] : p1 * 2 - p2;
    Vector3 p3 = i + 2 < n ? points[i + 2] : p2 * 2 - p1;
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

Vector3 CatmullRomPath::PointAt(const View& path, float fraction) {
    const std::size_t n = path.count;
    if (n == 0) return {};
    if (n == 1 || path.length <= 0) return fraction >= 1 ? path.points[n - 1] : path.points[0];
    fraction = Mathf::Clamp01(fraction);
    if (fraction >= 1) return path.points[n - 1];
    const std::size_t samples = (n - 1) * static_cast<std::size_t>(path.resolution) + 1;
    float target = fraction * path.length;
    // Searching for the first sample strictly beyond the target means that, among equal lengths
    // from coinciding points, the last one becomes k - 1.
    const float* it = std::upper_bound(path.cumulative, path.cumulative + samples, target);
    std::size_t k = static_cast<std::size_t>(it - path.cumulative);  // first sample beyond target
    if (k == 0) return path.points[0];
    if (k >= samples) return path.points[n - 1];
    float a = path.cumulative[k - 1], b = path.cumulative[k];
    float within = b > a ? (target - a) / (b - a) : 0;
    std::size_t sample = k - 1;  // sample index along the whole path
    std::size_t seg = sample / path.resolution;
    // With resolution 10, sample 23 and within 0.5 give segment 2 and u = (3 + 0.5) / 10 = 0.35.
    float u = (static_cast<float>(sample % path.resolution) + within) / path.resolution;
    return SegmentPoint(path.points, n, seg, u);
}

float CatmullRomPath::FractionAtPoint(std::size_t i) const {
    if (points_.size() < 2 || length_ <= 0) return 0;
    if (i >= points_.size() - 1) return 1;
    return cumulative_[i * resolution_] / length_;
}

}  // namespace Engine
