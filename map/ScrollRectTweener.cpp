/*
 * Drives a scroll view's horizontal position with one tween and keeps its handle, so that a new
 * move can stop the one before. Initialize has to hand over the view first; until then
 * ScrollHorizontal changes nothing.
 */
#include "map/ScrollRectTweener.h"

#include "engine/tween/Tween.h"

void ScrollRectTweener::Initialize(Engine::ScrollRect* scrollRect, bool horizontal_, bool vertical_) {
    scrollRect_ = scrollRect;
    horizontal = horizontal_;
    vertical = vertical_;
}

void ScrollRectTweener::Kill() {
    if (running_) running_->Kill();
    running_.Reset();
}

bool ScrollRectTweener::IsMoving() const { return running_ && running_->IsPlaying(); }

void ScrollRectTweener::ScrollHorizontal(float to, float duration) {
    // Comes before the early returns, so an old tween can't overwrite a position set at once.
    Kill();
    Engine::ScrollRect* rect = scrollRect_.Get();
    if (!rect) return;
    if (duration <= 0) {
        rect->SetHorizontalNormalizedPosition(to);
        return;
    }
    // The glide of an earlier fling would fight the move.
    rect->StopMovement();
    // The tween's callbacks hold this reference instead of the tweener, and check it because the
    // view may be destroyed between two steps.
    Engine::Ref<Engine::ScrollRect> ref(rect);
    running_ = Engine::Tween::Play(
        Engine::Tween::FloatTo([ref] { return ref.IsLive() ? ref->horizontalNormalizedPosition() : 0.0f; },
                               [ref](float x) {
                                   if (ref.IsLive()) ref->SetHorizontalNormalizedPosition(x);
                               },
                               to, duration, rect));
}
