#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/CatmullRomPath.h"

namespace Engine {
namespace {

// Frame-time sums are not exact (3 x 1/60 is not 0.05 in floats): a loop ends within this of its length.
constexpr float kEps = 1e-5f;
// An endless loop shorter than a frame must not spin: beyond this many loops in one pass the rest is dropped.
constexpr int kMaxLoopsPerPass = 10000;
constexpr std::size_t kPrefetchAhead = 8;

// A sequence as the pass advances it without reaching the sequence itself: its clock, its settings for the
// pass, and its one step's direct form. Mode::None: the sequence runs itself.
struct alignas(64) Record {
    enum class Mode : std::uint8_t { None, Line, Punch, LocalPath, WorldPath };
    float position = 0;
    float duration = 0;
    float timeScale = 1;
    float last = 0;     // the step's last value written
    int loopsLeft = 0;  // loop ends the record may run before one that the sequence must run itself
    Mode mode = Mode::None;
    bool unscaled = false;
    std::uint8_t ease = 0;
    struct LineForm {
        Vector3* field;
        Vector3 from, delta;  // delta = end - from, as the step computes it
    };
    struct PunchForm {
        Vector3* field;
        Vector3 from, strength;
        int vibrato;
        float elasticity;
    };
    struct PathForm {
        Transform* transform;
        CatmullRomPath::View path;
    };
    union {
        LineForm line;
        PunchForm punch;
        PathForm path;
    };
    Record() : line{} {}
};
static_assert(sizeof(Record) == 64, "a record is one cache line");
static_assert(static_cast<int>(Ease::InOutBounce) <= 255, "an ease fits a record's byte");

struct Driver {
    // In creation order; records[i] belongs to list[i].
    std::vector<std::shared_ptr<Sequence>> list;
    std::vector<Record> records;
    // Sequences killed since the last sweep: a pass with none leaves the list alone rather than
    // walking every sequence a second time.
    std::size_t killed = 0;
    bool ticking = false;
};
Driver& TheDriver() {
    static Driver d;
    return d;
}

void FrameTick() { Sequence::Tick(Time::deltaTime, Time::unscaledDeltaTime); }
FrameSystem tweenSystem{FramePhase::Tweens, 0, &FrameTick};

StaticReset reset{[] {
    // Moved out first: a sequence's callbacks may hold things whose destruction reaches back here.
    auto old = std::move(TheDriver().list);
    TheDriver().list.clear();
    TheDriver().records.clear();
    TheDriver().killed = 0;
    TheDriver().ticking = false;
    old.clear();
}};

}  // namespace

// ---- SequenceRef ---------------------------------------------------------------------------------

Sequence* SequenceRef::Get() const {
    auto sp = p_.lock();
    // The driver keeps the sequence until its next pass, so the pointer outlives this call.
    return (sp && sp->IsActive()) ? sp.get() : nullptr;
}

Sequence& SequenceRef::Value() const {
    Sequence* p = Get();
    if (!p) detail::ThrowDead("use of an empty sequence handle");
    return *p;
}

// ---- SequenceList --------------------------------------------------------------------------------

bool SequenceList::Remove(const SequenceRef& s) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->SameAs(s)) {
            items_.erase(it);
            return true;
        }
    return false;
}

bool SequenceList::Contains(const SequenceRef& s) const {
    if (!s) return false;
    for (auto& r : items_)
        if (r.SameAs(s)) return true;
    return false;
}

std::vector<SequenceRef> SequenceList::Alive() {
    Compact();
    return items_;
}

std::size_t SequenceList::Count() {
    Compact();
    return items_.size();
}

void SequenceList::Compact() {
    std::erase_if(items_, [](const SequenceRef& r) { return !r; });
}

// ---- Sequence: building --------------------------------------------------------------------------

