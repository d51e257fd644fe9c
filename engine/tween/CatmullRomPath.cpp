#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace Engine {

CatmullRomPath::CatmullRomPath(std::vector<Vector3> points, int resolution)
    : points_(std::move(points)), resolution_(std::max(1, resolution)) {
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

Vector3 CatmullRomPath::SegmentPoint(std::size_t i, float u) const {
    const std::size_t n = points_.size();
    if (n == 0) return {};
    if (n == 1) return points_[0];
    i = std::min(i, n - 2);
    Vector3 p1 = points_[i], p2 = points_[i + 1];
    Vector3 p0 = i > 0 ? points_[i - 1] : p1 * 2 - p2;
    Vector3 p3 = i + 2 < n ? points_[i + 2] : p2 * 2 - p1;
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

Vector3 CatmullRomPath::PointAt(float fraction) const {
    if (points_.empty()) return {};
    if (points_.size() == 1 || length_ <= 0) return fraction >= 1 ? points_.back() : points_.front();
    fraction = Mathf::Clamp01(fraction);
    if (fraction >= 1) return points_.back();
    float target = fraction * length_;
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), target);
    std::size_t k = static_cast<std::size_t>(it - cumulative_.begin());  // first sample beyond target
    if (k == 0) return points_.front();
    if (k >= cumulative_.size()) return points_.back();
    float a = cumulative_[k - 1], b = cumulative_[k];
    float within = b > a ? (target - a) / (b - a) : 0;
    std::size_t sample = k - 1;  // sample index along the whole path
    std::size_t seg = sample / resolution_;
    float u = (static_cast<float>(sample % resolution_) + within) / resolution_;
    return SegmentPoint(seg, u);
}

float CatmullRomPath::FractionAtPoint(std::size_t i) const {
    if (points_.size() < 2 || length_ <= 0) return 0;
    if (i >= points_.size() - 1) return 1;
    return cumulative_[i * resolution_] / length_;
}

}  // namespace Engine
