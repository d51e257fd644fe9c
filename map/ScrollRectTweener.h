#pragma once
// Moves a scroll view's horizontal normalised position smoothly, on the engine's tweens. The road's scroll
// view owns one; the reward fly-ins and the gates use it to bring an object into view. A new move replaces
// one still running. The move dies with the scroll view.
#include "engine/tween/Sequence.h"
#include "engine/ui/ScrollRect.h"

class ScrollRectTweener {
public:
    // The scroll view to move and its drag flags as they were when it was handed over.
    void Initialize(Engine::ScrollRect* scrollRect, bool horizontal, bool vertical);

    // From the current position to `to` over `duration` seconds (at once for 0 or less); nothing without a
    // scroll view.
    void ScrollHorizontal(float to, float duration);
    void Kill();
    bool IsMoving() const;

    Engine::ScrollRect* scrollRect() const { return scrollRect_.Get(); }
    bool horizontal = false;
    bool vertical = false;

private:
    Engine::Ref<Engine::ScrollRect> scrollRect_;
    Engine::SequenceRef running_;
};