void Sequence::EntryList::Insert(Entry&& e) {
    std::size_t pos = count_;
    while (pos > 0 && e.start < (*this)[pos - 1].start) --pos;
    if (count_ == 0) {
        first_ = std::move(e);
    } else if (pos == 0) {
        rest_.insert(rest_.begin(), std::move(first_));
        first_ = std::move(e);
    } else {
        rest_.insert(rest_.begin() + static_cast<std::ptrdiff_t>(pos - 1), std::move(e));
    }
    ++count_;
}

SequenceRef Sequence::Create() {
    std::shared_ptr<Sequence> s(new Sequence());
    Driver& drv = TheDriver();
    s->slot_ = static_cast<std::uint32_t>(drv.list.size());
    drv.list.push_back(s);
    try {
        drv.records.emplace_back();
    } catch (...) {
        drv.list.pop_back();
        throw;
    }
    SequenceRef r;
    r.p_ = s;
    return r;
}

Sequence::~Sequence() { ForgetTargets(); }

void Sequence::WatchTarget(const Object* target) {
    if (!target) return;
    if (target->IsDestroyed()) {
        linkDied_ = true;
        return;
    }
    for (auto& w : watches_)
        if (w.target.GetUnchecked() == target) return;  // one hook per object
    // The hook only sets a flag; a sequence's hooks are removed when it is killed or freed.
    auto* object = const_cast<Object*>(target);
    Object::HookId id = object->AddLifeHook(LifeEvent::Destroyed, [this] { MarkDied(); });
    watches_.push_back({Ref<Object>(object), id});
}

void Sequence::MarkDied() {
    Settle();
    linkDied_ = true;
}

void Sequence::ForgetTargets() {
    for (auto& w : watches_)
        if (Object* o = w.target.Get()) o->RemoveLifeHook(w.hook);
    watches_.clear();
}

void Sequence::CheckBuilding() const {
    if (killed_) throw std::logic_error("a killed sequence cannot change");
    if (started_) throw std::logic_error("a sequence cannot change once it has started");
}

void Sequence::Add(float at, Tweener&& t) {
    CheckBuilding();
    if (!t.step_) throw std::invalid_argument("empty tween");
    at = std::max(0.0f, at);
    Entry e;
    e.start = at;
    e.duration = t.duration_;
    e.step = std::move(t.step_);
    if (!e.step->TargetAlive()) linkDied_ = true;
    else WatchTarget(e.step->Target());
    e.ease = t.ease_;
    e.curve = std::move(t.curve_);
    entries_.Insert(std::move(e));
    duration_ = std::max(duration_, at + t.duration_);
    lastTweenStart_ = at;
}

void Sequence::AddCallback(float at, Callback fn) {
    CheckBuilding();
    at = std::max(0.0f, at);
    Entry e;
    e.start = at;
    e.callback = std::move(fn);
    entries_.Insert(std::move(e));
    duration_ = std::max(duration_, at);
}

void Sequence::Shift(float by) {
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].start += by;
    duration_ += by;
    lastTweenStart_ += by;
}

