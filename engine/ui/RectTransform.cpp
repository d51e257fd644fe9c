/*
 * Derives a UI element's rectangle from its parent's rectangle, anchors, pivot and size delta.
 * Nothing is cached: rect() asks ParentRect(), which asks the parent's rect(), and so on up to an
 * object whose parent is absent or has no rectangle. Setters change only sizeDelta or the local
 * position.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistrar.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace Engine {

Rect RectTransform::ParentRect() const {
    if (GameObject* p = gameObject().parent())
        if (auto* prt = p->GetComponent<RectTransform>()) return prt->rect();
    // A root element lays out in the canvas's reference area, or the screen.
    Vector2 size{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    if (auto* scaler = GetComponent<CanvasScaler>()) size = scaler->referenceResolution;
    // Centred on the origin, as for a parent with pivot 0.5.
    return {-size.x / 2, -size.y / 2, size.x, size.y};
}

Rect RectTransform::rect() const {
    Rect pr = ParentRect();
    // Anchors stretched from 0 to 1 in a parent 800 wide with sizeDelta.x = -20 give 780; equal
    // anchors leave sizeDelta as the size.
    float w = pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    float h = pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect pr = ParentRect();
    // Solves rect() for sizeDelta. The pivot stays put, so the element grows around it.
    if (axis == Axis::Horizontal) sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
}

Vector2 RectTransform::anchoredPosition() const {
    Rect pr = ParentRect();
    // The reference point lies between the anchors at the pivot's fraction.
    float rx = pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x);
    float ry = pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
    return {transform().localPosition.x - rx, transform().localPosition.y - ry};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    // Moving by the difference avoids working out the reference point again.
    Vector2 cur = anchoredPosition();
    transform().localPosition.x += p.x - cur.x;
    transform().localPosition.y += p.y - cur.y;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = transform().TransformPoint({r.xMin(), r.yMin()});
    out[1] = transform().TransformPoint({r.xMin(), r.yMax()});
    out[2] = transform().TransformPoint({r.xMax(), r.yMax()});
    out[3] = transform().TransformPoint({r.xMax(), r.yMin()});
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
    Vector3 local = transform().InverseTransformPoint(world);
    return rect().Contains({local.x, local.y});
}

}  // namespace Engine

ENGINE_COMPONENT(Engine::RectTransform)
