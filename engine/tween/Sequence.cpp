/*
 * Plays a timeline of tween steps and callbacks kept in order of their start. Building calls add
 * entries and stretch duration_, and are refused once the sequence has started or been killed.
 * Advance takes a frame's time through the delay and the start, then has Render write the steps at
 * the new position; time past the end is split into loops, with RewindLoop between them and
 * FinishLoops after the last. A callback may kill or pause the sequence, so the running code tests
 * killed_ again before it goes on.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/tween/SequenceDriver.h"

namespace Engine {
namespace {

using SequenceDriver::kEps;
using SequenceDriver::TheDriver;

// An endless loop shorter than a frame must not spin: beyond this many loops in one pass the rest is dropped.
constexpr int kMaxLoopsPerPass = 10000;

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
    // An empty handle matches nothing, although a list not compacted yet may still hold dead
    // entries.
    if (!s) return false;
    for (auto& r : items_)
        if (r.SameAs(s)) return true;
    return false;
}

std::vector<SequenceRef> SequenceList::Alive() {
    // Dead handles are dropped first. The result is a copy, so the caller may change the list
    // while walking it.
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
    // Walks back only past entries that start strictly later, so entries with equal starts keep
    // the order they were added in, and callbacks at one time fire in that order.
    std::size_t pos = count_;
    while (pos > 0 && e.start < (*this)[pos - 1].start) --pos;
    if (count_ == 0) {
        first_ = std::move(e);
    } else if (pos == 0) {
        // The earliest entry lives in first_ and the others in rest_, so the old first one must
        // move over before it is overwritten.
        rest_.insert(rest_.begin(), std::move(first_));
        first_ = std::move(e);
    } else {
        // Entry pos is element pos - 1 of rest_, because first_ holds entry 0.
        rest_.insert(rest_.begin() + static_cast<std::ptrdiff_t>(pos - 1), std::move(e));
    }
    ++count_;
}

// The hooks capture this, so they must be gone before the sequence is.
Sequence::~Sequence() { ForgetTargets(); }

void Sequence::WatchTarget(const Object* target) {
    if (!target) return;
    // An object already destroyed will not report its destruction again, so the flag is set
    // directly and no hook is added.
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

// The destroyed hook of a target or of the link: a change from outside the pass like any other.
void Sequence::MarkDied() {
    Change([&] { linkDied_ = true; });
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
    // The end moves only when this tween ends later than everything before it: a tween of 2
    // seconds at 1 leaves a sequence of 5 at 5.
    duration_ = std::max(duration_, at + t.duration_);
    // Kept for Join. AddCallback leaves it alone, so a callback added between two tweens does not
    // change where the joined one starts.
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

// Makes room at the front. Every start grows by the same amount, so the entries stay in order
// without sorting.
void Sequence::Shift(float by) {
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].start += by;
    duration_ += by;
    lastTweenStart_ += by;
}

// Every public mutator below is one call of Change, which settles the sequence first (see SequenceDriver.h):
// their bodies read and write the sequence's own state as it stands.

Sequence& Sequence::Append(Tweener tween) {
    // duration_ includes trailing intervals and callbacks, so the tween starts after those too,
    // not just after the last tween.
    return Change([&] { Add(duration_, std::move(tween)); });
}
Sequence& Sequence::Join(Tweener tween) {
    return Change([&] { Add(lastTweenStart_, std::move(tween)); });
}
Sequence& Sequence::Insert(float atTime, Tweener tween) {
    return Change([&] { Add(atTime, std::move(tween)); });
}
Sequence& Sequence::Prepend(Tweener tween) {
    return Change([&] {
        CheckBuilding();
        // The shift comes first and reads the tween before it is moved from. Putting 2 seconds
        // before a sequence of 3 makes its old entries start from 2 and its duration 5; a Join
        // after this runs beside the new tween.
        Shift(tween.duration());
        Add(0, std::move(tween));
    });
}
Sequence& Sequence::AppendInterval(float seconds) {
    return Change([&] {
        CheckBuilding();
        // An interval has no entry; only the end moves, so the next Append starts later. Zero and
        // negative lengths change nothing.
        if (seconds > 0) duration_ += seconds;
    });
}
Sequence& Sequence::PrependInterval(float seconds) {
    return Change([&] {
        CheckBuilding();
        if (seconds > 0) Shift(seconds);
    });
}
Sequence& Sequence::AppendCallback(Callback fn) {
    return Change([&] { AddCallback(duration_, std::move(fn)); });
}
Sequence& Sequence::InsertCallback(float atTime, Callback fn) {
    return Change([&] { AddCallback(atTime, std::move(fn)); });
}

// ---- Sequence: settings --------------------------------------------------------------------------

Sequence& Sequence::SetEase(Ease ease) {
    return Change([&] {
        ease_ = ease;
        // A curve takes precedence in EasedFraction, so it must go for the named ease to take
        // effect.
        curve_.reset();
    });
}
Sequence& Sequence::SetEase(const AnimationCurve& curve) {
    // The sequence keeps its own copy, so later edits to the caller's curve do not reach it.
    return Change([&] { curve_ = std::make_shared<const AnimationCurve>(curve); });
}
Sequence& Sequence::SetLoops(int loops) {
    // Any negative count is stored as -1, the endless loop, and 0 becomes a single play.
    return Change([&] { loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops); });
}
Sequence& Sequence::SetRelative(bool relative) {
    return Change([&] { relative_ = relative; });
}
Sequence& Sequence::SetDelay(float seconds) {
    return Change([&] { delay_ = seconds > 0 ? seconds : 0; });
}
Sequence& Sequence::SetUpdate(bool ignoreTimeScale) {
    return Change([&] { unscaled_ = ignoreTimeScale; });
}
Sequence& Sequence::SetTimeScale(float scale) {
    return Change([&] { timeScale_ = scale; });
}
Sequence& Sequence::SetAutoKill(bool autoKill) {
    return Change([&] { autoKill_ = autoKill; });
}
Sequence& Sequence::SetLink(GameObject* owner) {
    return Change([&] {
        // An object that is both link and tween target has just one hook. The old link's hook is
        // removed only when no step works on that object; otherwise the step's target would no
        // longer be watched.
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
    });
}
Sequence& Sequence::KeepAlive(std::shared_ptr<void> resource) {
    return Change([&] {
        // The resource is held until KillInternal lets it go; a sequence already killed does not
        // take it.
        if (resource && !killed_) kept_.push_back(std::move(resource));
    });
}
Sequence& Sequence::SetCallback(Callback& slot, Callback fn) {
    return Change([&] { slot = std::move(fn); });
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
    // A std::exception is logged and stops here, so the sequence goes on as if the callback had
    // returned.
    try {
        copy();
    } catch (const std::exception& e) {
        LogException(e);
    }
}

void Sequence::Play() {
    Change([&] {
        if (killed_ || complete_ || playing_) return;
        playing_ = true;
        // Before the first start OnPlay is left to Startup; firing it here as well would run it
        // twice.
        if (playedOnce_) Fire(onPlay_);
    });
}

void Sequence::Pause() {
    Change([&] {
        if (killed_ || !playing_) return;
        playing_ = false;
        Fire(onPause_);
    });
}

void Sequence::TogglePause() {
    Change([&] {
        if (playing_) Pause();
        else Play();
    });
}

void Sequence::Kill(bool complete) {
    Change([&] {
        if (killed_) return;
        // An endless sequence has no end to complete to, so it is killed where it stands.
        if (complete && loops_ >= 0 && !complete_) {
            Complete();
            // Complete has already killed the sequence when autoKill_ is set.
            if (killed_) return;
        }
        KillInternal(true);
    });
}

// Settled already: reached from a mutator or from the sequence's own frame.
void Sequence::KillInternal(bool runOnKill) {
    if (killed_) return;
    // Set before OnKill runs, so a Kill from inside that callback returns at once instead of
    // recursing.
    killed_ = true;
    ++TheDriver().killed;
    playing_ = false;
    if (runOnKill) Fire(onKill_);
    // Let go of what the callbacks hold now rather than at the next pass.
    onStart_ = onPlay_ = onPause_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
    ForgetTargets();
    // The resources are released when this local goes out of scope, after the members have their
    // final state, so a destructor that reaches back finds a killed sequence.
    auto kept = std::move(kept_);
    kept_.clear();
}

void Sequence::Complete() {
    Change([&] {
        if (killed_ || complete_ || loops_ < 0) return;
        if (!started_) {
            started_ = true;
            Fire(onStart_);
            if (killed_) return;
        }
        // Jumps to the end of the timeline. Loops still to come are counted as done without being
        // played, so OnStepComplete fires once however many were left.
        Render(duration_);
        if (killed_) return;
        completedLoops_ = loops_;
        position_ = duration_;
        Fire(onStepComplete_);
        if (killed_) return;
        FinishLoops();
    });
}

void Sequence::Restart() {
    Change([&] {
        if (killed_) return;
        completedLoops_ = 0;
        position_ = 0;
        complete_ = false;
        // Steps return to their start, but the sequence stays started: neither the delay nor
        // OnStart comes again, and steps already begun are not begun anew.
        if (started_) RewindLoop();
        bool wasPlaying = playing_;
        playing_ = true;
        if (playedOnce_ && !wasPlaying) Fire(onPlay_);
    });
}

float Sequence::Duration(bool includeLoops) const {
    if (!includeLoops) return duration_;
    if (loops_ < 0) return kInfinity;
    return duration_ * static_cast<float>(loops_);
}

float Sequence::Elapsed(bool includeLoops) const {
    if (!includeLoops) return Position();
    // When complete, the last loop is already counted and the position stands at its end, so the
    // sum below would count it twice: 3 loops of 2 seconds would read 8 instead of 6.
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
    // A fraction outside 0 to 1 comes from a sequence ease that overshoots. It passes through
    // unchanged, because both ease functions clamp and would flatten the overshoot.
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
    // The sequence's ease bends time for all its entries: with InQuad, position 1 of 4 gives a
    // fraction of 0.0625 and an eased time of 0.25. A length of about 0 counts as finished, which
    // avoids the division.
    const float fraction = d > kEps ? EasedFraction(position / d) : 1.0f;
    const float eased = d > kEps ? fraction * d : d;
    // An entry is due at the later of plain and eased time. At position 1 with eased time 0.25, a
    // callback at 0.8 fires although the ease lags behind; an ease running ahead makes entries due
    // early.
    const float reach = std::max(position, eased) + kEps;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.step) {
            if (!e.fired && reach >= e.start) {
                // Marked before the call, so a callback that renders again, for example through
                // Complete, does not fire itself twice.
                e.fired = true;
                Callback c = e.callback;
                Fire(c);
                if (killed_) return;
            }
            continue;
        }
        if (!e.begun) {
            // A step not yet due is neither begun nor written, so its target is left alone until
            // then.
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
            // A step from 1 to 3 at eased time 1.5 gets 0.25. A step without length has no
            // fraction to divide out and jumps from 0 to 1 at its start.
            local = e.duration > 0 ? (eased - e.start) / e.duration : (eased + kEps >= e.start ? 1.0f : 0.0f);
            if (e.clampLow && local < 0) local = 0;
            if (e.clampHigh && local > 1) local = 1;
        }
        float v = EntryEase(e.ease, e.curve.get(), local);
        // An unchanged value is not written again, so a step that ended earlier in the sequence no
        // longer overwrites its target in each frame.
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
    // Runs backwards so that, where several steps write the same property, the earliest one writes
    // last and its start value stands.
    for (std::size_t i = entries_.size(); i-- > 0;) {
        Entry& e = entries_[i];
        // Lets callbacks fire again in the next loop.
        e.fired = false;
        if (e.step && e.begun && !(e.last == 0.0f)) {
            e.step->Apply(0);
            e.last = 0;
        }
    }
}

bool Sequence::Startup() {
    // Set before OnStart runs, so CheckBuilding already refuses entries added from that callback.
    started_ = true;
    Fire(onStart_);
    if (killed_) return false;
    if (!playedOnce_) {
        playedOnce_ = true;
        Fire(onPlay_);
        if (killed_) return false;
    }
    // False when a callback paused or completed the sequence, so Advance does nothing more in this
    // frame.
    return playing_ && !complete_;
}

void Sequence::FinishLoops() {
    complete_ = true;
    Fire(onComplete_);
    // Read after OnComplete, so that callback can still switch the automatic kill off.
    if (autoKill_ && !killed_) KillInternal(true);
}

void Sequence::Advance(float dt) {
    if (!LinksAlive()) {
        // A sequence that ends because its target or link is gone runs no callback, not even
        // OnKill.
        KillInternal(false);
        return;
    }
    if (!started_) {
        if (delay_ > 0) {
            delayElapsed_ += dt;
            // The delay adds up over frames, and the frame that crosses it passes on only the
            // surplus: with a delay of 0.5 and frames of 0.2, the third leaves 0.1 to play.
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
            // With 3 loops of no length, one pass renders three times: two loops end through the
            // code below and the last one here.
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
            // An endless sequence must leave after one loop, or this while would not end; a paused
            // one also stops here with its loop rewound.
            if (loops_ < 0 || !playing_) {
                Fire(onUpdate_);
                return;
            }
        }
    }
    // The sum may reach past the end: at 0.9 of 1 second, a frame of 0.3 gives 1.2, so one loop
    // ends and 0.2 is left for the next.
    float t = position_ + dt;
    int guard = 0;
    while (t + kEps >= d) {
        // Each loop is rendered at its exact end before it is counted, so a long frame does not
        // skip end values or late callbacks.
        Render(d);
        if (killed_) return;
        ++completedLoops_;
        if (loops_ >= 0 && completedLoops_ >= loops_) {
            // After the last loop the surplus time is dropped and the position rests on the end.
            // OnUpdate comes first, then OnStepComplete, then OnComplete from FinishLoops.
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
        // At the limit, whole loops still owed are dropped, neither rendered nor counted, and only
        // the remaining part of a loop is kept.
        if (++guard >= kMaxLoopsPerPass) t = std::fmod(t, d);
        RewindLoop();
        // A pause made by a callback in this loop takes effect at the start of the next one, and
        // the surplus time is dropped.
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

}  // namespace Engine