Sequence& Sequence::Append(Tweener tween) {
    Add(duration_, std::move(tween));
    return *this;
}
Sequence& Sequence::Join(Tweener tween) {
    Add(lastTweenStart_, std::move(tween));
    return *this;
}
Sequence& Sequence::Insert(float atTime, Tweener tween) {
    Add(atTime, std::move(tween));
    return *this;
}
Sequence& Sequence::Prepend(Tweener tween) {
    CheckBuilding();
    Shift(tween.duration());
    Add(0, std::move(tween));
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    CheckBuilding();
    if (seconds > 0) duration_ += seconds;
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    CheckBuilding();
    if (seconds > 0) Shift(seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(Callback fn) {
    AddCallback(duration_, std::move(fn));
    return *this;
}
Sequence& Sequence::InsertCallback(float atTime, Callback fn) {
    AddCallback(atTime, std::move(fn));
    return *this;
}

// ---- Sequence: settings --------------------------------------------------------------------------

Sequence& Sequence::SetEase(Ease ease) {
    Settle();
    ease_ = ease;
    curve_.reset();
    return *this;
}
Sequence& Sequence::SetEase(const AnimationCurve& curve) {
    Settle();
    curve_ = std::make_shared<const AnimationCurve>(curve);
    return *this;
}
Sequence& Sequence::SetLoops(int loops) {
    Settle();
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    return *this;
}
Sequence& Sequence::SetRelative(bool relative) {
    Settle();
    relative_ = relative;
    return *this;
}
Sequence& Sequence::SetDelay(float seconds) {
    Settle();
    delay_ = seconds > 0 ? seconds : 0;
    return *this;
}
Sequence& Sequence::SetUpdate(bool ignoreTimeScale) {
    Settle();
    unscaled_ = ignoreTimeScale;
    return *this;
}
Sequence& Sequence::SetTimeScale(float scale) {
    Settle();
    timeScale_ = scale;
    return *this;
}
Sequence& Sequence::SetAutoKill(bool autoKill) {
    Settle();
    autoKill_ = autoKill;
    return *this;
}
Sequence& Sequence::SetLink(GameObject* owner) {
    Settle();
    if (hasLink_ && link_.Get() != owner) {
        // The previous link no longer counts; the tweens' targets still do.
        GameObject* old = link_.Get();
        bool oldIsTarget = false;
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].step && old && entries_[i].step->Target() == old) oldIsTarget = true;
        if (old && !oldIsTarget) {
            for (auto it = watches_.begin(); it != watches_.end(); ++it)
                if (it->target.GetUnchecked() == old) {
                    old->RemoveLifeHook(it->hook);
                    watches_.erase(it);
                    break;
                }
        }
    }
    hasLink_ = owner != nullptr;
    link_ = owner;
    if (owner && !killed_) WatchTarget(owner);
    return *this;
}
Sequence& Sequence::KeepAlive(std::shared_ptr<void> resource) {
    if (resource && !killed_) kept_.push_back(std::move(resource));
    return *this;
}
Sequence& Sequence::SetCallback(Callback& slot, Callback fn) {
    Settle();
    slot = std::move(fn);
    return *this;
}
Sequence& Sequence::OnStart(Callback fn) { return SetCallback(onStart_, std::move(fn)); }
Sequence& Sequence::OnPlay(Callback fn) { return SetCallback(onPlay_, std::move(fn)); }
Sequence& Sequence::OnPause(Callback fn) { return SetCallback(onPause_, std::move(fn)); }
Sequence& Sequence::OnUpdate(Callback fn) { return SetCallback(onUpdate_, std::move(fn)); }
Sequence& Sequence::OnStepComplete(Callback fn) { return SetCallback(onStepComplete_, std::move(fn)); }
Sequence& Sequence::OnComplete(Callback fn) { return SetCallback(onComplete_, std::move(fn)); }
Sequence& Sequence::OnKill(Callback fn) { return SetCallback(onKill_, std::move(fn)); }

// ---- Sequence: control ---------------------------------------------------------------------------

void Sequence::Fire(Callback& fn) {
    if (!fn) return;
    Callback copy = fn;  // the callback may replace itself
    try {
        copy();
    } catch (const std::exception& e) {
        LogException(e);
    }
}

void Sequence::Play() {
    Settle();
    if (killed_ || complete_ || playing_) return;
    playing_ = true;
    if (playedOnce_) Fire(onPlay_);
}

void Sequence::Pause() {
    Settle();
    if (killed_ || !playing_) return;
    playing_ = false;
    Fire(onPause_);
}

void Sequence::TogglePause() {
    if (playing_) Pause();
    else Play();
}

void Sequence::Kill(bool complete) {
    Settle();
    if (killed_) return;
    if (complete && loops_ >= 0 && !complete_) {
        Complete();
        if (killed_) return;
    }
    KillInternal(true);
}

