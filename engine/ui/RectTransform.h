#pragma once
// The rectangle of a UI element, laid out from its parent's rectangle by anchors and pivot.
// The element's local position is its pivot's place in the parent.
#include "engine/core/GameObject.h"

namespace Engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    ENGINE_FIELDS(RectTransform, anchorMin, anchorMax, pivot, sizeDelta)

    enum class Axis { Horizontal, Vertical };

    // In local coordinates: x, y are the lower-left corner relative to the pivot.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 out[4]) const;
    bool ContainsWorldPoint(Vector3 world) const;

private:
    Rect ParentRect() const;
};

}  // namespace Engine
