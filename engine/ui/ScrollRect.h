#pragma once
// A scroll view: dragging moves `content` inside `viewport` (its own rectangle when none is set). Released,
// the content glides on with its velocity (slowing by decelerationRate per second) and, when elastic,
// springs back inside the view. Positions are the content's local position; bounds are in the viewport's
// space. Scrolling runs in real time (unscaled frame time), like all input.
#include "engine/base/Enum.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

ENGINE_ENUM(ScrollMovementType, int, (Unrestricted, 0), (Elastic, 1), (Clamped, 2))

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Ref<RectTransform> viewport;
    ENGINE_FIELDS(ScrollRect, content, horizontal, vertical, movementType, elasticity, inertia, decelerationRate,
                  viewport)

    Vector2 velocity;
    UIEvent<Vector2> onValueChanged;  // the normalised position, after a frame in which the content moved

    // 0 at the left / bottom edge of the content, 1 at the right / top.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    void StopMovement() { velocity = {}; }
    bool isDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnDisable() override;

    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;

private:
    RectTransform* ViewRect() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    Vector2 ContentPosition() const;
    Vector2 ViewToContentParent(Vector2 viewDelta) const;
    float NormalizedAxis(int axis) const;
    void SetNormalizedAxis(float value, int axis);

    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    bool hasPrev_ = false;
    Vector2 prevPosition_;
    Bounds prevContent_, prevView_;
};

}  // namespace Engine