void Sequence::KillInternal(bool runOnKill) {
    Settle();
    if (killed_) return;
    killed_ = true;
    ++TheDriver().killed;
    playing_ = false;
    if (runOnKill) Fire(onKill_);
    // Let go of what the callbacks hold now rather than at the next pass.
    onStart_ = onPlay_ = onPause_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
    ForgetTargets();
    auto kept = std::move(kept_);
    kept_.clear();
}

void Sequence::Complete() {
    Settle();
    if (killed_ || complete_ || loops_ < 0) return;
    if (!started_) {
        started_ = true;
        Fire(onStart_);
        if (killed_) return;
    }
    Render(duration_);
    if (killed_) return;
    completedLoops_ = loops_;
    position_ = duration_;
    Fire(onStepComplete_);
    if (killed_) return;
    FinishLoops();
}

void Sequence::Restart() {
    Settle();
    if (killed_) return;
    completedLoops_ = 0;
    position_ = 0;
    complete_ = false;
    if (started_) RewindLoop();
    bool wasPlaying = playing_;
    playing_ = true;
    if (playedOnce_ && !wasPlaying) Fire(onPlay_);
}

float Sequence::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    if (loops_ < 0) return kInfinity;
    return duration_ * static_cast<float>(loops_);
}

float Sequence::Elapsed(bool includeLoops) const {
    if (!includeLoops) return Position();
    if (complete_) return Duration(true);
    return duration_ * static_cast<float>(CompletedLoops()) + Position();
}

// ---- Sequence: running ---------------------------------------------------------------------------

float Sequence::EasedFraction(float f) const {
    if (curve_) return curve_->EvaluateAsEase(f);
    if (ease_ == Ease::Linear || ease_ == Ease::Unset) return f;
    return EaseValue(ease_, f);
}

namespace {
float EntryEase(Ease ease, const AnimationCurve* curve, float local) {
    if (curve) return (local >= 0 && local <= 1) ? curve->EvaluateAsEase(local) : local;
    if (ease == Ease::Linear || ease == Ease::Unset || local < 0 || local > 1) return local;
    return EaseValue(ease, local);
}
}  // namespace

// Writes every step at `position`. A step spanning the whole sequence takes the eased fraction as it is (one
// division per pass for the common one-tween sequence); a finished sequence's fraction is 1, so its steps
// still end exactly on their end values. While no target has died, steps skip their handle checks and a
// linear field is written here without a call.
void Sequence::Render(float position) {
    const float d = duration_;
    const float fraction = d > kEps ? EasedFraction(position / d) : 1.0f;
    const float eased = d > kEps ? fraction * d : d;
    const float reach = std::max(position, eased) + kEps;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.step) {
            if (!e.fired && reach >= e.start) {
                e.fired = true;
                Callback c = e.callback;
                Fire(c);
                if (killed_) return;
            }
            continue;
        }
        if (!e.begun) {
            if (reach < e.start) continue;
            e.step->Begin(relative_);
            e.begun = true;
            // Overshooting eases carry past the ends of the sequence, not past the ends of inner steps.
            // Decided once: a started sequence's times no longer change.
            e.clampLow = e.start > kEps;
            e.clampHigh = e.start + e.duration < d - kEps;
            e.whole = e.start == 0 && e.duration == d && d > kEps;
            if (!linkDied_) e.direct = e.step->Direct();
        }
        float local;
        if (e.whole) {
            local = fraction;
        } else {
            local = e.duration > 0 ? (eased - e.start) / e.duration : (eased + kEps >= e.start ? 1.0f : 0.0f);
            if (e.clampLow && local < 0) local = 0;
            if (e.clampHigh && local > 1) local = 1;
        }
        float v = EntryEase(e.ease, e.curve.get(), local);
        if (!(v == e.last)) {
            if (linkDied_) e.step->Apply(v);
            else if (e.direct.form == TweenDirect::Form::Line)
                *e.direct.field = e.direct.from + (e.direct.to - e.direct.from) * v;
            else e.step->ApplyLive(v);
            e.last = v;
        }
    }
}

