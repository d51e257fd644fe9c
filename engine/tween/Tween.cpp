/*
 * Builds tweens and holds the step types that carry them out. A builder checks its target, then
 * constructs a step inside the returned Tweener without reading the value to animate. Begin later
 * takes the start value, and Apply writes the value for a fraction k. Begin has to come first: in
 * transform steps it also caches the pointer that ApplyLive and Direct rely on. Image steps check
 * their handle on every Apply instead.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

namespace Engine {

Tweener::Tweener(float duration) : duration_(duration) {
    if (!(duration_ > 0)) duration_ = 0;  // negative and NaN durations run as instant steps
}

Tweener& Tweener::SetEase(Ease ease) {
    ease_ = ease;
    curve_.reset();
    return *this;
}

Tweener& Tweener::SetEase(const AnimationCurve& curve) {
    // Takes a private copy, so later edits to the caller's curve do not reach this tween.
    curve_ = std::make_shared<const AnimationCurve>(curve);
    return *this;
}

namespace Tween {
namespace {

// Rounds each axis to a whole unit, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// Throwing here makes a builder fail before any step exists. The null test must stay ahead of the
// dereference.
GameObject& CheckTarget(Transform* target) {
    if (!target) throw std::invalid_argument("tween target is empty");
    GameObject& g = target->gameObject();
    if (g.IsDestroyed()) throw std::invalid_argument("tween target '" + g.name + "' is destroyed");
    return g;
}

// The step's own move into a box, for the most derived type `Self`.
template <class Self, class Base>
class Boxed : public Base {
public:
    using Base::Base;
    // Only the derived type knows which move constructor to run. The source is left moved-from but
    // still constructed; TweenStepBox::Take destroys it afterwards.
    void MoveTo(void* at) noexcept override { new (at) Self(std::move(static_cast<Self&>(*this))); }
};

Image& CheckTarget(Image* target) {
    if (!target) throw std::invalid_argument("tween target is empty");
    if (target->IsDestroyed()) throw std::invalid_argument("tween target image is destroyed");
    return *target;
}

enum class Channel { LocalScale, LocalPosition, WorldPosition };

// Holds the game object weakly and caches the transform found by the last tr(), so that ApplyLive
// can write without resolving the handle.
class TransformStep : public TweenStep {
public:
    explicit TransformStep(GameObject& g) : go_(&g) {}
    bool TargetAlive() const override { return go_.IsLive(); }
    const Object* Target() const override { return go_.Get(); }

protected:
    // The live target's field of a local channel.
    Vector3* LocalField(Channel c) const {
        // Any channel but LocalScale yields the position field, so a caller must rule out
        // WorldPosition first, as LocalDirect does.
        return c == Channel::LocalScale ? &live_->localScale : &live_->localPosition;
    }
    // The target's transform, or nullptr once it is freed; remembered for ApplyLive.
    Transform* tr() const {
        GameObject* g = go_.Get();
        live_ = g ? &g->transform() : nullptr;
        return live_;
    }
    Ref<GameObject> go_;
    mutable Transform* live_ = nullptr;  // as of the last tr(): Begin always calls it
};

// A transform step's Apply and ApplyLive around its own non-virtual Set(Transform&, k).
template <class Self>
class TransformBoxed : public Boxed<Self, TransformStep> {
public:
    using Boxed<Self, TransformStep>::Boxed;
    void Apply(float k) final {
        if (Transform* t = this->tr()) static_cast<Self&>(*this).Set(*t, k);
    }
    // Uses the cached pointer without asking the handle, so the target must not have been freed
    // since the last tr(). Null means that tr() found no target.
    void ApplyLive(float k) final {
        if (Transform* t = this->live_) static_cast<Self&>(*this).Set(*t, k);
    }

protected:
    // A local field written straight by the sequence, from `from` with `to` (an end value or a strength):
    // only for a live target's local position or scale, unsnapped; Form::None otherwise.
    TweenDirect LocalDirect(Channel c, bool snap, TweenDirect::Form form, Vector3 from, Vector3 to) const {
        TweenDirect d;
        // Snapped values need rounding and world positions need SetPosition; a plain field write
        // does neither.
        if (snap || !this->live_ || c == Channel::WorldPosition) return d;
        d.field = this->LocalField(c);
        d.form = form;
        d.from = from;
        d.to = to;
        return d;
    }
};

Vector3 Read(Transform& t, Channel c) {
    switch (c) {
        case Channel::LocalScale: return t.localScale;
        case Channel::LocalPosition: return t.localPosition;
        case Channel::WorldPosition: return t.position();
    }
    return {};
}
void Write(Transform& t, Channel c, Vector3 v) {
    switch (c) {
        case Channel::LocalScale: t.localScale = v; break;
        case Channel::LocalPosition: t.localPosition = v; break;
        case Channel::WorldPosition: t.SetPosition(v); break;
    }
}

class VectorToStep final : public TransformBoxed<VectorToStep> {
public:
    VectorToStep(GameObject& g, Channel c, Vector3 to, bool snap)
        : TransformBoxed(g), channel_(c), snap_(snap), to_(to) {}
    void Begin(bool relative) override {
        if (Transform* t = tr()) {
            // From a start of 2 with a value of 5, an absolute step ends at 5 and a relative one
            // at 7. to_ stays as given, so another Begin would work from the target's value at
            // that time.
            from_ = Read(*t, channel_);
            end_ = relative ? from_ + to_ : to_;
        }
    }
    void Set(Transform& t, float k) {
        // k is not clamped: from 0 to 10, an overshooting k of 1.1 writes 11. Snapping rounds the
        // written value alone, so from_ and end_ keep their fractions.
        Vector3 v = from_ + (end_ - from_) * k;
        Write(t, channel_, snap_ ? Snap(v) : v);
    }
    TweenDirect Direct() const override { return LocalDirect(channel_, snap_, TweenDirect::Form::Line, from_, end_); }

private:
    Channel channel_;
    bool snap_;
    Vector3 from_, end_;  // what Apply reads first, then what only Begin does
    Vector3 to_;
};

class PunchStep final : public TransformBoxed<PunchStep> {
public:
    PunchStep(GameObject& g, Channel c, Vector3 strength, int vibrato, float elasticity, bool snap)
        : TransformBoxed(g),
          channel_(c),
          strength_(strength),
          vibrato_(vibrato),
          elasticity_(elasticity),
          snap_(snap) {}
    // The relative flag has no effect here, because a strength is already an offset from the
    // start.
    void Begin(bool) override {
        if (Transform* t = tr()) from_ = Read(*t, channel_);
    }
    void Set(Transform& t, float k) {
        // The offset is zero at k = 1, so the last write is from_ itself, rounded when snapping.
        Vector3 v = from_ + PunchOffset(strength_, k, vibrato_, elasticity_);
        Write(t, channel_, snap_ ? Snap(v) : v);
    }
    TweenDirect Direct() const override {
        TweenDirect d = LocalDirect(channel_, snap_, TweenDirect::Form::Punch, from_, strength_);
        if (d.form == TweenDirect::Form::None) return d;
        d.vibrato = vibrato_;
        d.elasticity = elasticity_;
        return d;
    }

private:
    Channel channel_;
    Vector3 strength_, from_;
    int vibrato_;
    float elasticity_;
    bool snap_;
};

// Follows a curve through the start position and the given points. The curve is built in Begin
// because its first point is where the target stands at that moment.
class PathStep final : public TransformBoxed<PathStep> {
public:
    PathStep(GameObject& g, Channel c, std::vector<Vector3> points, int resolution)
        : TransformBoxed(g), channel_(c), resolution_(resolution), points_(std::move(points)) {}
    void Begin(bool relative) override {
        Transform* t = tr();
        if (!t) return;
        Vector3 start = Read(*t, channel_);
        std::vector<Vector3> all;
        all.reserve(points_.size() + 1);
        all.push_back(start);
        // Relative points are offsets from the start, not from the point before: a start of 1 with
        // points 2 and 4 passes through 3 and 5.
        for (auto& p : points_) all.push_back(relative ? start + p : p);
        path_ = CatmullRomPath(std::move(all), resolution_);
    }
    void Set(Transform& t, float k) { Write(t, channel_, path_.PointAt(k)); }
    TweenDirect Direct() const override {
        TweenDirect d;
        if (!live_ || channel_ == Channel::LocalScale) return d;
        d.form = channel_ == Channel::WorldPosition ? TweenDirect::Form::WorldPath : TweenDirect::Form::LocalPath;
        d.transform = live_;
        // Points into this step, so it must not be used after the step is moved or destroyed.
        d.path = &path_;
        return d;
    }

private:
    Channel channel_;
    int resolution_;  // beside the channel: the step must fit its box
    std::vector<Vector3> points_;
    CatmullRomPath path_;
};

// Interpolates the angle as a plain number, with no search for the shorter way: from 350 to 10 it
// turns back through 340 degrees, and from 0 to 720 it makes two full turns.
class RotateZStep final : public TransformBoxed<RotateZStep> {
public:
    RotateZStep(GameObject& g, float to) : TransformBoxed(g), to_(to) {}
    void Begin(bool relative) override {
        if (Transform* t = tr()) {
            from_ = t->localEulerAngles.z;
            end_ = relative ? from_ + to_ : to_;
        }
    }
    void Set(Transform& t, float k) { t.localEulerAngles.z = from_ + (end_ - from_) * k; }

private:
    float to_, from_ = 0, end_ = 0;
};

enum class ImageChannel { Alpha, Fill };

class ImageFloatStep final : public Boxed<ImageFloatStep, TweenStep> {
public:
    ImageFloatStep(Image& img, ImageChannel c, float to) : img_(&img), channel_(c), to_(to) {}
    bool TargetAlive() const override { return img_.IsLive(); }
    const Object* Target() const override { return img_.Get(); }
    void Begin(bool relative) override {
        if (Image* i = img_.Get()) {
            from_ = channel_ == ImageChannel::Alpha ? i->color.a : i->fillAmount;
            end_ = relative ? from_ + to_ : to_;
        }
    }
    void Apply(float k) override {
        Image* i = img_.Get();
        if (!i) return;
        float v = from_ + (end_ - from_) * k;
        // Fill is clamped at the write, not in end_: a relative 0.8 from 0.5 aims at 1.3, so the
        // image is full from k = 0.625 on. Alpha is written unclamped.
        if (channel_ == ImageChannel::Alpha) i->color.a = v;
        else i->fillAmount = Mathf::Clamp01(v);
    }

private:
    Ref<Image> img_;
    ImageChannel channel_;
    float to_, from_ = 0, end_ = 0;
};

class ImageColorStep final : public Boxed<ImageColorStep, TweenStep> {
public:
    ImageColorStep(Image& img, Color to) : img_(&img), to_(to) {}
    bool TargetAlive() const override { return img_.IsLive(); }
    const Object* Target() const override { return img_.Get(); }
    // to_ is the end colour itself in relative steps too.
    void Begin(bool) override {
        if (Image* i = img_.Get()) from_ = i->color;
    }
    void Apply(float k) override {
        if (Image* i = img_.Get())
            i->color = {from_.r + (to_.r - from_.r) * k, from_.g + (to_.g - from_.g) * k,
                        from_.b + (to_.b - from_.b) * k, from_.a + (to_.a - from_.a) * k};
    }

private:
    Ref<Image> img_;
    Color to_, from_;
};

// Animates a value reached through callbacks. hasOwner_ is kept beside the handle to tell a step
// that never had an owner, which always counts as alive, from one whose owner is gone.
class FloatStep final : public Boxed<FloatStep, TweenStep> {
public:
    FloatStep(std::function<float()> get, std::function<void(float)> set, float to, Object* owner)
        : get_(std::move(get)), set_(std::move(set)), to_(to), hasOwner_(owner != nullptr) {
        if (owner) owner_ = Ref<Object>(owner);
    }
    bool TargetAlive() const override { return !hasOwner_ || owner_.IsLive(); }
    const Object* Target() const override { return owner_.Get(); }
    void Begin(bool relative) override {
        // The getter runs once per Begin. Later values come from from_ and end_, so a change made
        // elsewhere is overwritten by the next Apply.
        from_ = get_();
        end_ = relative ? from_ + to_ : to_;
    }
    void Apply(float k) override { set_(from_ + (end_ - from_) * k); }

private:
    std::function<float()> get_;
    std::function<void(float)> set_;
    float to_, from_ = 0, end_ = 0;
    bool hasOwner_;
    Ref<Object> owner_;
};

}  // namespace

Vector3 PunchOffset(Vector3 strength, float t, int vibrato, float elasticity) {
    // Written as !(t > 0) so that NaN gives no offset either. Eases that leave the range on either
    // side also get zero.
    if (!(t > 0) || t >= 1) return {};
    // Each vibration is two half swings, one out and one to the far side. The floor of 1 leaves a
    // single outward swing when vibrato is zero or negative.
    const int halves = std::max(1, 2 * vibrato);
    // With vibrato 1, elasticity 0.5 and strength 10: at t = 0.25 the sine is 1 and the fade 0.75,
    // giving 7.5; at t = 0.75 the sine of -1 is halved and the fade is 0.25, giving -1.25.
    float w = std::sin(Mathf::PI * static_cast<float>(halves) * t);
    if (w < 0) w *= Mathf::Clamp01(elasticity);
    return strength * ((1 - t) * w);
}

Tweener PunchScale(Transform* target, Vector3 strength, float duration, int vibrato, float elasticity) {
    GameObject& g = CheckTarget(target);
    return Tweener::Of<PunchStep>(duration, g, Channel::LocalScale, strength, vibrato, elasticity, false);
}

Tweener PunchPosition(Transform* target, Vector3 strength, float duration, int vibrato, float elasticity,
                      bool snapping) {
    GameObject& g = CheckTarget(target);
    return Tweener::Of<PunchStep>(duration, g, Channel::LocalPosition, strength, vibrato, elasticity, snapping);
}

Tweener ScaleTo(Transform* target, Vector3 endValue, float duration) {
    GameObject& g = CheckTarget(target);
    return Tweener::Of<VectorToStep>(duration, g, Channel::LocalScale, endValue, false);
}

Tweener MoveTo(Transform* target, Vector3 endValue, float duration, bool snapping) {
    GameObject& g = CheckTarget(target);
    // A sequence has to call this step even when it does not snap, since LocalDirect refuses the
    // world channel.
    return Tweener::Of<VectorToStep>(duration, g, Channel::WorldPosition, endValue, snapping);
}

Tweener LocalMoveTo(Transform* target, Vector3 endValue, float duration, bool snapping) {
    GameObject& g = CheckTarget(target);
    return Tweener::Of<VectorToStep>(duration, g, Channel::LocalPosition, endValue, snapping);
}

Tweener PathTo(Transform* target, std::vector<Vector3> points, float duration, int resolution) {
    GameObject& g = CheckTarget(target);
    // One point is enough, because Begin puts the start position in front of it.
    if (points.empty()) throw std::invalid_argument("a path needs at least one point");
    return Tweener::Of<PathStep>(duration, g, Channel::WorldPosition, std::move(points), resolution);
}

Tweener LocalPathTo(Transform* target, std::vector<Vector3> points, float duration, int resolution) {
    GameObject& g = CheckTarget(target);
    if (points.empty()) throw std::invalid_argument("a path needs at least one point");
    return Tweener::Of<PathStep>(duration, g, Channel::LocalPosition, std::move(points), resolution);
}

Tweener RotateZTo(Transform* target, float endDegrees, float duration) {
    GameObject& g = CheckTarget(target);
    return Tweener::Of<RotateZStep>(duration, g, endDegrees);
}

Tweener FadeTo(Image* target, float endAlpha, float duration) {
    Image& i = CheckTarget(target);
    return Tweener::Of<ImageFloatStep>(duration, i, ImageChannel::Alpha, endAlpha);
}

Tweener FillAmountTo(Image* target, float endValue, float duration) {
    Image& i = CheckTarget(target);
    return Tweener::Of<ImageFloatStep>(duration, i, ImageChannel::Fill, endValue);
}

Tweener ColorTo(Image* target, Color endValue, float duration) {
    Image& i = CheckTarget(target);
    return Tweener::Of<ImageColorStep>(duration, i, endValue);
}

Tweener FloatTo(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration,
                Object* owner) {
    // An empty function would otherwise throw only when the step runs, far from the call that
    // built it.
    if (!getter || !setter) throw std::invalid_argument("a float tween needs a getter and a setter");
    if (owner && owner->IsDestroyed()) throw std::invalid_argument("tween owner is destroyed");
    return Tweener::Of<FloatStep>(duration, std::move(getter), std::move(setter), endValue, owner);
}

SequenceRef Play(Tweener tween) {
    SequenceRef s = Sequence::Create();
    s->Append(std::move(tween));
    return s;
}

}  // namespace Tween
}  // namespace Engine
