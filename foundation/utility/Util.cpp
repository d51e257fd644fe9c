/*
 * Holds the non-template helpers: moving a point between UI elements, splitting a total into
 * random parts, writing short time texts and storing flags as integers. SwitchToRectTransform2
 * builds on ConvertRectTransform, and GenerateRandom finishes through Shuffle; otherwise the
 * helpers are independent and keep no state of their own here.
 */
#include "foundation/utility/Util.h"

#include <cstdint>
#include <stdexcept>

#include "engine/base/Format.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"

namespace VeloraModule::Utility {

// Adds the pivot's offset inside the rectangle to the world position. Where xMin is -width *
// pivot.x the offset cancels: width 100, pivot 0.5 and xMin -50 add 0.
Engine::Vector2 Util::ConvertRectTransform(const Engine::RectTransform* target) {
    // Overlay canvas: a world point is its own screen point.
    Engine::Vector3 p = target->transform().position();
    Engine::Rect r = target->rect();
    Engine::Vector2 v = target->pivot;
    return {r.width * v.x + r.xMin() + p.x, v.y * r.height + r.yMin() + p.y};
}

Engine::Vector2 Util::SwitchToRectTransform2(const Engine::RectTransform* from, const Engine::RectTransform* to) {
    Engine::Vector2 screen = ConvertRectTransform(from);
    Engine::Transform& tt = to->transform();
    // The screen point on the plane of `to`, in its local space.
    Engine::Vector3 local = tt.InverseTransformPoint({screen.x, screen.y, tt.position().z});
    Engine::Rect r = to->rect();
    Engine::Vector2 v = to->pivot;
    // Takes off the same pivot offset that ConvertRectTransform adds, this time for the target's
    // own rectangle.
    return {local.x - (r.width * v.x + r.xMin()), local.y - (v.y * r.height + r.yMin())};
}

// Draws one number per part, scales the draws to the total, then hands out or takes back single
// units until the sum matches.
std::vector<int> Util::GenerateRandom(int param, int minValueOf, int maxValueOf, int numberDevide) {
    const int n = numberDevide;
    const int lo = minValueOf, hi = maxValueOf;
    if (n <= 0) return {};
    // The parts together can't exceed hi * n, so the total is capped there; the product is taken
    // in 64 bits because it can overflow an int.
    const std::int64_t cap64 = std::min<std::int64_t>(static_cast<std::int64_t>(hi) * n, param);
    if (cap64 < n) return std::vector<int>(static_cast<std::size_t>(n), 1);
    const int cap = static_cast<int>(cap64);
    if (lo > hi)
        throw std::invalid_argument("GenerateRandom: minValueOf " + std::to_string(lo) + " is above maxValueOf " +
                                    std::to_string(hi));
    // Three as the minimum for 4 parts needs 12, so a cap of 10 throws.
    if (static_cast<std::int64_t>(lo) * n > cap)
        throw std::invalid_argument("GenerateRandom: " + std::to_string(n) + " parts of at least " +
                                    std::to_string(lo) + " do not fit in " + std::to_string(cap));

    std::vector<int> draws(static_cast<std::size_t>(n));
    std::int64_t sum = 0;
    for (auto& d : draws) {
        d = Engine::Random::Range(0, cap);
        sum += d;
    }
    std::vector<int> values(static_cast<std::size_t>(n));
    // Dividing by f scales the draws to cap: draws 2, 3, 5 with cap 20 give f = 0.5 and parts 4,
    // 6, 10.
    const float f = static_cast<float>(sum) / static_cast<float>(cap);
    bool mark = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // When each draw is 0, f is 0 too, so the division is skipped and the parts start at 1.
        int v = sum == 0 ? 0 : static_cast<int>(static_cast<float>(draws[i]) / f);
        values[i] = v;
        if (v == 0) {
            values[i] = 1;
            mark = true;
        } else if (v > lo) {
            // Once a zero part has been raised to 1, later parts above lo give up one unit to make
            // up for it.
            if (mark) values[i] = v - 1;
            if (values[i] > hi) values[i] = hi;
        }
    }
    std::int64_t total = 0;
    for (int v : values) total += v;
    std::int64_t rest = cap - total;
    // Rounding down and clipping at hi leave units over. They go round one at a time to parts
    // below hi, and since cap is at most hi * n there is room for them.
    while (rest > 0)
        for (auto& v : values) {
            if (rest == 0) break;
            if (v < hi) {
                ++v;
                --rest;
            }
        }
    while (rest < 0)
        for (auto& v : values) {
            if (rest == 0) break;
            if (v != lo) {
                --v;
                ++rest;
            }
        }
    // Leftover units reach the front parts first, so the order is mixed before returning.
    return Shuffle(values);
}

bool Util::HasInternet() {
    return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

// 3725 gives "1h2m5s"; 90000, which is 25 hours, gives "1h0m0s" because whole days are dropped.
std::string Util::ConvertTimeRemain(int timeValue) {
    // The parts of a time span: hours of the day, minutes, seconds (all negative for a negative span).
    const int h = (timeValue / 3600) % 24;
    const int m = (timeValue / 60) % 60;
    const int s = timeValue % 60;
    if (h > 0) return Engine::Format("{0}h{1}m{2}s", h, m, s);
    if (m > 0) return Engine::Format("{0}m{1}s", m, s);
    return Engine::Format("{0}s", s);
}

std::string Util::GetRandomNotificationContent(const std::vector<std::string>* listContent) {
    if (!listContent || listContent->empty()) return "";
    Engine::Random::Generator rng = Engine::Random::NewGenerator();
    return (*listContent)[static_cast<std::size_t>(rng.Range(0, static_cast<int>(listContent->size())))];
}

void Util::SetBool(const std::string& key, bool state) { Engine::PlayerPrefs::SetInt(key, state ? 1 : 0); }

// A missing key reads as 0 and so as false.
bool Util::GetBool(const std::string& key) { return Engine::PlayerPrefs::GetInt(key, 0) == 1; }

}  // namespace VeloraModule::Utility