void Sequence::RewindLoop() {
    for (std::size_t i = entries_.size(); i-- > 0;) {
        Entry& e = entries_[i];
        e.fired = false;
        if (e.step && e.begun && !(e.last == 0.0f)) {
            e.step->Apply(0);
            e.last = 0;
        }
    }
}

bool Sequence::Startup() {
    started_ = true;
    Fire(onStart_);
    if (killed_) return false;
    if (!playedOnce_) {
        playedOnce_ = true;
        Fire(onPlay_);
        if (killed_) return false;
    }
    return playing_ && !complete_;
}

void Sequence::FinishLoops() {
    complete_ = true;
    Fire(onComplete_);
    if (autoKill_ && !killed_) KillInternal(true);
}

void Sequence::Advance(float dt) {
    if (!LinksAlive()) {
        KillInternal(false);
        return;
    }
    if (!started_) {
        if (delay_ > 0) {
            delayElapsed_ += dt;
            if (delayElapsed_ + kEps < delay_) return;
            dt = std::max(0.0f, delayElapsed_ - delay_);
        }
        if (!Startup()) return;
    }
    const float d = duration_;
    if (d <= kEps) {
        // Nothing to wait for: every loop ends at once (an endless one ends once per pass).
        while (true) {
            Render(d);
            if (killed_) return;
            ++completedLoops_;
            position_ = d;
            if (loops_ >= 0 && completedLoops_ >= loops_) {
                Fire(onUpdate_);
                if (killed_) return;
                Fire(onStepComplete_);
                if (killed_) return;
                FinishLoops();
                return;
            }
            Fire(onStepComplete_);
            if (killed_) return;
            RewindLoop();
            if (loops_ < 0 || !playing_) {
                Fire(onUpdate_);
                return;
            }
        }
    }
    float t = position_ + dt;
    int guard = 0;
    while (t + kEps >= d) {
        Render(d);
        if (killed_) return;
        ++completedLoops_;
        if (loops_ >= 0 && completedLoops_ >= loops_) {
            position_ = d;
            Fire(onUpdate_);
            if (killed_) return;
            Fire(onStepComplete_);
            if (killed_) return;
            FinishLoops();
            return;
        }
        Fire(onStepComplete_);
        if (killed_) return;
        t = std::max(0.0f, t - d);
        if (++guard >= kMaxLoopsPerPass) t = std::fmod(t, d);
        RewindLoop();
        if (!playing_) {
            position_ = 0;
            return;
        }
    }
    Render(t);
    if (killed_) return;
    position_ = t;
    if (onUpdate_) Fire(onUpdate_);  // checked here: the common frame of most sequences has none
}

// ---- class-wide ----------------------------------------------------------------------------------

void Sequence::Settle() {
    if (!direct_) return;
    Record& r = TheDriver().records[slot_];
    position_ = r.position;
    entries_[0].last = r.last;
    completedLoops_ += engagedLoopsLeft_ - r.loopsLeft;
    r.mode = Record::Mode::None;
    direct_ = false;
}

float Sequence::Position() const { return direct_ ? TheDriver().records[slot_].position : position_; }

int Sequence::CompletedLoops() const {
    if (!direct_) return completedLoops_;
    return completedLoops_ + (engagedLoopsLeft_ - TheDriver().records[slot_].loopsLeft);
}

// A running sequence of one begun step spanning all of it, with nothing to call on its frames and a step
// with a direct form: what Advance does for it is the record's work, save a loop's end that completes it
// or has a callback.
bool Sequence::CanRunDirect() const {
    if (killed_ || !playing_ || complete_ || !started_ || linkDied_ || onUpdate_ || curve_) return false;
    if (!(duration_ > kEps) || entries_.size() != 1) return false;
    const Entry& e = entries_[0];
    if (!e.step || !e.begun || !e.whole || e.curve) return false;
    if (e.ease != Ease::Linear && e.ease != Ease::Unset) return false;
    return e.direct.form != TweenDirect::Form::None;
}

