#pragma once
// Single tweens: what a sequence step does to its target. Build one with the functions below and add it to
// a sequence (Sequence::Append, Join, Insert), or run it alone with Tween::Play.
//
// A tween holds its target weakly; when the target is destroyed its sequence dies silently. Start values
// are taken when the step first runs, so a step appended after another starts where that one ended.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace Engine {

class GameObject;
class Transform;
class Image;
class SequenceRef;
class CatmullRomPath;

// What some steps' Apply(t) amounts to, as plain data, so that a sequence writes the value without calling
// the step: the same value, bit for bit, as Apply(t) while the target lives.
//   Line:      *field = from + (to - from) * t
//   Punch:     *field = from + Tween::PunchOffset(to, t, vibrato, elasticity)  (`to` is the strength)
//   LocalPath: transform->localPosition = path->PointAt(t)
//   WorldPath: transform->SetPosition(path->PointAt(t))
// The pointers stay valid while the target lives and the sequence holds the step.
struct TweenDirect {
    enum class Form : std::uint8_t { None, Line, Punch, LocalPath, WorldPath };
    Form form = Form::None;
    int vibrato = 0;
    float elasticity = 0;
    Vector3 from, to;
    Vector3* field = nullptr;
    Transform* transform = nullptr;
    const CatmullRomPath* path = nullptr;
};

// What a step does over its fraction of time t: 0 is its start state, 1 its end state; overshooting eases
// give values outside [0, 1].
class TweenStep {
public:
    virtual ~TweenStep() = default;
    virtual bool TargetAlive() const = 0;
    // The object the step changes (for killing every tween of an object); nullptr for none.
    virtual const Object* Target() const = 0;
    // Takes the start values; relative steps then treat their end value as an offset from the start.
    virtual void Begin(bool relative) = 0;
    virtual void Apply(float t) = 0;
    // Apply while none of the sequence's targets has been destroyed (their destroyed hooks say so, and a
    // destroyed object is freed only later): the step may skip checking its target's handle.
    virtual void ApplyLive(float t) { Apply(t); }
    // What a sequence may do for this step itself, without a call (see TweenDirect); Form::None for a step
    // that must be called. Asked once, after Begin, while the target is alive.
    virtual TweenDirect Direct() const { return {}; }
    // Move-constructs this step at `at` (a TweenStepBox's buffer).
    virtual void MoveTo(void* at) noexcept = 0;
};

// A step held by value: a sequence keeps its steps inside its own entries, so a pass reaches a step without
// a heap block of its own. Every step type fits (checked where it is built).
class TweenStepBox {
public:
    static constexpr std::size_t kCapacity = 128;

    TweenStepBox() = default;
    TweenStepBox(TweenStepBox&& o) noexcept { Take(o); }
    TweenStepBox& operator=(TweenStepBox&& o) noexcept {
        if (this != &o) {
            Reset();
            Take(o);
        }
        return *this;
    }
    ~TweenStepBox() { Reset(); }

    template <class S, class... A>
    void Emplace(A&&... args) {
        static_assert(sizeof(S) <= kCapacity && alignof(S) <= alignof(void*), "a step must fit the box");
        Reset();
        S* step = new (buf_) S(std::forward<A>(args)...);
        // get() reads the step at the buffer's start: single inheritance puts the base there.
        if (static_cast<void*>(static_cast<TweenStep*>(step)) != static_cast<void*>(buf_)) std::terminate();
        full_ = true;
    }
    void Reset() {
        if (full_) get()->~TweenStep();
        full_ = false;
    }
    // The step sits at the start of the buffer (no pointer to follow); nullptr when empty.
    TweenStep* get() const { return full_ ? std::launder(reinterpret_cast<TweenStep*>(buf_)) : nullptr; }
    TweenStep* operator->() const { return get(); }
    explicit operator bool() const { return full_; }

private:
    void Take(TweenStepBox& o) noexcept {
        if (!o.full_) return;
        o.get()->MoveTo(buf_);
        full_ = true;
        o.Reset();
    }
    bool full_ = false;
    alignas(void*) mutable unsigned char buf_[kCapacity];
};

class Tweener {
public:
    // A tween of a step of type S built from args.
    template <class S, class... A>
    static Tweener Of(float duration, A&&... args) {
        Tweener t(duration);
        t.step_.template Emplace<S>(std::forward<A>(args)...);
        return t;
    }
    Tweener(Tweener&&) noexcept = default;
    Tweener& operator=(Tweener&&) noexcept = default;

    // The tween's own ease inside its sequence (linear unless set); the sequence's ease applies on top.
    Tweener& SetEase(Ease ease);
    Tweener& SetEase(const AnimationCurve& curve);
    float duration() const { return duration_; }

private:
    friend class Sequence;
    explicit Tweener(float duration);
    TweenStepBox step_;
    float duration_ = 0;
    Ease ease_ = Ease::Linear;
    std::shared_ptr<const AnimationCurve> curve_;
};

namespace Tween {

// The offset of a punch at fraction t: out towards `strength`, back through the start `vibrato` times,
// the swings to the far side scaled by `elasticity` (0 to 1), shrinking to nothing at t = 1.
Vector3 PunchOffset(Vector3 strength, float t, int vibrato, float elasticity);

// Every builder throws std::invalid_argument for an empty or destroyed target.
Tweener PunchScale(Transform* target, Vector3 strength, float duration, int vibrato = 10, float elasticity = 1);
Tweener PunchPosition(Transform* target, Vector3 strength, float duration, int vibrato = 10, float elasticity = 1,
                      bool snapping = false);
Tweener ScaleTo(Transform* target, Vector3 endValue, float duration);
Tweener MoveTo(Transform* target, Vector3 endValue, float duration, bool snapping = false);
Tweener LocalMoveTo(Transform* target, Vector3 endValue, float duration, bool snapping = false);
// From the world position at the start through every point, as a Catmull-Rom curve at constant speed.
Tweener PathTo(Transform* target, std::vector<Vector3> points, float duration, int resolution = 10);
Tweener LocalPathTo(Transform* target, std::vector<Vector3> points, float duration, int resolution = 10);
Tweener RotateZTo(Transform* target, float endDegrees, float duration);
Tweener FadeTo(Image* target, float endAlpha, float duration);
Tweener FillAmountTo(Image* target, float endValue, float duration);
Tweener ColorTo(Image* target, Color endValue, float duration);
// Any float, through a getter and a setter; the tween dies with `owner` when one is given.
Tweener FloatTo(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration,
                Object* owner = nullptr);

// A one-step sequence of the tween, playing.
SequenceRef Play(Tweener tween);

}  // namespace Tween
}  // namespace Engine
