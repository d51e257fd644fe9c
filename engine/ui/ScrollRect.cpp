/*
 * Scrolls a content element behind a view by dragging, coasting and springing back. Limits are
 * worked out in the view's local space: ContentBounds and ViewBounds feed CalculateOffset, which
 * tells how far the content must move to close a gap at an edge. A drag records its start, then
 * places the content from there on each move; LateUpdate samples velocity during the drag and uses
 * it afterwards. LateUpdate also compares bounds and position with those last recorded and raises
 * onValueChanged, so changes made through the setters are reported there too.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistrar.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine {
namespace {

float& Axis(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }

// Pulls an over-stretched drag back: the further past the edge, the less the content follows the finger.
float Rubber(float over, float viewSize) {
    // The result approaches viewSize but never reaches it: 100 past the edge of a view of 100
    // gives k = 1 - 1 / 1.55, about 35 units.
    if (viewSize <= 0) return 0;
    float k = 1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1);
    return k * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards target, reaching it in about smoothTime.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps omega finite when smoothTime is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        speed = (dt > 0) ? (result - target) / dt : 0;
    }
    return result;
}

}  // namespace

// Without a viewport the element's own rectangle serves as the view.
RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = ViewRect();
    if (!v) return {};
    Rect r = v->rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (!c || !v) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    // Inverted limits, so the first corner replaces them. Taking extremes over four corners also
    // covers rotated content.
    Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
             {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (auto& w : corners) {
        Vector3 l = v->transform().InverseTransformPoint(w);
        b.min = {std::min(b.min.x, l.x), std::min(b.min.y, l.y)};
        b.max = {std::max(b.max.x, l.x), std::max(b.max.y, l.y)};
    }
    // Content smaller than the view sits in it by its pivot.
    Bounds view = ViewBounds();
    // Padding makes small content count as filling the view, so the edge rules also pull it to its
    // place. With a view of 200, content of 100 and pivot 0, max grows by 100 and min stays.
    for (int a = 0; a < 2; ++a) {
        float excess = Axis(view.size(), a) - Axis(b.size(), a);
        if (excess > 0) {
            float pivot = Axis(c->pivot, a);
            Axis(b.min, a) -= excess * pivot;
            Axis(b.max, a) += excess * (1 - pivot);
        }
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == ScrollMovementType::Unrestricted) return offset;
    Bounds c = ContentBounds(), v = ViewBounds();
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        // Edges as they would be after moving by delta. With a view of 0..200 and content of
        // 0..500, a delta of 30 opens a gap at the low edge and the offset is -30.
        float lo = Axis(c.min, a) + Axis(delta, a), hi = Axis(c.max, a) + Axis(delta, a);
        if (lo > Axis(v.min, a) + 1e-3f) Axis(offset, a) = Axis(v.min, a) - lo;
        else if (hi < Axis(v.max, a) - 1e-3f) Axis(offset, a) = Axis(v.max, a) - hi;
    }
    return offset;
}

Vector2 ScrollRect::ContentPosition() const {
    RectTransform* c = content.Get();
    if (!c) return {};
    return {c->transform().localPosition.x, c->transform().localPosition.y};
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    auto& lp = c->transform().localPosition;
    // An axis with scrolling turned off keeps its position.
    if (horizontal) lp.x = position.x;
    if (vertical) lp.y = position.y;
}

Vector2 ScrollRect::ViewToContentParent(Vector2 d) const {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (!c || !v) return d;
    Transform* parent = c->transform().parent();
    if (!parent || parent == &v->transform()) return d;
    // Converts a displacement, not a point: subtracting the converted origin cancels the
    // translation and leaves rotation and scale.
    Vector3 a = parent->InverseTransformPoint(v->transform().TransformPoint({0, 0, 0}));
    Vector3 b = parent->InverseTransformPoint(v->transform().TransformPoint({d.x, d.y, 0}));
    return {b.x - a.x, b.y - a.y};
}

float ScrollRect::NormalizedAxis(int a) const {
    Bounds c = ContentBounds(), v = ViewBounds();
    float hidden = Axis(c.size(), a) - Axis(v.size(), a);
    // Content that fits has no range to divide by, so the answer is just 0 or 1.
    if (hidden <= 1e-3f) return Axis(v.min, a) > Axis(c.min, a) + 1e-3f ? 1.0f : 0.0f;
    // With a view of 0..200 and content of -75..225, 100 units are hidden and 75 of them lie below
    // the view, giving 0.75.
    return (Axis(v.min, a) - Axis(c.min, a)) / hidden;
}

void ScrollRect::SetNormalizedAxis(float value, int a) {
    Bounds c = ContentBounds(), v = ViewBounds();
    float hidden = Axis(c.size(), a) - Axis(v.size(), a);
    // NormalizedAxis solved for the content's low edge. The value is not clamped, so one outside
    // 0..1 places the content past an edge.
    float wantedMin = Axis(v.min, a) - value * hidden;
    Vector2 d;
    Axis(d, a) = wantedMin - Axis(c.min, a);
    if (std::fabs(Axis(d, a)) < 0.01f) return;
    Vector2 p = ContentPosition() + ViewToContentParent(d);
    RectTransform* ct = content.Get();
    if (!ct) return;
    auto& lp = ct->transform().localPosition;
    // Written directly and not through SetContentPosition, so it also moves an axis whose
    // scrolling is turned off.
    if (a == 0) lp.x = p.x;
    else lp.y = p.y;
    Axis(velocity, a) = 0;
}

Vector2 ScrollRect::normalizedPosition() const { return {NormalizedAxis(0), NormalizedAxis(1)}; }
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedAxis(value.x, 0);
    SetNormalizedAxis(value.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    // Stops coasting before any drag has begun; dragging_ is left alone.
    velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !ViewRect()) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*ViewRect(), eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    pointerStartLocal_ = local;
    contentStartPosition_ = ContentPosition();
    // Set only once the start point is known, since OnDrag measures from it.
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*ViewRect(), eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    // Measured from the start of the drag, so rounding errors do not pile up from move to move.
    Vector2 position = contentStartPosition_ + ViewToContentParent(local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - ContentPosition());
    position = position + offset;
    if (movementType == ScrollMovementType::Elastic) {
        Bounds v = ViewBounds();
        // offset has put the content back at the edge; this lets part of the stretch through. An
        // offset of -100 in a view of 100 leaves the content about 35 past it.
        for (int a = 0; a < 2; ++a)
            if (Axis(offset, a) != 0) Axis(position, a) -= Rubber(Axis(offset, a), Axis(v.size(), a));
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left) return;
    // velocity is kept, so that the content can coast on.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    // Otherwise an old drag or old motion would resume when the component is enabled again.
    dragging_ = false;
    velocity = {};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime;
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity != Vector2{})) {
        Vector2 position = ContentPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == ScrollMovementType::Elastic && Axis(offset, a) != 0) {
                float speed = Axis(velocity, a);
                Axis(position, a) =
                    SmoothDamp(Axis(position, a), Axis(position, a) + Axis(offset, a), speed, elasticity, dt);
                // Speeds below 1 unit per second drop to zero, so that the motion comes to an end.
                if (std::fabs(speed) < 1) speed = 0;
                Axis(velocity, a) = speed;
            } else if (inertia) {
                // The power makes the slowdown independent of frame length: a rate of 0.1 leaves a
                // tenth of the speed after one second.
                Axis(velocity, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(Axis(velocity, a)) < 1) Axis(velocity, a) = 0;
                Axis(position, a) += Axis(velocity, a) * dt;
            } else {
                Axis(velocity, a) = 0;
            }
        }
        // Checked again after the move, since coasting may have carried the content past an edge.
        if (movementType == ScrollMovementType::Clamped)
            position = position + CalculateOffset(position - ContentPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vector2 fresh = (ContentPosition() - prevPosition_) / dt;
        // Smooths jitter: a frame of 0.02 s takes a fifth of the fresh speed, and one of 0.1 s or
        // longer takes it whole. Holding still during a drag lets the velocity fade.
        float t = Mathf::Clamp01(dt * 10);
        velocity = velocity + (fresh - velocity) * t;
    }
    Bounds c = ContentBounds(), v = ViewBounds();
    Vector2 p = ContentPosition();
    // Runs after the velocity sample, which needs the previous position. The first pass only
    // records, without an event.
    if (!hasPrev_ || !(c == prevContent_) || !(v == prevView_) || p != prevPosition_) {
        if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
        hasPrev_ = true;
        prevContent_ = c;
        prevView_ = v;
        // p was read before the event, so a listener that moves the content causes another event
        // on the next pass.
        prevPosition_ = p;
    }
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::ScrollRect)