void Sequence::Engage() {
    Record& r = TheDriver().records[slot_];
    const Entry& e = entries_[0];
    const TweenDirect& d = e.direct;
    r.position = position_;
    r.duration = duration_;
    r.timeScale = timeScale_;
    r.last = e.last;
    engagedLoopsLeft_ = onStepComplete_ ? 0
                        : loops_ < 0    ? std::numeric_limits<int>::max()
                                        : std::max(0, loops_ - completedLoops_ - 1);
    r.loopsLeft = engagedLoopsLeft_;
    r.ease = static_cast<std::uint8_t>(ease_);
    r.unscaled = unscaled_;
    switch (d.form) {
        case TweenDirect::Form::Line:
            r.mode = Record::Mode::Line;
            r.line = {d.field, d.from, d.to - d.from};
            break;
        case TweenDirect::Form::Punch:
            r.mode = Record::Mode::Punch;
            r.punch = {d.field, d.from, d.to, d.vibrato, d.elasticity};
            break;
        case TweenDirect::Form::LocalPath:
        case TweenDirect::Form::WorldPath:
            r.mode = d.form == TweenDirect::Form::LocalPath ? Record::Mode::LocalPath : Record::Mode::WorldPath;
            r.path = {d.transform, d.path->Arrays()};
            break;
        case TweenDirect::Form::None: return;
    }
    direct_ = true;
}

namespace {

// Punches and paths: calls, kept out of the pass's loop.
[[gnu::noinline]] void WriteCurved(Record& r, float v) {
    switch (r.mode) {
        case Record::Mode::Line: break;
        case Record::Mode::Punch:
            *r.punch.field =
                r.punch.from + Tween::PunchOffset(r.punch.strength, v, r.punch.vibrato, r.punch.elasticity);
            break;
        case Record::Mode::LocalPath: r.path.transform->localPosition = CatmullRomPath::PointAt(r.path.path, v); break;
        case Record::Mode::WorldPath: r.path.transform->SetPosition(CatmullRomPath::PointAt(r.path.path, v)); break;
        case Record::Mode::None: break;
    }
}

inline void WriteAlways(Record& r, float v) {
    if (r.mode == Record::Mode::Line) *r.line.field = r.line.from + r.line.delta * v;
    else WriteCurved(r, v);
}

// The step's value v, unless it is the last one written (a value left alone is not written again).
inline void Write(Record& r, float v) {
    if (r.last == v) return;
    WriteAlways(r, v);
    r.last = v;
}

inline float Eased(const Record& r, float f) {
    const Ease ease = static_cast<Ease>(r.ease);
    return ease == Ease::Linear || ease == Ease::Unset ? f : EaseValue(ease, f);
}

// A loop ends at t and the next goes on: the end value, the rewind to the start value, then the new loop's
// value. More than one loop's end in a pass, or one that completes or calls, is the sequence's own work.
[[gnu::noinline]] bool RunLoopEnd(Record& r, float t) {
    const float d = r.duration;
    const float next = std::max(0.0f, t - d);
    if (r.loopsLeft <= 0 || next + kEps >= d) return false;
    Write(r, Eased(r, d / d));
    if (!(r.last == 0.0f)) {
        WriteAlways(r, 0);
        r.last = 0;
    }
    --r.loopsLeft;
    Write(r, Eased(r, next / d));
    r.position = next;
    return true;
}

// Advances a record by its share of the frame (false: the sequence runs this frame itself, the record
// untouched). Mirrors Advance, Render and RewindLoop for its one whole-sequence step: the same fractions,
// the same values written in the same order, the same skip of a value equal to the last one.
inline bool RunRecord(Record& r, float deltaTime, float unscaledDeltaTime) {
    const float t = r.position + (r.unscaled ? unscaledDeltaTime : deltaTime) * r.timeScale;
    const float d = r.duration;
    if (t + kEps >= d) [[unlikely]]
        return RunLoopEnd(r, t);
    Write(r, Eased(r, t / d));
    r.position = t;
    return true;
}

}  // namespace

