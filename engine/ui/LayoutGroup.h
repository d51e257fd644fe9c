#pragma once
// Rows and columns of UI elements. A layout group places its active children (those with a rectangle) one
// after another, `spacing` apart, inside its padding, keeping their own sizes; the block as a whole and each
// child across the row are placed by `childAlignment`. Layouts are applied at the end of every frame and on
// demand (LayoutRebuilder).
#include "engine/base/Enum.h"
#include "engine/core/GameObject.h"

namespace Engine {

class RectTransform;

ENGINE_ENUM(TextAnchor, int, (UpperLeft, 0), (UpperCenter, 1), (UpperRight, 2), (MiddleLeft, 3), (MiddleCenter, 4),
            (MiddleRight, 5), (LowerLeft, 6), (LowerCenter, 7), (LowerRight, 8))

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    ENGINE_FIELDS(RectOffset, left, right, top, bottom)
};

class LayoutGroup : public Component {
public:
    static constexpr ComponentKind kComponentKind = ComponentKind::LayoutGroup;
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void SetLayout() = 0;
    virtual Vector2 PreferredSize() const = 0;
    // The active children with a rectangle, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool reverseArrangement = false;
    void SetLayout() override;
    Vector2 PreferredSize() const override;

protected:
    virtual int MainAxis() const = 0;  // 0 along x, 1 along y
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    ENGINE_FIELDS(HorizontalLayoutGroup, padding, childAlignment, spacing, reverseArrangement)

protected:
    int MainAxis() const override { return 0; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    ENGINE_FIELDS(VerticalLayoutGroup, padding, childAlignment, spacing, reverseArrangement)

protected:
    int MainAxis() const override { return 1; }
};

ENGINE_ENUM(FitMode, int, (Unconstrained, 0), (MinSize, 1), (PreferredSize, 2))

// Sizes its element to what its layout group (or text) prefers.
class ContentSizeFitter : public Component {
public:
    static constexpr ComponentKind kComponentKind = ComponentKind::ContentSizeFitter;
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    ENGINE_FIELDS(ContentSizeFitter, horizontalFit, verticalFit)

    void SetLayout();
};

namespace LayoutRebuilder {
// Applies size fitters (innermost first) and layout groups (outermost first) in the subtree, at once.
void ForceRebuildLayoutImmediate(RectTransform& root);
// Every active layout of the loaded scenes; the frame loop runs it at the end of each frame. It reads the
// world's list of layout components, so a scene without layouts pays nothing and no frame allocates.
void RebuildAll();
}  // namespace LayoutRebuilder

}  // namespace Engine