// A frame of a sequence that runs itself, then its record engaged when it may run from it.
void Sequence::RunItself(Sequence* s, float deltaTime, float unscaledDeltaTime) {
    s->Settle();
    if (s->killed_) return;
    if (!s->playing_ || s->complete_) {
        // A paused sequence still dies with its target, so its handles stop reading alive.
        if (!s->LinksAlive()) s->KillInternal(false);
        return;
    }
    float dt = (s->unscaled_ ? unscaledDeltaTime : deltaTime) * s->timeScale_;
    try {
        s->Advance(dt);
    } catch (const std::exception& e) {
        // A step that throws (a setter of a float tween, say) ends its own sequence, not the pass.
        LogException(e);
        s->KillInternal(false);
    }
    if (s->CanRunDirect()) s->Engage();
}

void Sequence::Tick(float deltaTime, float unscaledDeltaTime) {
    Driver& drv = TheDriver();
    if (drv.ticking) return;
    drv.ticking = true;
    // Sequences made during this pass start in the next one.
    // The list keeps every sequence until the sweep below, so a plain pointer serves (no count traffic).
    std::size_t n = drv.list.size();
    Record* records = drv.records.data();  // again after a sequence runs itself: it may add sequences
    for (std::size_t i = 0; i < n; ++i) {
        if (records[i].mode != Record::Mode::None && RunRecord(records[i], deltaTime, unscaledDeltaTime)) continue;
        // The lines a pass reads of a sequence a few ahead that runs itself are requested now, so that reaching
        // it does not wait on memory (the sequences are separate heap blocks).
        if (i + kPrefetchAhead < drv.list.size() && drv.records[i + kPrefetchAhead].mode == Record::Mode::None) {
            const char* ahead = reinterpret_cast<const char*>(drv.list[i + kPrefetchAhead].get());
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
            __builtin_prefetch(ahead + 128);
        }
        RunItself(drv.list[i].get(), deltaTime, unscaledDeltaTime);
        records = drv.records.data();
        n = std::min(n, drv.records.size());
    }
    if (drv.killed > 0) {
        drv.killed = 0;  // before the sweep: a kill from a destructor it runs waits for the next one
        // One compaction of both lists, order kept. The dead are freed once the lists are whole again: what
        // their destruction runs may create or kill sequences.
        std::vector<std::shared_ptr<Sequence>> dead;
        std::size_t w = 0;
        for (std::size_t r = 0; r < drv.list.size(); ++r) {
            if (drv.list[r]->killed_) {
                dead.push_back(std::move(drv.list[r]));
                continue;
            }
            if (w != r) {
                drv.list[w] = std::move(drv.list[r]);
                drv.records[w] = drv.records[r];
            }
            drv.list[w]->slot_ = static_cast<std::uint32_t>(w);
            ++w;
        }
        drv.list.resize(w);
        drv.records.resize(w);
        dead.clear();
    }
    drv.ticking = false;
}

std::size_t Sequence::ActiveCount() {
    std::size_t n = 0;
    for (auto& s : TheDriver().list) n += s->killed_ ? 0 : 1;
    return n;
}

void Sequence::KillAll(bool complete) {
    auto list = TheDriver().list;
    for (auto& s : list) s->Kill(complete);
}

int Sequence::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    auto list = TheDriver().list;
    for (auto& s : list) {
        if (s->killed_) continue;
        bool match = false;
        for (std::size_t i = 0; i < s->entries_.size(); ++i) {
            const Entry& e = s->entries_[i];
            if (!e.step) continue;
            const Object* t = e.step->Target();
            if (t == target) match = true;
            else if (auto* c = dynamic_cast<const Component*>(t); c && &c->gameObject() == target) match = true;
            if (match) break;
        }
        if (match) {
            s->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

}  // namespace Engine
